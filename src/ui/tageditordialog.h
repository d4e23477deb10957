#pragma once

#include "editor/directorynames.h"
#include "editor/editorplayer.h"
#include "editor/editorstate.h"
#include "tag/taginfo.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;
class QToolButton;

namespace zov {

class Interaction;

// Stores what the editor closed with into the file at `path`: the tag as read, the fields, and
// whether the tags are to be stripped. False when nothing was stored: the dialog shows `error`
// in a box naming the file, unless it is left empty because the failure was told already.
using TagSaveHook = std::function<bool(const QString &path, const TagInfo &read,
                                       const EditorFields &fields, bool strip, QString *error)>;

// "Edit ID3Tag/filename": the tag and the name of one MP3 file at a time. It reads the file,
// lets the user change its fields and name, renames from the name field (never replacing a
// file) and hands the fields to the save hook. One dialog lives as long as the window that
// owns it: copy mode, the internal clipboard, the menus' check marks and the focus memory are
// kept from one file to the next and between walks.
class TagEditorDialog : public QDialog {
    Q_OBJECT
public:
    // How the dialog closed for one file.
    enum class Outcome {
        Saved,    // "Save" or "Save and copy": the hook stored the fields
        Stripped, // "Save" with "(Strip)" on: the hook stripped the tags
        Skipped,  // "Skip"
        Exited,   // "Exit", or the window closed
    };
    // The row values the tag grid hands over.
    struct RowValues {
        QString title, artist, album, year;
        quint8 genre = 0; // 0: the genre list keeps the file's genre
    };

    TagEditorDialog(Interaction &interaction, TagSaveHook save, QWidget *parent = nullptr);
    ~TagEditorDialog() override;

    // The walk over a selection, in its order, until its end or "Exit". The paths may change
    // on the way (renames); the caller reads its list again afterwards.
    void walk(const QStringList &paths);
    // The tag grid: one file, its name fixed; `row` fills title, artist, album, year and genre
    // ("new ID3Tag"), without it the file's own tag is shown ("old ID3Tag").
    Outcome editGridFile(const QString &path, const std::optional<RowValues> &row);
    // The rename preview: the file at `position` of `count` rows, its name fixed. Saved or
    // Stripped marks the row modified; Exited skips the rest.
    Outcome editPreviewFile(const QString &path, int position, int count);
    // The rename preview's row range, top to bottom: for each file whether its tag was saved or
    // stripped; "Exit" leaves the rest false.
    QList<bool> editPreviewRange(const QStringList &paths);

    // The player the controls drive and the main window's hooks; without them (the default)
    // the player controls stay disabled. Takes effect at once and for every later file.
    void setPlayerHooks(EditorPlayerHooks hooks);

    // The path of the file last shown, after its renames.
    QString currentPath() const { return m_path; }

    void retranslate();

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override; // Escape and the window's close button: "Exit"

private:
    enum class Header { Plain, Extended, NotPresent };
    enum class Mode { Walk, Grid, Preview };

    void startEntry(); // every entry point: no copy mode, no sampler, no genre carried in
    void buildControls();
    void buildPlayerControls();
    QLayout *buildFieldGrid();
    QLayout *buildCommandRows();
    void connectControls();
    void connectMenus();
    void connectPlayer();
    void showPlayer();
    bool playerKey(const QKeyEvent &event);
    bool isField(const QObject *watched) const;
    Outcome openFile(const QString &path, int position, int count,
                     const std::optional<RowValues> &row = std::nullopt);
    void showFields(const EditorFields &fields);
    EditorFields fields() const;
    void restoreFocus();
    void rememberFocus();
    void finish(Outcome outcome);
    void save(bool copy);
    bool renameFromNameField(bool exactCompare);
    bool renameTo(const QString &name);
    void nameEdited();
    void updateLabels();
    void updateHeader();
    void updateUndo();
    void trackChanged(int value);
    void toggleStrip();
    void fromDirectoryNames();
    QString fieldName(int field) const;

    Interaction &m_interaction;
    TagSaveHook m_save;
    EditorState m_state;
    Mode m_mode = Mode::Walk;
    Outcome m_outcome = Outcome::Exited;
    QString m_path;      // of the file shown, renames included
    TagInfo m_read;      // as the file was read
    QString m_savedName; // the name field at the start and each time it is entered
    Header m_header = Header::Plain;
    QWidget *m_lastFocus = nullptr;
    ClipboardChoice m_choice;
    DirectoryNameOptions m_directoryOptions;
    int m_position = 0, m_count = 0;
    EditorPlayer m_player;
    bool m_showingPlayer = false; // the bar is set from the player, not moved by the user

    QLabel *m_headerLabel;
    QLabel *m_nameLabel;
    QLineEdit *m_name;
    QPushButton *m_undoName;
    QToolButton *m_saveName;
    QLabel *m_titleLabel, *m_artistLabel, *m_albumLabel, *m_commentLabel;
    QLabel *m_trackLabel, *m_yearLabel, *m_genreLabel;
    QLineEdit *m_title, *m_artist, *m_album, *m_comment, *m_year;
    QSpinBox *m_track;
    QComboBox *m_genre;
    QPushButton *m_saveButton, *m_saveCopy, *m_skip, *m_exit, *m_strip, *m_help;
    QPushButton *m_storeClipboard, *m_insertClipboard, *m_directoryNames;
    QCheckBox *m_sampler;
    QToolButton *m_play, *m_stop, *m_pause, *m_resume;
    QSlider *m_positionBar;
    QLabel *m_timeLabel;
    QTimer *m_playerTimer;
    QLabel *m_positionStatus, *m_directoryStatus;
    QMenu *m_insertMenu;
    QMenu *m_directoryMenu;
};

} // namespace zov
