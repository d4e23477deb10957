#pragma once

#include <QDialog>
#include <QString>

namespace zov {

class Interaction;

// The path dialog: a drive list, a directory list and the executable files of the directory
// shown. In player mode it chooses the player program and "SAVE" writes it into line 12 of
// ZOV.INI; in program mode it makes an external program's entry ("name=path") with a name
// field of at most 30 characters, and writes nothing.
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

private:
    Mode m_mode;
    QString m_configDir;
    Interaction &m_interaction;
    QString m_entry;
    Result m_result = Result::Closed;
};

} // namespace zov
