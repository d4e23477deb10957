#include "app/focuscycle.h"

#include "platform/fileops.h"
#include "platform/textlines.h"
#include "platform/workfilenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace zov {
namespace {

// The directory progress bar during the comparison: 10 further per step, round and round.
class Stepper {
public:
    static constexpr int kMaximum = 100;
    explicit Stepper(Progress &progress) : m_progress(progress) {}
    void step()
    {
        m_position = m_position >= kMaximum ? 0 : m_position + 10;
        m_progress.setDirectories(kMaximum, m_position);
    }
    void reset() { m_progress.setDirectories(kMaximum, 0); }

private:
    Progress &m_progress;
    int m_position = 0;
};

QString absoluteClean(const QString &path)
{
    QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    if (!clean.startsWith(QLatin1Char('/'))) {
        clean.prepend(QLatin1Char('/'));
    }
    return clean;
}

// A name with a line break cannot be one line of DIR.ZOV or DIR2.ZOV; it is neither listed nor
// ever taken for a renamed directory.
bool fitsOnALine(const QString &name)
{
    return !name.contains(QLatin1Char('\n')) && !name.contains(QLatin1Char('\r'));
}

// The subdirectories of `dir` (not links to directories), sorted; false when it cannot be read.
bool subdirectories(const QString &dir, QStringList *names, Stepper *stepper = nullptr)
{
    QList<DirEntry> entries;
    if (!listDirectory(dir, &entries)) {
        return false;
    }
    names->clear();
    for (const DirEntry &e : std::as_const(entries)) {
        if (stepper != nullptr) {
            stepper->step();
        }
        if (e.isDirectory && fitsOnALine(e.name)) {
            names->append(e.name);
        }
    }
    std::sort(names->begin(), names->end());
    return true;
}

// The names DIR.ZOV holds; nothing when there is no DIR.ZOV.
std::optional<QSet<QString>> readSiblings(const QString &workDir, Stepper &stepper)
{
    // Read here rather than through readTextLines: the progress bar steps once per piece of the
    // file between line ends, the empty piece after the last one included.
    QFile file(workFilePath(workDir, workfile::kSiblings));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    qsizetype pieces = 0;
    QSet<QString> names = parseSiblings(file.readAll(), &pieces);
    for (qsizetype i = 0; i < pieces; ++i) {
        stepper.step();
    }
    return names;
}

void removeFile(const QString &path)
{
    if (QFileInfo::exists(path)) {
        setAttributesNormal(path);
        QFile::remove(path);
    }
}

} // namespace

QSet<QString> parseSiblings(const QByteArray &contents, qsizetype *pieces)
{
    QSet<QString> names;
    const QList<QByteArray> lines = contents.split('\n');
    for (QByteArray line : lines) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        if (!line.isEmpty()) {
            names.insert(QString::fromUtf8(line));
        }
    }
    if (pieces != nullptr) {
        *pieces = lines.size();
    }
    return names;
}

bool writeSiblings(const QString &shownDirectory, const QString &workDir)
{
    const QString shown = absoluteClean(shownDirectory);
    const QString parent = shown == QLatin1String("/") ? shown : QFileInfo(shown).path();
    const QString path = workFilePath(workDir, workfile::kSiblings);
    QStringList names;
    if (!subdirectories(parent, &names)) {
        removeFile(path);
        return false;
    }
    if (!writeTextLines(path, names)) {
        removeFile(path); // no stale list of an earlier directory
        return false;
    }
    return true;
}

QString walkBackFailedMessage(const QString &failedPrefix)
{
    return QCoreApplication::translate("FocusCycle",
                                       "It isn´t possible to assign old directory structure!\n"
                                       "You´re now one level back.\n\n"
                                       "Following directory doesn´t exist anymore!\n\n") +
           failedPrefix;
}

WalkBack walkBack(const QString &lastDirectory, const QString &workDir, Interaction &ui,
                  Progress &progress)
{
    const QStringList components =
        absoluteClean(lastDirectory).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    Stepper stepper(progress);
    bool siblingsRead = false; // DIR.ZOV is read at the first missing level
    std::optional<QSet<QString>> siblings;
    WalkBack result;
    QString reached = QStringLiteral("/");
    for (qsizetype i = 0; i < components.size(); ++i) {
        const QString next = joinPath(reached, components[i]);
        if (QFileInfo(next).isDir()) {
            reached = next;
            continue;
        }
        // DIR.ZOV names the siblings of the directory shown, the children of its parent. So
        // when the shown directory itself is missing, the one subdirectory of the parent that
        // DIR.ZOV does not name is the shown directory under its new name. When a level above it
        // is missing, the comparison is against names of another level; it still follows a
        // single unknown subdirectory, and the walk then goes on below it.
        if (!siblingsRead) {
            siblings = readSiblings(workDir, stepper);
            siblingsRead = true;
        }
        QStringList unknown;
        QStringList candidates;
        subdirectories(reached, &candidates, &stepper);
        for (const QString &name : std::as_const(candidates)) {
            if (!siblings || !siblings->contains(name)) {
                unknown.append(name);
            }
        }
        if (QString e;
            !writeTextLines(workFilePath(workDir, workfile::kUnknownSiblings), unknown, &e)) {
            ui.inform(BoxKind::Error, e);
        }
        // Without DIR.ZOV every subdirectory is unknown: a single one proves no rename.
        if (siblings && unknown.size() == 1) {
            result.followedFrom = next;
            reached = joinPath(reached, unknown.first());
            result.followedTo = reached;
            continue;
        }
        result.complete = false;
        result.failedPrefix = next;
        ui.inform(BoxKind::Information, walkBackFailedMessage(next));
        break;
    }
    result.reached = reached;
    removeFile(workFilePath(workDir, workfile::kSiblings));
    removeFile(workFilePath(workDir, workfile::kUnknownSiblings));
    stepper.reset();
    return result;
}

FocusCycle::FocusCycle(QString workDir, std::function<bool()> isBusy)
    : m_workDir(std::move(workDir)), m_isBusy(std::move(isBusy))
{
}

bool FocusCycle::deactivate(const QString &shownDirectory)
{
    if (m_state != State::Active || busy()) {
        return false;
    }
    // Without DIR.ZOV the walk back still runs; it only follows no rename.
    writeSiblings(shownDirectory, m_workDir);
    m_state = State::Inactive;
    return true;
}

std::optional<WalkBack> FocusCycle::activate(const QString &lastDirectory, Interaction &ui,
                                             Progress &progress)
{
    if (m_state != State::Inactive || busy()) {
        return std::nullopt;
    }
    m_state = State::WalkingBack;
    WalkBack result = walkBack(lastDirectory, m_workDir, ui, progress);
    m_state = State::Active;
    return result;
}

} // namespace zov
