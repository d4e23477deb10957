#pragma once

#include <QPoint>

#include <functional>

class QWidget;

namespace zov {

class BrowserPanel;
class Session;

// What the file list's context menu starts in the window.
struct FileMenuCommands {
    std::function<void()> renameFromTags; // "ID3Tag -> filename"
    std::function<void()> showCleanup;    // "Cleanup filenames"
    std::function<void()> editTags;       // "Edit ID3Tag/filename"
    std::function<void()> tagsFromNames;  // "Filename -> ID3Tag"
    std::function<void()> sendTo = {};    // "Copy/move/delete files"
    std::function<void()> play = {};      // "Play files with WinAmp"
    std::function<void()> add = {};       // "Add files to WinAmp´s playlist"
    std::function<void()> next = {};      // "Next song"
    std::function<void()> stop = {};      // "Stop playing"
};

// What the directory tree's context menu starts in the window.
struct DirectoryMenuCommands {
    std::function<void()> create;         // "  create"
    std::function<void()> reorganize;     // "  reorganize"
    std::function<void()> breakStructure; // "  break"
};

// The context menu of the file list, with the enable rules of its items, at `at` (global).
void execFileMenu(QWidget *parent, const QPoint &at, BrowserPanel &browser, Session &session,
                  const FileMenuCommands &commands);
// The context menu of the directory tree for the directory `browser` shows. The structure
// commands are closed on the root of a mount point; "  create" needs files in the list. The
// chosen command runs once the menu has closed.
void execDirectoryMenu(QWidget *parent, const QPoint &at, const BrowserPanel &browser,
                       const DirectoryMenuCommands &commands);

} // namespace zov
