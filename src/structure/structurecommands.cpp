#include "structure/structurecommands.h"

#include "platform/bytenames.h"
#include "platform/fileops.h"
#include "rename/journal.h"
#include "rename/workfiles.h"
#include "structure/builder.h"

#include <QCoreApplication>
#include <QDir>

#include <cerrno>

namespace zov {
namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(StructureCommands)
};

void mergeInto(StructureReport &report, const StructureReport &later)
{
    report.moves.clear();
    report.stays = later.stays;
    for (const StructureReport::Move &m : later.moves) {
        if (m.from == m.to) {
            report.stays.append(m.to); // broken up and built again where it was
        } else {
            report.moves.append(m);
        }
    }
    report.skipped = later.skipped;
    report.cdr = later.cdr;
    report.overflow = later.overflow;
    report.failed += later.failed;
    report.cancelled = report.cancelled || later.cancelled;
    report.ended = report.ended || later.ended;
}

} // namespace

StructureCommands::StructureCommands(StructureCommandInputs inputs, RenameSession &session,
                                     Interaction &interaction, Progress &progress, Host &host,
                                     Player &player)
    : m_in(std::move(inputs)), m_session(session), m_ui(interaction), m_progress(progress),
      m_host(host), m_player(player)
{
    m_in.directory = withSlash(QDir::cleanPath(m_in.directory));
}

QString StructureCommands::playerStoppedMessage()
{
    return Texts::tr("WinAmp was stopped because of breaking directory-structure!\n\nPlease "
                     "reselect songs.");
}

QString StructureCommands::safeBreakQuestion()
{
    return Texts::tr(
        "Only directories containing MP3-files will be deleted with the\nsecurity-level "
        "and their contents will be moved!\n\nBreak directory-structure with "
        "security-option?");
}

QString StructureCommands::breakAllQuestion()
{
    return Texts::tr("ALL files from subdirectories containing MP3-files\nwill be moved to "
                     "selected directory!!!\n\nReally proceed?");
}

QString StructureCommands::reorganizeQuestion()
{
    return Texts::tr("With reorganization of directory-structure old directories may get "
                     "lost!\n\nContinue reorganization?");
}

QString StructureCommands::notMovedMessage(const QList<StructureReport::Failure> &failed)
{
    QStringList lines;
    for (const StructureReport::Failure &f : failed) {
        lines << f.path + QStringLiteral(" (") + f.error + QLatin1Char(')');
    }
    return Texts::tr("These files could not be moved and stay where they are:\n\n") +
           lines.join(QLatin1Char('\n'));
}

bool StructureCommands::lock(std::optional<BatchLock> &held, StructureReport &report)
{
    if (!m_in.apply) {
        return true; // a plan changes nothing
    }
    held.emplace(m_in.workDir, m_in.waitForBatch ? FileLock::Wait::Yes : FileLock::Wait::No);
    if (held->held()) {
        return true;
    }
    m_ui.inform(BoxKind::Error, held->refusal());
    report.busy = true;
    return false;
}

void StructureCommands::begin(const QString &status, bool onlyGoButton)
{
    m_host.lockCommands(onlyGoButton);
    m_progress.setStatus(status);
    if (m_in.apply && m_player.playState() == 1) {
        m_player.stop();
        m_player.clearPlaylist();
        m_ui.inform(BoxKind::Information, playerStoppedMessage());
    }
}

void StructureCommands::finish(StructureReport &report)
{
    report.applied = m_in.apply && !report.cancelled && !report.busy;
    m_progress.setFiles(0, 0);
    if (report.applied && !report.failed.isEmpty()) {
        m_ui.inform(BoxKind::Warning, notMovedMessage(report.failed));
    }
    if (report.applied && report.directoriesKept) {
        m_ui.inform(BoxKind::Error, StructureBreaker::notAllMovedMessage());
    }
    m_progress.setStatus(QString());
    if (m_in.apply) {
        m_host.refreshLists();
    }
    if (!m_in.keepLocked) {
        m_host.unlockCommands();
    }
}

bool StructureCommands::confirmOverflow(bool overflow, StructureReport &report)
{
    if (!overflow || !m_in.apply) {
        return true;
    }
    if (m_ui.ask(BoxKind::Error, StructureBuilder::overflowQuestion(),
                 {Button::Yes, Button::Cancel}) == Button::Yes) {
        return true;
    }
    report.cancelled = true;
    return false;
}

std::optional<BreakMode> StructureCommands::chooseBreakMode()
{
    if (m_in.breakMode) {
        return m_in.breakMode;
    }
    const Button first = m_ui.ask(BoxKind::Warning, safeBreakQuestion(),
                                  {Button::Yes, Button::Cancel, Button::Ignore});
    if (first == Button::Yes) {
        return BreakMode::Safe;
    }
    if (first == Button::Ignore &&
        m_ui.ask(BoxKind::Warning, breakAllQuestion(), {Button::Yes, Button::No}) == Button::Yes) {
        return BreakMode::All;
    }
    return std::nullopt;
}

bool StructureCommands::startJournal(JournalWriter &journal, StructureReport &report)
{
    QString error;
    if (journal.create(&error)) {
        m_session.journalFromThisSession = true;
        m_session.undoDirectory = m_in.directory;
        return true;
    }
    m_ui.inform(BoxKind::Error, StructureBuilder::workFileErrorMessage(error));
    report.ended = true;
    return false;
}

