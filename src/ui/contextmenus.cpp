#include "ui/contextmenus.h"

#include "app/session.h"
#include "editor/directorynames.h"
#include "platform/player.h"
#include "ui/browserpanel.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QUrl>

namespace zov {
namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(ContextMenus)
};

} // namespace

void execFileMenu(QWidget *parent, const QPoint &at, BrowserPanel &browser, Session &session,
                  const FileMenuCommands &commands)
{
    const bool any = browser.fileCount() > 0;
    const bool selected = browser.selectedCount() > 0;
    const bool mp3 = browser.maskState() == 0;
    QMenu menu(parent);
    menu.setObjectName(QStringLiteral("fileMenu"));
    QAction *rename = menu.addAction(Texts::tr("ID3Tag -> filename"), commands.renameFromTags);
    QAction *cleanup = menu.addAction(Texts::tr("Cleanup filenames"), commands.showCleanup);
    QAction *fromName = menu.addAction(Texts::tr("Filename -> ID3Tag"), commands.tagsFromNames);
    QAction *edit = menu.addAction(Texts::tr("Edit ID3Tag/filename"), commands.editTags);
    menu.addSeparator();
    QAction *invert =
        menu.addAction(Texts::tr("Invert selection"), &browser, &BrowserPanel::invertSelection);
    QAction *all = menu.addAction(Texts::tr("Select all"), &browser, &BrowserPanel::selectAll);
    QAction *none = menu.addAction(Texts::tr("Deselect all"), &browser, &BrowserPanel::deselectAll);
    menu.addSeparator();
    QMenu *mask = menu.addMenu(Texts::tr("Change mask"));
    mask->setObjectName(QStringLiteral("changeMaskMenu"));
    browser.addMaskItems(mask);
    QAction *sendTo = menu.addAction(Texts::tr("Copy/move/delete files"), commands.sendTo);
    sendTo->setObjectName(QStringLiteral("sendToAction"));
    menu.addSeparator();
    const auto playerItem = [&menu](const QString &text, const std::function<void()> &run,
                                    const char *name) {
        QAction *a = menu.addAction(text, run);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    QAction *play = playerItem(Texts::tr("Play files with WinAmp"), commands.play, "playAction");
    QAction *add = playerItem(Texts::tr("Add files to WinAmp´s playlist"), commands.add,
                              "addToPlaylistAction");
    QAction *next = playerItem(Texts::tr("Next song"), commands.next, "nextSongAction");
    QAction *stop = playerItem(Texts::tr("Stop playing"), commands.stop, "stopPlayingAction");
    const bool playerConfigured = session.playerConfigured();
    invert->setEnabled(any || !mp3);
    all->setEnabled(any || !mp3);
    rename->setEnabled(mp3 && any);
    cleanup->setEnabled(mp3 && selected);
    none->setEnabled(mp3 && selected);
    sendTo->setEnabled(selected);                                          // in every mask state
    fromName->setEnabled(mp3 && any && !isDriveRoot(browser.directory())); // as "&Go!"
    edit->setEnabled(mp3 && selected);
    play->setEnabled(mp3 && selected && playerConfigured);
    add->setEnabled(mp3 && selected && playerConfigured);
    // Enabled once a player answers, while the menu is open: a player that hangs does not
    // hold the menu up. An answer after the menu has closed reaches nothing.
    next->setEnabled(false);
    stop->setEnabled(false);
    if (mp3 && playerConfigured) {
        session.player().request({}, PlayerQuery::Running, &menu,
                                 [next, stop](const PlayerAnswer &a) {
                                     next->setEnabled(a.running);
                                     stop->setEnabled(a.running);
                                 });
    }
    menu.exec(at);
}

void execDirectoryMenu(QWidget *parent, const QPoint &at, const BrowserPanel &browser,
                       const DirectoryMenuCommands &commands)
{
    QMenu menu(parent);
    menu.setObjectName(QStringLiteral("directoryMenu"));
    // The heading is a bold item in the normal text colour that does nothing: a disabled item
    // would be drawn grey, and some styles draw a disabled item's text without its weight.
    QAction *heading = menu.addAction(Texts::tr("Directory-structure"));
    heading->setObjectName(QStringLiteral("structureHeading"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    const auto item = [&menu](const QString &text, const char *name) {
        QAction *a = menu.addAction(text);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    QAction *create = item(Texts::tr("  create"), "structureCreateAction");
    QAction *reorganize = item(Texts::tr("  reorganize"), "structureReorganizeAction");
    QAction *breakUp = item(Texts::tr("  break"), "structureBreakAction");
    menu.addSeparator();
    QAction *explorer = item(Texts::tr("Start explorer on current directory"), "explorerAction");
    const QString directory = browser.directory();
    const bool root = isDriveRoot(directory);
    create->setEnabled(!root && browser.fileCount() > 0);
    reorganize->setEnabled(!root);
    breakUp->setEnabled(!root);
    // Run after the menu has gone: the commands show their own questions and dialogs.
    QAction *chosen = menu.exec(at);
    if (chosen == create) {
        commands.create();
    } else if (chosen == reorganize) {
        commands.reorganize();
    } else if (chosen == breakUp) {
        commands.breakStructure();
    } else if (chosen == explorer) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(directory));
    }
}

} // namespace zov
