#pragma once

#include "app/sendto.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QFileSystemModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeView;

namespace zov {

class Interaction;

// "Copy/move/delete files": the files of sendto.zov, a destination, the operation. "&Browse"
// shows a drive list and a directory list in place of the file list (Return there opens a
// directory, it never presses "&OK"); "&OK" runs the operation (SendToRun) and closes the
// dialog once the files have been gone through.
class SendToDialog : public QDialog {
    Q_OBJECT
public:
    SendToDialog(QString workDir, Interaction &interaction, QWidget *parent = nullptr);
    ~SendToDialog() override;

    // What the checks ask of the file systems (the tests' own free space).
    void setVolumes(SendToVolumes volumes) { m_volumes = std::move(volumes); }

    // Reads sendto.zov and shows the dialog modally: the operation that ran, nullopt when the
    // dialog was left without one. A list that cannot be read is reported, and nothing runs.
    std::optional<SendToOperation> run();

    void retranslate();

protected:
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Bar;

    void layOut();
    void connectControls();
    bool readList();
    SendToOperation operation() const;
    void operationChosen();
    void browse();
    void showDirectoryOf(const QString &directory);
    void driveChosen(int index);
    void ok();

    QString m_workDir;
    Interaction &m_interaction;
    SendToVolumes m_volumes = SendToVolumes::system();
    SendToList m_list;
    std::optional<SendToOperation> m_ran;
    bool m_running = false; // an "&OK" is sending the files

    QStackedWidget *m_stack;
    QLabel *m_filesLabel;
    QListWidget *m_files;
    QComboBox *m_drives;
    QTreeView *m_directories;
    QFileSystemModel *m_directoryModel;
    QLabel *m_destinationLabel;
    QLineEdit *m_destination;
    QGroupBox *m_operations;
    QRadioButton *m_copy;
    QRadioButton *m_move;
    QRadioButton *m_delete;
    QPushButton *m_browse;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QProgressBar *m_progress;
};

} // namespace zov
