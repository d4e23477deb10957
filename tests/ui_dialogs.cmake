# The settings dialogs of the rename page ("Tracknumbers" and "Character"), and the pages'
# own control rules.
zov_add_test(ui_dialogs_tests WIDGETS SOURCES ui/dialogs_test.cpp ui/pages_test.cpp
    LIBS zov_ui Qt6::Test)
# The rename preview: the dialog on the rows of a preview run, opened from the rename page.
zov_add_test(preview_dialog_tests WIDGETS SOURCES ui/preview_dialog_test.cpp
    LIBS zov_ui Qt6::Test)
# The tag editor dialog: a walk, the single-file entries, its renames and menus.
zov_add_test(tageditor_tests WIDGETS SOURCES ui/tageditor_test.cpp ui/tageditor_window_test.cpp
                                         ui/tageditor_walk_test.cpp
    LIBS zov_ui Qt6::Test)
# The tag editor's player controls: buttons, bar, time label, keys and timer with a fake player,
# and the bar seeking in a real Audacious on a private bus.
zov_add_test(tageditor_player_tests WIDGETS SOURCES ui/tageditor_player_test.cpp
                                                   support/audacious.cpp
    LIBS zov_ui zov_player zov_fakeplayer Qt6::Test Qt6::DBus)
# The directory structure properties: filled from ZOV.INI, its list and CD-R fields, the save.
zov_add_test(structure_dialog_tests WIDGETS SOURCES ui/structureproperties_test.cpp
    LIBS zov_ui Qt6::Test)
# The tag grid editor and its column preview: opened from the page, its edits, menus and store.
zov_add_test(taggrid_tests WIDGETS SOURCES ui/taggrid_test.cpp ui/taggrid_window_test.cpp
    LIBS zov_ui Qt6::Test)
# The saved cleanup scripts: the menu on the cleanup page and the save/delete dialog.
zov_add_test(savedscripts_ui_tests WIDGETS SOURCES ui/savedscripts_test.cpp
    LIBS zov_ui Qt6::Test)
# The cleanup page: its preview, refusals, dragged rules, script menu and ruler; Go and Undo in
# the main window.
zov_add_test(cleanup_page_tests WIDGETS SOURCES ui/cleanup_page_test.cpp
    LIBS zov_ui Qt6::Test)
