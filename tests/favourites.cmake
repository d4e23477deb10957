# The user's directories and external programs: the two lists of ZOV.INI, the existence test
# and the start of a program; then the dialog and the menus in the main window.
zov_add_test(userdefined_tests SOURCES app/userdefined_test.cpp LIBS zov_app)
zov_add_test(favourites_ui_tests WIDGETS SOURCES ui/favourites_test.cpp
    LIBS zov_ui Qt6::Test)
