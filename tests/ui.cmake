# The main window, driven through object names on the offscreen platform.
zov_add_test(ui_tests WIDGETS
    SOURCES ui/mainwindow_test.cpp ui/lifecycle_test.cpp ui/names_window_test.cpp
    LIBS zov_ui Qt6::Test)
add_dependencies(ui_tests zov)
target_compile_definitions(ui_tests PRIVATE ZOV_GUI_PATH="$<TARGET_FILE:zov>")

# The browser panel: the directory tree and the file list. The tree shows every level above
# a test's directory, so a directory that a neighbouring test makes or removes there moves
# the rows under the mouse: the tests run one at a time.
zov_add_test(browser_tests WIDGETS LOCK browser_tree
    SOURCES ui/browser_test.cpp
    LIBS zov_ui Qt6::Test)
# The directory structure commands in the main window: the pop-up, the boxes, the lock.
zov_add_test(structure_window_tests WIDGETS SOURCES ui/structure_window_test.cpp
    LIBS zov_ui Qt6::Test)

# The player commands of the main window and the path dialog, against the fake MPRIS player
# (and Audacious) on the test program's own bus.
zov_add_test(player_window_tests WIDGETS
    SOURCES ui/player_window_test.cpp ui/pathdialog_test.cpp ui/player_audacious_test.cpp
            support/audacious.cpp
    LIBS zov_ui Qt6::Test Qt6::DBus)
add_dependencies(player_window_tests fake_mpris_service)
target_compile_definitions(player_window_tests PRIVATE
    FAKE_MPRIS_PATH="$<TARGET_FILE:fake_mpris_service>")

# The sizes of the windows: every window whole on a screen of 1024 by 768 pixels (the
# offscreen platform's screen, set by its configuration file) and every caption whole, in
# both languages.
set(ZOV_TEST_SCREEN ${CMAKE_CURRENT_BINARY_DIR}/screen-1024x768.json)
file(WRITE ${ZOV_TEST_SCREEN} [=[
{
    "windowFrameMargins": true,
    "screens": [{"name": "screen", "x": 0, "y": 0, "width": 1024, "height": 768,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]
}
]=])
zov_add_test(windowsizes_tests WIDGETS SOURCES ui/windowsizes_test.cpp
    LIBS zov_ui Qt6::Test
    ARGS -platform offscreen:configfile=${ZOV_TEST_SCREEN})
