# Send-to: the list file and the copy, move and delete run; the dialog, and the file list's
# command in the main window.
zov_add_test(sendto_tests THREADS SOURCES app/sendto_test.cpp LIBS zov_app)
zov_add_test(sendto_ui_tests WIDGETS SOURCES ui/sendto_dialog_test.cpp
    LIBS zov_ui Qt6::Test)
