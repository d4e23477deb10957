// The main window's user directories (Alt+1 to Alt+6, Ctrl+1) and external programs: the two
// menus, the dialog that edits them, going to a directory and starting a program.

#include "app/session.h"
#include "app/userdefined.h"
#include "ui/batchhost.h"
#include "ui/browserpanel.h"
#include "ui/mainmenus.h"
#include "ui/mainwindow.h"
#include "ui/userdefineddialog.h"
#include "ui/widgetinteraction.h"

#include <QAction>

#include <utility>

namespace zov {
namespace {

// A caption this short names no directory (an empty slot's item, say).
constexpr qsizetype kShortestCaption = 3;

} // namespace

void MainWindow::connectFavourites()
{
    connect(m_menus->userDirectories, &QAction::triggered, this,
            [this] { editUserDefined(UserDefinedKind::Directories); });
    connect(m_menus->programs, &QAction::triggered, this,
            [this] { editUserDefined(UserDefinedKind::Programs); });
    connect(m_menus, &MainMenus::userDirectoryChosen, this, &MainWindow::goToUserDirectory);
    connect(m_menus, &MainMenus::programChosen, this, &MainWindow::startExternalProgram);
}

void MainWindow::setProgramChooser(
    std::function<QString(const QString &entry, QWidget *parent)> chooser)
{
    m_chooseProgram = std::move(chooser);
}

void MainWindow::showFavourites()
{
    m_menus->showUserDefined(m_session.settings());
}

void MainWindow::editUserDefined(UserDefinedKind kind)
{
    if (m_batch->busy()) {
        return;
    }
    UserDefinedDialog dialog(m_session.locations().configDir, m_interaction, this);
    if (m_chooseProgram) {
        dialog.setProgramChooser(m_chooseProgram);
    }
    dialog.setStartDirectory(m_browser->directory());
    dialog.run(kind);
    reloadSettings(false); // the menus follow the file, whether it changed or not
}

void MainWindow::goToUserDirectory(const QString &caption)
{
    if (m_batch->busy() || caption.size() < kShortestCaption) {
        return;
    }
    if (test_userdefined(ZovIni(m_session.locations().configDir), caption, m_interaction)) {
        m_batch->showDirectory(caption); // its drive, the tree, and the file list after it
        return;
    }
    userDefinedVanished(UserDefinedKind::Directories);
}

void MainWindow::userDefinedVanished(UserDefinedKind kind)
{
    reloadSettings(false); // the existence test has taken the entry out of the file
    const Button answer = m_interaction.ask(BoxKind::Warning, UserDefinedDialog::vanishedText(kind),
                                            {Button::Yes, Button::Cancel});
    if (answer == Button::Yes) {
        editUserDefined(kind);
    }
}

void MainWindow::startExternalProgram(int slot)
{
    if (m_batch->busy() || slot < 0 || slot >= kUserDefinedSlots) {
        return;
    }
    const QString stored = m_session.settings().programPaths[std::size_t(slot)];
    const ProgramCommand command = programCommand(stored);
    if (!test_userdefined(ZovIni(m_session.locations().configDir), command.program, m_interaction,
                          stored)) {
        userDefinedVanished(UserDefinedKind::Programs);
        return;
    }
    QString error;
    if (!startUserProgram(command, &error)) {
        m_interaction.inform(BoxKind::Error, UserDefinedDialog::startFailedText(error));
    }
}

} // namespace zov
