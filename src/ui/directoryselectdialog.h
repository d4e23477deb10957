#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QModelIndex;
class QPushButton;
class QTreeView;

namespace zov {

class TreeReveal;

// "select directory": a drive list and a directory tree; "OK" takes the directory shown,
// "Cancel" takes none.
class DirectorySelectDialog : public QDialog {
    Q_OBJECT
public:
    // Starts at `directory` (the home directory when it does not exist).
    explicit DirectorySelectDialog(const QString &directory, QWidget *parent = nullptr);

    QString directory() const { return m_directory; }
    // Shows the directory: its drive in the drive list, the directory in the tree.
    void setDirectory(const QString &directory);
    void retranslate();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void driveChosen(int index);
    void currentChanged(const QModelIndex &current);

    QComboBox *m_drives;
    QTreeView *m_tree;
    QFileSystemModel *m_model;
    TreeReveal *m_reveal;
    QLabel *m_shown; // the directory shown, in full
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QString m_directory;
};

} // namespace zov
