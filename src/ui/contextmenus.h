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
};

// The context menu of the file list, with the enable rules of its items, at `at` (global).
void execFileMenu(QWidget *parent, const QPoint &at, BrowserPanel &browser, Session &session,
                  const FileMenuCommands &commands);
// The context menu of the directory tree for the directory `browser` shows.
void execDirectoryMenu(QWidget *parent, const QPoint &at, const BrowserPanel &browser);

} // namespace zov
