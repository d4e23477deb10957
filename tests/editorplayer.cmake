# The tag editor's player controls: the logic with the in-memory player, and its bar seeking
# in a real Audacious on a private session bus.
zov_add_test(editor_player_tests
    SOURCES editor/editorplayer_test.cpp editor/editorplayer_audacious_test.cpp
            support/audacious.cpp
    LIBS zov_editor zov_player zov_fakeplayer Qt6::DBus)
