#pragma once

#include "rename/renamesettings.h"

#include <QList>
#include <QWidget>

#include <utility>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zov {

// Which box of the group "Directory-structure" is ticked: at most one at a time.
enum class StructureBox { None, Create, Reorganize };

// Page "0", "ID3Tag -> filename": the three selection boxes, the "Add on" and "Useful"
// groups and the page's commands. It keeps the rename settings the controls stand for.
class RenamePage : public QWidget {
    Q_OBJECT
public:
    explicit RenamePage(QWidget *parent = nullptr);

    // The settings as the controls show them, on top of `base` (numbers, characters and
    // delimiter come from the file).
    RenameSettings settings(const RenameSettings &base) const;
    // Shows the selections and the Joliet switch of `s` (at start).
    void showSettings(const RenameSettings &s);
    void checkJoliet(); // load_ini only ever checks it

    bool includeSubdirectories() const;
    void setIncludeSubdirectories(bool on);
    // "include subdirectories" is offered while the page is shown, and no structure box holds
    // it ticked.
    void setIncludeSubdirectoriesEnabled(bool pageShown);
    StructureBox structureBox() const;
    void untickStructureBoxes();
    // The "create" box's own rule (files listed, or "include subdirectories"); the user-defined
    // mode holds both boxes disabled on top of it.
    void setCreateEnabled(bool enabled);
    // Every control the window's lock disables, and what its unlock gives back beyond the
    // recorded states ("reorganize").
    QList<QWidget *> lockableControls() const;
    void restoreAfterUnlock();
    void setCommandsEnabled(bool go, bool preview);
    void setUndoEnabled(bool enabled);
    void switchOffUserDefined();
    void retranslate();

signals:
    void goClicked();
    void previewClicked();
    void undoClicked();
    void settingsChanged();
    void numberSettingClicked();
    void includeSubdirectoriesToggled(bool on);
    // A structure box was ticked or unticked (after the other one was unticked, and after
    // "include subdirectories" followed).
    void structureBoxToggled(bool ticked);

protected:
    void changeEvent(QEvent *event) override;

private:
    void layOut();
    void fixCommandWidths();
    // The page's commands with their captions (sources for tr()).
    QList<std::pair<QPushButton *, const char *>> commandCaptions() const;
    void connectControls();
    void selectionClicked(int box);
    void jolietToggled(bool on);
    void userDefinedToggled(bool on);
    void structureToggled(QCheckBox *box, bool on);
    void applyStructureEnabled();
    void fillSelectionItems();

    QComboBox *m_first;
    QComboBox *m_second;
    QComboBox *m_auto;
    QGroupBox *m_addOn;
    QGroupBox *m_useful;
    QGroupBox *m_structure; // "Directory-structure"
    QCheckBox *m_keepNumbers;
    QCheckBox *m_appendComment;
    QCheckBox *m_joliet;
    QCheckBox *m_userDefined;
    QLineEdit *m_userText;
    QCheckBox *m_subdirectories;
    QCheckBox *m_create;
    QCheckBox *m_reorganize;
    QPushButton *m_numbers;
    QPushButton *m_go;
    QPushButton *m_preview;
    QPushButton *m_undo;
    QLabel *m_firstLabel;
    QLabel *m_secondLabel;
    QLabel *m_autoLabel;
    Field m_rememberedAuto = Field::Title; // while Joliet holds the automatic box at None
    bool m_adjusting = false;
    bool m_createAllowed = false;
};

} // namespace zov
