#pragma once

#include "platform/interaction.h"

#include <QObject>
#include <QString>

class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace zov {

class CleanupPage;

// A caption as a menu item shows it: a "&" stays a "&" instead of marking a key.
QString menuCaption(const QString &caption);

// The menu of saved scripts behind the button left of the cleanup page's script field:
// rebuilt from "cleanup.zov" each time it opens (left click or right press), its items
// append their script to the script field, and "save/delete" opens the small dialog.
class SavedScriptsMenu : public QObject {
    Q_OBJECT
public:
    SavedScriptsMenu(QPushButton *button, CleanupPage *page, QLineEdit *scriptField);

    // WorkDir and the window's interaction; the button is enabled once they are known.
    void setHome(const QString &workDir, Interaction *interaction);
    // Builds the menu from the file and shows it at `at` (global).
    void open(const QPoint &at);

private:
    void retranslate();
    void choose(const QString &script);
    void openDialog();

    QPushButton *m_button;
    CleanupPage *m_page;
    QLineEdit *m_scriptField;
    QMenu *m_menu;
    QString m_workDir;
    Interaction *m_interaction = nullptr;
};

// The one call of the page: the menu on `button`, owned by it.
void attachSavedScriptsMenu(QPushButton *button, CleanupPage *page, QLineEdit *scriptField);
// The one call of the window that owns the page's session.
void setSavedScriptsHome(QWidget *page, const QString &workDir, Interaction &interaction);

} // namespace zov
