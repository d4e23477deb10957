# The MPRIS player, tested against the fake MPRIS service and a real Audacious, each on a
# private session bus.
find_package(Qt6 REQUIRED COMPONENTS DBus)

# A stand-in player for the tests of the logic that drives one (header only).
add_library(zov_fakeplayer INTERFACE)
target_sources(zov_fakeplayer INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/support/fakeplayer.h)
target_include_directories(zov_fakeplayer INTERFACE ${PROJECT_SOURCE_DIR}/src
                                                    ${PROJECT_SOURCE_DIR}/tests)

add_executable(fake_mpris_service support/fake_mpris_service.cpp)
target_link_libraries(fake_mpris_service PRIVATE Qt6::DBus zov_warnings)

zov_add_test(player_tests THREADS
    SOURCES platform/mprisplayer_test.cpp support/audacious.cpp
    LIBS zov_player zov_fakeplayer Qt6::DBus)
add_dependencies(player_tests fake_mpris_service)
target_compile_definitions(player_tests PRIVATE
    FAKE_MPRIS_PATH="$<TARGET_FILE:fake_mpris_service>")

# The rename run and Undo with a player: the fake one, and Audacious on a private bus.
zov_add_test(rename_player_tests
    SOURCES rename/rename_player_test.cpp support/audacious.cpp
    LIBS zov_rename zov_player zov_fakeplayer Qt6::DBus)
