#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace zov {

class Interaction;

// The path dialog: a drive list, a directory list and the executable files of the directory
// shown. In player mode it chooses the player program and "SAVE" writes it into line 12 of
// ZOV.INI; in program mode it makes an external program's entry ("name=path") with a name
// field of at most 30 characters, and writes nothing.
//
// The directory list holds ".." and the subdirectories of the directory shown; a double click
// (or Return) on one shows it, and Return there never closes the dialog. No file of a directory
// is chosen until the user clicks one (only the stored path's file is chosen at opening), and
// "SAVE" / "&Save" is enabled only while a file is chosen. In program mode the name field
// takes the chosen file's name, and follows every later choice, until the user types a name of
// their own. Object names: pathDialog, pathDrives, pathDirectory (the directory shown),
// pathDirectories, pathFiles, pathName, pathSave, pathReset.
class PathDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Player, Program };
    enum class Result {
        Saved, // "SAVE" / "&Save"
        Reset, // "&Reset"
        Closed // closed otherwise
    };

    // Player mode: `entry` is the stored player path ("." when none), shown when it is longer
    // than 2 characters and `pathValid`; else the dialog starts at "/". Program mode: `entry`
    // is the row's "name=path" ("=" followed by a directory when the row is empty).
    PathDialog(Mode mode, const QString &entry, bool pathValid, const QString &configDir,
               Interaction &interaction, QWidget *parent = nullptr);
    ~PathDialog() override;

    // Shows the dialog modally.
    Result run();
    // Program mode after "&Save": the entry made ("name=" and the full path of the file
    // chosen), empty when no file was chosen. Player mode after "SAVE": the player path
    // written into ZOV.INI.
    QString entry() const { return m_entry; }

    // The name field's text while no name is given: "Define name!" / "Name eingeben!".
    static QString namePlaceholder();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpControls();
    void layOut();
    void retranslate();
    void fillDrives();
    void showEntry(const QString &entry, bool pathValid);
    // Shows the directory (the nearest existing level) and its executable files.
    void showDirectory(const QString &directory);
    void selectFile(const QString &name);
    void directoryActivated(QListWidgetItem *item);
    void fileChosen();
    void save();
    void reset();
    bool savePlayer(const QString &program);
    bool nameIsPlaceholder() const;
    QString chosenFile() const; // full path, empty when none

    QComboBox *m_drives;
    QLabel *m_directoryLabel;
    QListWidget *m_directories;
    QListWidget *m_files;
    QLineEdit *m_name;
    QPushButton *m_save;
    QPushButton *m_reset;
    QString m_directory;
    Mode m_mode;
    QString m_configDir;
    Interaction &m_interaction;
    QString m_entry;
    Result m_result = Result::Closed;
    bool m_nameFollowsFile = true; // the name was filled in from a file, not typed
};

} // namespace zov
