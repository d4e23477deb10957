# The MPRIS 2 player: drives a desktop player over the session D-Bus. It needs only Qt (the
# interface it implements is a header), so that the module below carries nothing else.
find_package(Qt6 REQUIRED COMPONENTS DBus)

zov_add_library(zov_player
    SOURCES mprisplayer.cpp
    LIBS Qt6::DBus)

# The same player as a module, loaded by zov-cli when it first talks to the player (see
# makePlayer). It is built next to zov-cli and installed into the library directory of ZOV;
# zov-cli looks for it in both places, relative to its own file.
add_library(zov-mpris MODULE mprismodule.cpp)
set_target_properties(zov-mpris PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY
                                                     ${PROJECT_BINARY_DIR}/src/cli)
target_link_libraries(zov-mpris PRIVATE zov_player zov_warnings zov_strict_strings)
