# The help window, the shortcuts & tips window and the about box.
zov_add_test(ui_help_tests WIDGETS
    SOURCES ui/help_test.cpp
    LIBS zov_ui Qt6::Test)
