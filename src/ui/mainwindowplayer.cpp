// The main window's player: the buttons of the browser panel, the player items of the file
// menu, Alt with a click in the file list, and "WinAmp path".
#include "app/playercommands.h"
#include "app/session.h"
#include "app/zovini.h"
#include "platform/player.h"
#include "ui/batchhost.h"
#include "ui/browserpanel.h"
#include "ui/contextmenus.h"
#include "ui/mainmenus.h"
#include "ui/mainwindow.h"
#include "ui/pathdialog.h"
#include "ui/tageditordialog.h"
#include "ui/widgetinteraction.h"

#include <QAction>

namespace zov {
namespace {

constexpr int kPlayerPathLine = 12;

} // namespace

void MainWindow::connectPlayer()
{
    m_player = std::make_unique<PlayerCommands>(m_session);
    connect(m_player.get(), &PlayerCommands::pauseShownChanged, m_browser,
            &BrowserPanel::setPauseShown);
    connect(m_browser, &BrowserPanel::playRequested, this, &MainWindow::playSelection);
    connect(m_browser, &BrowserPanel::stopRequested, this, &MainWindow::stopPlayer);
    connect(m_browser, &BrowserPanel::pauseResumeRequested, m_player.get(),
            [this] { m_player->pauseResume(); });
    connect(m_browser, &BrowserPanel::selectionChanged, this, &MainWindow::updatePlayerButtons);
    connect(m_browser, &BrowserPanel::filesChanged, this, &MainWindow::updatePlayerButtons);
    connect(m_menus->playerPath, &QAction::triggered, this, &MainWindow::choosePlayerPath);
    // The tag editor plays through the same player and shares the marks with the buttons.
    m_editor->setPlayerHooks(
        EditorPlayerHooks{[this]() -> Player * { return &m_session.player(); },
                          [this](std::function<void(bool)> done) {
                              m_player->ensureRunning(
                                  [done](bool running, bool) { done(running); });
                          },
                          [this](bool pauseShown) { m_player->setPauseShown(pauseShown); },
                          [this](bool playing) { m_player->setPlayingMark(playing); }});
}

void MainWindow::addPlayerMenuCommands(FileMenuCommands &commands)
{
    commands.play = [this] { playSelection(); };
    commands.add = [this] { addSelection(); };
    commands.next = [this] { m_player->next(); };
    commands.stop = [this] { stopPlayer(); };
}

void MainWindow::checkPlayer()
{
    const bool hadProgram = m_session.settings().playerPath.size() > 2;
    m_session.checkPlayerPath();
    if (hadProgram && !m_session.playerConfigured()) {
        m_playerPathValid = false; // the path dialog no longer opens at it
    }
    showPlayerState();
}

void MainWindow::showPlayerState()
{
    const bool configured = m_session.playerConfigured();
    m_menus->playerPath->setChecked(configured);
    m_browser->setPlayerConfigured(configured);
    m_browser->setPauseShown(m_player->pauseShown());
    m_browser->setPlayEnabled(m_browser->selectedCount() > 0);
    if (!configured) {
        m_browser->setPlayerControlsEnabled(false);
        return;
    }
    // The controls follow the player's answer when it comes: a player that hangs does not
    // hold the window, and until it answers they stay as they were.
    m_player->askState([this](const PlayerAnswer &a) {
        if (!m_batch->busy()) { // the lock holds the buttons
            m_browser->setPlayerControlsEnabled(a.running && a.playState == 1);
        }
    });
}

void MainWindow::updatePlayerButtons()
{
    if (m_batch->busy()) {
        return; // the lock holds the buttons
    }
    const bool selected = m_browser->selectedCount() > 0;
    m_browser->setPlayEnabled(selected);
    // While the mark is set, the player may be paused or stopped from here whatever is shown.
    if (!selected && !m_player->playingMark()) {
        m_browser->setPlayerControlsEnabled(false);
    }
}

void MainWindow::playSelection()
{
    const QStringList files = m_browser->selectedFiles();
    if (m_batch->busy() || !m_session.playerConfigured() || files.isEmpty()) {
        return;
    }
    m_player->play(files, [this](bool played) {
        if (played) {
            m_browser->setPlayerControlsEnabled(true);
        }
        activateWindow(); // a player just started took the focus
    });
}

void MainWindow::addSelection()
{
    const QStringList files = m_browser->selectedFiles();
    if (m_batch->busy() || !m_session.playerConfigured() || files.isEmpty()) {
        return;
    }
    m_player->add(files, [this](bool) { activateWindow(); });
}

void MainWindow::stopPlayer()
{
    if (m_batch->busy() || !m_session.playerConfigured()) {
        return;
    }
    m_browser->setPlayerControlsEnabled(false);
    m_player->stop([this](bool) { activateWindow(); });
}

void MainWindow::choosePlayerPath()
{
    appDeactivate();
    PathDialog dialog(PathDialog::Mode::Player, m_session.settings().playerPath, m_playerPathValid,
                      m_session.locations().configDir, m_interaction, this);
    if (dialog.run() != PathDialog::Result::Closed) {
        m_playerPathValid = true;
    }
    appOnActivate();
    // The player path as line 12 holds it now.
    const QStringList lines = ZovIni(m_session.locations().configDir).readLines();
    if (lines.size() >= kPlayerPathLine) {
        const QString &line = lines.at(kPlayerPathLine - 1);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        m_session.settings().playerPath = eq < 0 ? QStringLiteral(".") : line.mid(eq + 1);
        m_session.connectPlayer();
    }
    showPlayerState();
}

} // namespace zov
