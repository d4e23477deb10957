#include "ui/savedscriptsdialog.h"

#include "ui/savedscriptsmenu.h"
#include "ui/widgethelpers.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace zov {

SavedScriptsDialog::SavedScriptsDialog(const QString &workDir, const QString &script,
                                       Interaction &interaction, QWidget *parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_saved(workDir, interaction), m_script(script), m_interaction(interaction),
      m_scope(named(new QGroupBox, "saveScope")),
      m_complete(named(new QRadioButton, "saveCompleteScript")),
      m_lastExpression(named(new QRadioButton, "saveLastExpression")),
      m_nameLabel(named(new QLabel, "savedScriptNameLabel")),
      m_name(named(new QLineEdit, "savedScriptName")), m_save(named(new QPushButton, "saveScript")),
      m_delete(named(new QPushButton, "deleteScript")),
      m_cancel(named(new QPushButton, "cancelSavedScripts")),
      m_deleteMenu(named(new QMenu(this), "deleteScriptMenu"))
{
    setObjectName(QStringLiteral("savedScriptsDialog"));
    m_complete->setChecked(true);
    m_nameLabel->setBuddy(m_name);

    auto *scope = new QVBoxLayout(m_scope);
    scope->addWidget(m_complete);
    scope->addWidget(m_lastExpression);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_save);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_scope);
    layout->addWidget(m_nameLabel);
    layout->addWidget(m_name);
    layout->addLayout(buttons);
    // A small tool window that keeps the size of its contents: nothing to maximise.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_save, &QPushButton::clicked, this, &SavedScriptsDialog::save);
    connect(m_delete, &QPushButton::clicked, this, &SavedScriptsDialog::showDeleteMenu);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_saved.load(); // a failure is reported; the dialog then knows no entries
    retranslate();
    updateButtons();
}

void SavedScriptsDialog::retranslate()
{
    // No title: a blank one, since the platform shows the program's name in place of an empty
    // one.
    setWindowTitle(QStringLiteral(" "));
    m_scope->setTitle(tr("save"));
    m_complete->setText(tr("complete script"));
    m_lastExpression->setText(tr("last expression"));
    m_nameLabel->setText(tr("optional name"));
    m_save->setText(tr("&save"));
    m_delete->setText(tr("&delete"));
    m_cancel->setText(tr("&Cancel"));
}

void SavedScriptsDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    updateButtons();
    m_name->setFocus();
}

void SavedScriptsDialog::updateButtons()
{
    m_delete->setEnabled(!m_saved.items().isEmpty());
    m_save->setEnabled(!m_script.isEmpty());
}

void SavedScriptsDialog::save()
{
    const SaveScope scope =
        m_lastExpression->isChecked() ? SaveScope::LastExpression : SaveScope::CompleteScript;
    if (m_saved.save(m_name->text(), scriptToSave(m_script, scope)) != SaveOutcome::Failed) {
        accept();
    }
}

void SavedScriptsDialog::showDeleteMenu()
{
    m_deleteMenu->clear();
    const QList<SavedScriptItem> &items = m_saved.items();
    for (int i = 0; i < items.size(); ++i) {
        QAction *a = m_deleteMenu->addAction(menuCaption(items[i].caption));
        a->setObjectName(QStringLiteral("deleteSavedScript%1").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { deleteItem(i); });
    }
    m_deleteMenu->popup(m_delete->mapToGlobal(QPoint(0, m_delete->height())));
}

void SavedScriptsDialog::deleteItem(int index)
{
    if (m_interaction.ask(BoxKind::Warning, tr("Really delete selected item?"),
                          {Button::Yes, Button::No}) == Button::Yes) {
        m_saved.remove(index); // a failure is reported; the list is read anew either way
    }
    updateButtons();
}

} // namespace zov