void StructureCommands::endJournal(JournalWriter &journal, StructureReport &report)
{
    if (QString error; !journal.finish(&error)) {
        m_ui.inform(BoxKind::Error, StructureBuilder::workFileErrorMessage(error));
        report.ended = true;
    }
}

StructureReport StructureCommands::create()
{
    StructureReport report;
    std::optional<BatchLock> held;
    if (!lock(held, report)) {
        return report;
    }
    begin(Texts::tr("creating directory-structure"), false);
    QStringList paths;
    if (m_in.files.isEmpty()) {
        QList<QByteArray> undecodable;
        if (!listSortedPaths(m_in.directory, EntryKind::Mp3Files, &paths, &undecodable)) {
            report.failed.append({m_in.directory, fileErrorText(errno, m_in.directory)});
        }
        report.undecodable = rawPaths(m_in.directory, undecodable);
    } else {
        for (const QString &name : std::as_const(m_in.files)) {
            paths << (QDir::isAbsolutePath(name) ? name : m_in.directory + name);
        }
    }
    const StructureBuilder builder(m_in.directory, m_in.settings, m_in.replacements);
    const StructureBuilder::Plan plan =
        builder.plan(readBuildItems(paths, paths, !m_in.apply, m_ui, m_progress));
    if (!m_in.apply) {
        StructureBuilder::describe(plan, report);
    } else if (confirmOverflow(plan.overflow, report)) {
        const WorkFiles files(m_in.workDir);
        JournalWriter journal(files);
        if (startJournal(journal, report)) {
            (void)builder.apply(plan, journal, m_ui, m_progress, report);
            endJournal(journal, report);
        }
    } else {
        report.overflow = true;
    }
    finish(report);
    return report;
}

StructureReport StructureCommands::breakStructure()
{
    StructureReport report;
    std::optional<BatchLock> held;
    if (!lock(held, report)) {
        return report;
    }
    m_host.lockCommands(false);
    if (!StructureBreaker::hasSubdirectories(m_in.directory)) {
        finish(report); // nothing to break
        return report;
    }
    const std::optional<BreakMode> mode = chooseBreakMode();
    if (!mode) {
        report.cancelled = true;
        finish(report);
        return report;
    }
    begin(Texts::tr("analysing directory-structure"), false);
    const StructureBreaker breaker(m_in.directory, *mode);
    StructureBreaker::Plan plan = breaker.plan(m_ui, m_progress);
    report.undecodable = plan.undecodable;
    if (!m_in.apply) {
        for (const StructureBreaker::FileMove &m : std::as_const(plan.moves)) {
            if (!m.to.isEmpty()) {
                report.moves.append(
                    {m.from, m.to, StructureReport::MoveKind::Break, EntryState::Stays, false});
            }
        }
        report.failed += plan.refused;
        report.directoriesKept = plan.heldBack || !plan.refused.isEmpty();
    } else {
        const WorkFiles files(m_in.workDir);
        JournalWriter journal(files);
        if (startJournal(journal, report)) {
            m_progress.setStatus(Texts::tr("breaking directory-structure"));
            (void)breaker.apply(plan, journal, m_ui, m_progress, report);
            endJournal(journal, report);
        }
    }
    finish(report);
    return report;
}

StructureReport StructureCommands::reorganize()
{
    StructureReport report;
    std::optional<BatchLock> held;
    if (!lock(held, report)) {
        return report;
    }
    begin(Texts::tr("analysing directory-structure"), false);
    const StructureBreaker breaker(m_in.directory, BreakMode::Reorganize);
    const StructureBuilder builder(m_in.directory, m_in.settings, m_in.replacements);
    StructureBreaker::Plan broken = breaker.plan(m_ui, m_progress);
    report.undecodable = broken.undecodable;
    if (!m_in.apply) {
        StructureReport built;
        StructureBuilder::describe(builder.plan(StructureBreaker::buildItems(broken)), built);
        report.failed += broken.refused;
        mergeInto(report, built);
        report.directoriesKept = broken.heldBack || !broken.refused.isEmpty();
        finish(report);
        return report;
    }
    const WorkFiles files(m_in.workDir);
    JournalWriter journal(files);
    if (startJournal(journal, report) && breaker.apply(broken, journal, m_ui, m_progress, report)) {
        m_progress.setStatus(Texts::tr("creating directory-structure"));
        QStringList paths;
        QStringList origins;
        for (const BuildItem &item : StructureBreaker::buildItems(broken)) {
            paths << item.path;
            origins << item.origin;
        }
        const StructureBuilder::Plan plan =
            builder.plan(readBuildItems(paths, origins, false, m_ui, m_progress));
        StructureReport built;
        if (confirmOverflow(plan.overflow, report)) {
            (void)builder.apply(plan, journal, m_ui, m_progress, built);
        } else {
            // The break stands; nothing more moves.
            for (const StructureBreaker::FileMove &m : std::as_const(broken.moves)) {
                if (!m.to.isEmpty()) {
                    built.moves.append({m.from, m.to, StructureReport::MoveKind::Break,
                                        EntryState::Stays, !m.tail.isEmpty()});
                }
            }
            built.overflow = true;
        }
        mergeInto(report, built);
    }
    endJournal(journal, report);
    finish(report);
    return report;
}

} // namespace zov
