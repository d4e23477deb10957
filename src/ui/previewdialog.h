#pragma once

#include "rename/preview.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;
class QPushButton;
class QTableWidget;

namespace zov {

class Interaction;

// How the preview dialog closed: the user left it, confirmed the rename, or asked for the
// preview to be computed again.
enum class PreviewOutcome { Cancel, Rename, Reinitialize };

// The tag editor as the preview calls it for the files of a row range, top to bottom: it
// edits them one after the other and answers, for each of them in order, whether its tag was
// saved or stripped. A cancel in the editor leaves the rest of the answers false.
using PreviewTagEditing = std::function<QList<bool>(const QStringList &paths)>;

// "Preview": the rows of a preview run, one file per row in five columns, where the user
// excludes files from the run, looks at the files with errors in their tags, edits tags,
// has the preview computed again, and confirms the rename. "&Rename" leaves the files kept
// in fl_pre.zov for the run that follows.
class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    struct Options {
        QString workDir;
        bool structureOption = false; // "create" or "reorganize": no exclusion then
        bool reopened = false;        // by "Re-initialize preview": no row is selected
    };
    PreviewDialog(PreviewTable table, Options options, Interaction &interaction,
                  QWidget *parent = nullptr);

    // Until an editor is given, "Edit ID3Tag/filename" stays disabled.
    void setTagEditing(PreviewTagEditing editing);

    PreviewOutcome outcome() const { return m_outcome; }
    const PreviewTable &table() const { return m_table; }

    // "&Rename" takes input: the dialog has been shown for the double-click interval.
    bool renameArmed() const { return m_renameArmed; }

    // The commands of the buttons and of the popup menu.
    void toggleExcluded();
    void showOnlyErrors();
    void editTags();
    void reinitialize();
    void confirmRename();

    void retranslate();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildButtons();
    void buildMenu();
    void connectCommands();
    void showRows();
    void showStatuses();
    // The top and bottom row of the selection, or {-1, -1} when none is selected.
    std::pair<int, int> selectedRange() const;

    PreviewTable m_table;
    Options m_options;
    Interaction &m_interaction;
    PreviewTagEditing m_editing;
    PreviewOutcome m_outcome = PreviewOutcome::Cancel;
    bool m_arming = false;
    bool m_renameArmed = false;

    QTableWidget *m_grid;
    QPushButton *m_exclude;
    QPushButton *m_reinitialize;
    QPushButton *m_errorsOnly;
    QPushButton *m_edit;
    QPushButton *m_rename;
    QPushButton *m_cancel;
    QPushButton *m_help;
    QMenu *m_menu;
    QAction *m_menuEdit = nullptr;
    QAction *m_menuExclude = nullptr;
    QAction *m_menuReinitialize = nullptr;
    QAction *m_menuErrorsOnly = nullptr;
};

} // namespace zov
