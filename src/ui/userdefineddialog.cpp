#include "ui/userdefineddialog.h"

#include "app/zovini.h"
#include "platform/interaction.h"
#include "ui/directoryselectdialog.h"
#include "ui/pathdialog.h"
#include "ui/widgethelpers.h"

#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zov {

UserDefinedDialog::ProgramChooser UserDefinedDialog::pathDialogChooser(const QString &configDir,
                                                                       Interaction &interaction)
{
    return [configDir, &interaction](const QString &entry, QWidget *parent) {
        PathDialog dialog(PathDialog::Mode::Program, entry, true, configDir, interaction, parent);
        return dialog.run() == PathDialog::Result::Saved ? dialog.entry() : QString();
    };
}

UserDefinedDialog::UserDefinedDialog(const QString &configDir, Interaction &interaction,
                                     QWidget *parent)
    : QDialog(parent), m_configDir(configDir), m_interaction(interaction),
      m_chooseProgram(pathDialogChooser(configDir, interaction)),
      m_ok(named(new QPushButton, "userDefinedOk"))
{
    setObjectName(QStringLiteral("userDefinedDialog"));
    setModal(true);
    auto *grid = new QGridLayout;
    for (int row = 0; row < kUserDefinedSlots; ++row) {
        auto *text = named(new QLineEdit, QStringLiteral("userDefinedRow%1").arg(row + 1));
        text->setReadOnly(true); // a row changes through its "Select" only
        text->setMinimumWidth(text->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 48);
        auto *button = named(new QPushButton, QStringLiteral("userDefinedSelect%1").arg(row + 1));
        grid->addWidget(text, row, 0);
        grid->addWidget(button, row, 1);
        m_rows[std::size_t(row)] = text;
        m_select[std::size_t(row)] = button;
        connect(button, &QPushButton::clicked, this, [this, row] { select(row); });
    }
    m_ok->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &UserDefinedDialog::accept);
    retranslate();
}

std::array<QString, kUserDefinedSlots> &UserDefinedDialog::currentSlots()
{
    return m_kind == UserDefinedKind::Directories ? m_slots.directories : m_slots.programs;
}

bool UserDefinedDialog::run(UserDefinedKind kind)
{
    QString error;
    if (!readUserDefined(ZovIni(m_configDir), &m_slots, &error)) {
        m_interaction.inform(BoxKind::Error, tr("ZOV.INI could not be read.\n\n%1").arg(error));
        return false;
    }
    m_kind = kind;
    m_opened = true;
    retranslate();
    showRows();
    return exec() == QDialog::Accepted;
}

QString UserDefinedDialog::rowText(int row) const
{
    return m_rows[std::size_t(row)]->text();
}

void UserDefinedDialog::showRows()
{
    const std::array<QString, kUserDefinedSlots> &shown = currentSlots();
    for (std::size_t row = 0; row < shown.size(); ++row) {
        m_rows[row]->setText(shown[row]);
    }
}

void UserDefinedDialog::select(int row)
{
    QString &slot = currentSlots()[std::size_t(row)];
    if (m_kind == UserDefinedKind::Directories) {
        // An empty path would name the current directory.
        const bool shown = !slot.isEmpty() && QDir(slot).exists();
        DirectorySelectDialog dialog(shown ? slot : m_startDirectory, this);
        slot = dialog.exec() == QDialog::Accepted ? dialog.directory() : QString();
    } else {
        slot = m_chooseProgram(slot.isEmpty() ? QStringLiteral("=/") : slot, this);
    }
    m_rows[std::size_t(row)]->setText(slot);
}

void UserDefinedDialog::accept()
{
    QString error;
    if (!writeUserDefined(ZovIni(m_configDir), m_slots, &error)) {
        m_interaction.inform(BoxKind::Error, ZovIni::writeFailedMessage(error));
        return;
    }
    QDialog::accept();
}

void UserDefinedDialog::retranslate()
{
    if (!m_opened) {
        setWindowTitle(tr("Define directories"));
    } else {
        setWindowTitle(m_kind == UserDefinedKind::Directories ? tr("Userdefined directories")
                                                              : tr("External programs"));
    }
    for (QPushButton *button : m_select) {
        button->setText(tr("Select"));
    }
    m_ok->setText(tr("&OK"));
}

QString UserDefinedDialog::vanishedText(UserDefinedKind kind)
{
    return kind == UserDefinedKind::Directories
               ? tr("Diretory doesn´t exist anymore!\nDirectory will be removed from "
                    "userdefined directories!\n\nWould you select a new directory?")
               : tr("File doesn´t exist anymore!\nProgram will be removed from external "
                    "programs!\n\nWould you select a new program?");
}

QString UserDefinedDialog::startFailedText(const QString &error)
{
    return tr("The program could not be started.\n\n%1").arg(error);
}

void UserDefinedDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QDialog::changeEvent(event);
}

} // namespace zov
