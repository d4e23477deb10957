# The settings dialogs of the rename page: "Tracknumbers" and "Character".
zov_add_test(ui_dialogs_tests WIDGETS SOURCES ui/dialogs_test.cpp LIBS zov_ui Qt6::Test)
