#pragma once

#include "platform/interaction.h"
#include "platform/progress.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace zov {

// While the main window has no focus, ZOV keeps nothing of the collection in use: it remembers
// the directory shown and the names of its siblings, and walks back when the focus returns.

// Writes "DIR.ZOV" in `workDir`: the names of the subdirectories of the parent of the shown
// directory (of the root itself when the root is shown), one a line, UTF-8 with LF line ends.
// Hidden directories count; links to directories and names holding a line break do not.
// Returns false, and leaves no DIR.ZOV behind, when the parent cannot be read or the file cannot
// be written.
bool writeSiblings(const QString &shownDirectory, const QString &workDir);

// The names that DIR.ZOV's `contents` hold: one a line, LF or CR LF line ends, empty lines left
// out. `pieces`, when given, counts the pieces between line ends, the empty one after the last
// line end included.
QSet<QString> parseSiblings(const QByteArray &contents, qsizetype *pieces = nullptr);

// How far the walk back came.
struct WalkBack {
    QString reached;      // the directory to show: the whole path, or the deepest level reached
    bool complete = true; // the whole path (after following a rename) exists
    QString failedPrefix; // when not complete: the first path that did not exist
    QString followedFrom; // when a renamed directory was followed (the last one, should the
    QString followedTo;   // walk follow more than once): its old and its new path
    bool followed() const { return !followedFrom.isEmpty(); }
};

// Walks from the root down to `lastDirectory` (an absolute path; a relative one is taken from
// the root), one level at a time. Where a level is missing, the subdirectories of the deepest
// level reached that DIR.ZOV does not name are written into "DIR2.ZOV"; exactly one of them is
// taken for the missing directory, renamed while ZOV was inactive, and the walk goes on in it.
// Else the walk stops at the deepest level with an information box naming the missing path.
// Without DIR.ZOV no directory is ever followed. DIR.ZOV and DIR2.ZOV are gone afterwards and
// the directory progress bar is back at 0.
WalkBack walkBack(const QString &lastDirectory, const QString &workDir, Interaction &ui,
                  Progress &progress);

// The text of the information box when the walk stops at `failedPrefix`.
QString walkBackFailedMessage(const QString &failedPrefix);

// The window's side of the focus cycle. Losing the focus deactivates, regaining it activates;
// neither does anything while an operation is busy, so that a focus change in the middle of one
// is left for later, nor during the walk back itself (its message box takes the focus).
class FocusCycle {
public:
    FocusCycle(QString workDir, std::function<bool()> isBusy);

    bool isInactive() const { return m_state == State::Inactive; }

    // Writes DIR.ZOV for `shownDirectory` and turns inactive; the caller then moves away from
    // the collection. Returns false, and changes nothing, while busy or not active.
    bool deactivate(const QString &shownDirectory);
    // Walks back to `lastDirectory` and turns active. Nothing while busy or not inactive.
    std::optional<WalkBack> activate(const QString &lastDirectory, Interaction &ui,
                                     Progress &progress);

private:
    enum class State { Active, Inactive, WalkingBack };
    bool busy() const { return m_isBusy && m_isBusy(); }

    QString m_workDir;
    std::function<bool()> m_isBusy;
    State m_state = State::Active;
};

} // namespace zov
