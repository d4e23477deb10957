#include "app/sendto.h"

#include "platform/drives.h"
#include "platform/fileops.h"
#include "platform/interaction.h"
#include "platform/progress.h"
#include "platform/textlines.h"
#include "platform/workfilenames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <utility>

namespace zov {
namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(SendTo)
};

// A file, or a link, is there under that name.
bool targetExists(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

bool writeSendToList(const QString &workDir, const QStringList &paths, QString *error)
{
    for (const QString &path : paths) {
        if (path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r'))) {
            *error = Texts::tr("The name holds a line break, which the send-to list cannot "
                               "hold:\n\n") +
                     path;
            return false;
        }
    }
    return writeTextLines(workFilePath(workDir, workfile::kSendTo), paths, error);
}

std::optional<SendToList> readSendToList(const QString &workDir, QString *error)
{
    const std::optional<QStringList> lines =
        readTextLines(workFilePath(workDir, workfile::kSendTo), error);
    if (!lines) {
        return std::nullopt;
    }
    SendToList list;
    for (const QString &line : *lines) {
        if (line.isEmpty()) {
            continue;
        }
        list.sourceDirectory = directoryOf(line);
        const QFileInfo info(line);
        if (info.isFile()) {
            list.paths.append(line);
            list.totalSize += info.size();
        }
    }
    return list;
}

SendToVolumes SendToVolumes::system()
{
    return {freeBytesOf, onSameFileSystem};
}

SendToRun::SendToRun(SendToList list, SendToOperation operation, QString destination,
                     Interaction &interaction, Progress &progress, SendToVolumes volumes)
    : m_list(std::move(list)), m_operation(operation), m_destination(std::move(destination)),
      m_interaction(interaction), m_progress(progress), m_volumes(std::move(volumes))
{
}

bool SendToRun::destinationUsable()
{
    // A relative path would name a place below the program's working directory, which the
    // user does not see: it counts as a wrong entry.
    if (m_destination.size() <= 1 || QDir::isRelativePath(m_destination)) {
        return false;
    }
    const QString dir = QDir::cleanPath(m_destination);
    if (!QFileInfo(dir).isDir() && !QDir().mkpath(dir)) {
        return false;
    }
    const QFileInfo made(dir);
    if (!made.isDir() || !made.isExecutable()) {
        return false;
    }
    m_destination = withSlash(dir);
    return true;
}

bool SendToRun::enoughSpace() const
{
    if (m_operation == SendToOperation::Move &&
        m_volumes.sameFileSystem(m_list.sourceDirectory, m_destination)) {
        return true; // renames: no byte is written
    }
    return m_volumes.freeBytes(m_destination) > m_list.totalSize;
}

SendToOutcome SendToRun::plan()
{
    if (m_operation == SendToOperation::Delete) {
        const Button answer = m_interaction.ask(BoxKind::Warning, Texts::tr("Really delete files?"),
                                                {Button::Ok, Button::Cancel});
        return answer == Button::Ok ? SendToOutcome::Done : SendToOutcome::Cancelled;
    }
    if (!destinationUsable()) {
        m_interaction.inform(BoxKind::Error, Texts::tr("Error in destination directory.\n\n"
                                                       "Please re-enter directory."));
        return SendToOutcome::DestinationError;
    }
    m_progress.setFiles(m_list.count(), 0);
    if (!enoughSpace()) {
        m_interaction.inform(BoxKind::Error,
                             Texts::tr("Not enough diskspace on destination drive!"));
        return SendToOutcome::NotEnoughSpace;
    }
    return SendToOutcome::Done;
}

SendToResult SendToRun::run()
{
    SendToResult result;
    result.outcome = plan();
    if (result.outcome != SendToOutcome::Done) {
        return result;
    }
    m_progress.setFiles(m_list.count(), 0);
    int position = 0;
    for (const QString &source : std::as_const(m_list.paths)) {
        const QString target = m_destination + fileNameOf(source);
        switch (m_operation) {
        case SendToOperation::Copy:
            copy(source, target, result);
            break;
        case SendToOperation::Move:
            move(source, target, result);
            break;
        case SendToOperation::Delete:
            remove(source, result);
            break;
        }
        m_progress.setFiles(m_list.count(), ++position);
        m_progress.processPendingEvents();
    }
    reportFailures();
    return result;
}

void SendToRun::copy(const QString &source, const QString &target, SendToResult &result)
{
    CopyMode mode = CopyMode::NoReplace;
    if (targetExists(target)) {
        if (m_overwrite == Overwrite::Ask) {
            const Button answer =
                m_interaction.ask(BoxKind::Error, Texts::tr("File exists!\n\nOverwrite?"),
                                  {Button::No, Button::Ok, Button::All});
            if (answer == Button::All) {
                m_overwrite = Overwrite::Always;
            } else if (answer != Button::Ok) {
                m_overwrite = Overwrite::Never;
            }
        }
        if (m_overwrite == Overwrite::Never) {
            result.skipped.append(source);
            return;
        }
        mode = CopyMode::Replace;
    }
    const RenameOutcome outcome = copyFile(source, target, mode);
    if (outcome.ok()) {
        result.done.append(source);
    } else {
        failed(source, outcome.error, result);
    }
}

void SendToRun::move(const QString &source, const QString &target, SendToResult &result)
{
    if (!m_toldOfExistingTargets && targetExists(target)) {
        m_toldOfExistingTargets = true;
        m_interaction.inform(BoxKind::Information,
                             Texts::tr("One or more files exist in destination directory!\n\n"
                                       "Some files won´t be moved!"));
    }
    const RenameOutcome outcome = renameNoReplace(source, target);
    if (outcome.ok()) {
        result.done.append(source);
    } else {
        failed(source, outcome.error, result);
    }
}

void SendToRun::remove(const QString &source, SendToResult &result)
{
    if (!targetExists(source)) {
        return; // gone since the list was read: nothing is left to delete
    }
    if (const int e = deleteFile(source); e != 0) {
        failed(source, e, result);
    } else {
        result.done.append(source);
    }
}

void SendToRun::failed(const QString &source, int error, SendToResult &result)
{
    result.failed.append(source);
    m_failureLines.append(fileErrorText(error, source));
}

void SendToRun::reportFailures() const
{
    if (m_failureLines.isEmpty()) {
        return;
    }
    QString heading;
    switch (m_operation) {
    case SendToOperation::Copy:
        heading = Texts::tr("These files could not be copied:\n\n");
        break;
    case SendToOperation::Move:
        heading = Texts::tr("These files could not be moved:\n\n");
        break;
    case SendToOperation::Delete:
        heading = Texts::tr("These files could not be deleted:\n\n");
        break;
    }
    m_interaction.inform(BoxKind::Error, heading + m_failureLines.join(QLatin1Char('\n')));
}

} // namespace zov
