# The MPRIS 2 player: drives a desktop player over the session D-Bus.
find_package(Qt6 REQUIRED COMPONENTS DBus)

zov_add_library(zov_player
    SOURCES mprisplayer.cpp
    LIBS zov_platform Qt6::DBus)

# The same player as a module, loaded by zov-cli when it first talks to the player (see
# makePlayer). It is built next to zov-cli and installed into the library directory of ZOV;
# zov-cli looks for it in both places, relative to its own file.
add_library(zov-mpris MODULE mprisplayer.cpp mprismodule.cpp)
set_target_properties(zov-mpris PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY
                                                     ${PROJECT_BINARY_DIR}/src/cli)
target_include_directories(zov-mpris PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(zov-mpris PRIVATE Qt6::DBus zov_warnings zov_strict_strings)
