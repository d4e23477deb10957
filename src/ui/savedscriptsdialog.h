#pragma once

#include "cleanup/savedscripts.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;

namespace zov {

// The small tool window of "save/delete": saves the script of the cleanup page (whole, or
// only its last rule) under an optional name, or deletes a saved entry chosen from a menu of
// the same items as the menu of saved scripts.
class SavedScriptsDialog : public QDialog {
    Q_OBJECT
public:
    SavedScriptsDialog(const QString &workDir, const QString &script, Interaction &interaction,
                       QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void retranslate();
    void updateButtons();
    void save();
    void showDeleteMenu();
    void deleteItem(int index);

    SavedScripts m_saved;
    QString m_script;
    Interaction &m_interaction;
    QGroupBox *m_scope;
    QRadioButton *m_complete;
    QRadioButton *m_lastExpression;
    QLabel *m_nameLabel;
    QLineEdit *m_name;
    QPushButton *m_save;
    QPushButton *m_delete;
    QPushButton *m_cancel;
    QMenu *m_deleteMenu;
};

} // namespace zov
