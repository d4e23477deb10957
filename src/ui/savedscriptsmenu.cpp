#include "ui/savedscriptsmenu.h"

#include "cleanup/savedscripts.h"
#include "ui/cleanuppage.h"
#include "ui/savedscriptsdialog.h"

#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include <algorithm>

namespace zov {

QString menuCaption(const QString &caption)
{
    QString c = caption;
    return c.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

SavedScriptsMenu::SavedScriptsMenu(QPushButton *button, CleanupPage *page, QLineEdit *scriptField)
    : QObject(button), m_button(button), m_page(page), m_scriptField(scriptField),
      m_menu(new QMenu(button))
{
    setObjectName(QStringLiteral("savedScriptsHome"));
    m_menu->setObjectName(QStringLiteral("savedScriptsMenu"));
    m_button->setEnabled(false);
    m_button->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_button, &QPushButton::clicked, this, [this] { open(QCursor::pos()); });
    connect(m_button, &QPushButton::customContextMenuRequested, this,
            [this](const QPoint &at) { open(m_button->mapToGlobal(at)); });
}

void SavedScriptsMenu::setHome(const QString &workDir, Interaction *interaction)
{
    m_workDir = workDir;
    m_interaction = interaction;
    m_button->setEnabled(interaction != nullptr);
}

void SavedScriptsMenu::open(const QPoint &at)
{
    if (!m_interaction) {
        return;
    }
    m_menu->clear();
    SavedScripts saved(m_workDir, *m_interaction);
    if (!saved.load()) {
        return; // reported
    }
    const QList<SavedScriptItem> &items = saved.items();
    for (int i = 0; i < items.size(); ++i) {
        QAction *a = m_menu->addAction(menuCaption(items[i].caption));
        a->setObjectName(QStringLiteral("savedScript%1").arg(i));
        const QString script = items[i].script;
        connect(a, &QAction::triggered, this, [this, script] { choose(script); });
    }
    m_menu->addSeparator();
    QAction *saveDelete = m_menu->addAction(tr("save/delete"));
    saveDelete->setObjectName(QStringLiteral("saveDeleteScripts"));
    connect(saveDelete, &QAction::triggered, this, &SavedScriptsMenu::openDialog);
    m_menu->addSeparator();
    m_menu->addAction(tr("cancel"))->setObjectName(QStringLiteral("cancelSavedScriptsMenu"));
    m_menu->popup(at);
}

void SavedScriptsMenu::choose(const QString &script)
{
    m_page->setScript(withSavedScript(m_page->script(), script));
    m_scriptField->setFocus();
    m_scriptField->setCursorPosition(std::max(0, int(m_scriptField->text().size()) - 2));
}

void SavedScriptsMenu::openDialog()
{
    QWidget *window = m_button->window();
    auto *dialog = new SavedScriptsDialog(m_workDir, m_page->script(), *m_interaction, window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const QRect frame = window->frameGeometry();
    dialog->move(frame.left() + 114, frame.bottom() - 324);
    dialog->open();
}

void attachSavedScriptsMenu(QPushButton *button, CleanupPage *page, QLineEdit *scriptField)
{
    new SavedScriptsMenu(button, page, scriptField);
}

void setSavedScriptsHome(QWidget *page, const QString &workDir, Interaction &interaction)
{
    if (auto *menu = page->findChild<SavedScriptsMenu *>(QStringLiteral("savedScriptsHome"))) {
        menu->setHome(workDir, &interaction);
    }
}

} // namespace zov
