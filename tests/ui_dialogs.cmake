# The settings dialogs of the rename page ("Tracknumbers" and "Character"), and the pages'
# own control rules.
zov_add_test(ui_dialogs_tests WIDGETS SOURCES ui/dialogs_test.cpp ui/pages_test.cpp
    LIBS zov_ui Qt6::Test)
