#include "rename/journal.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace zov {
namespace {

int openJournalFile(const QString &path, int flags, QString *error)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0644);
    if (fd < 0 && error) {
        *error = QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(": ") + path;
    }
    return fd;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += n;
    }
    return true;
}

} // namespace

JournalWriter::JournalWriter(const WorkFiles &files) : m_files(files) {}

JournalWriter::~JournalWriter()
{
    finish();
}

bool JournalWriter::create(QString *error)
{
    finish();
    QDir().mkpath(m_files.directory());
    m_old = openJournalFile(m_files.path(workfile::kUndoOld), O_TRUNC, error);
    m_new = m_old < 0 ? -1 : openJournalFile(m_files.path(workfile::kUndoNew), O_TRUNC, error);
    m_oldSize = m_newSize = 0;
    return m_old >= 0 && m_new >= 0;
}

bool JournalWriter::openForAppending(QString *error)
{
    finish();
    m_old = openJournalFile(m_files.path(workfile::kUndoOld), 0, error);
    m_new = m_old < 0 ? -1 : openJournalFile(m_files.path(workfile::kUndoNew), 0, error);
    if (m_old < 0 || m_new < 0) {
        return false;
    }
    m_oldSize = ::lseek(m_old, 0, SEEK_END);
    m_newSize = ::lseek(m_new, 0, SEEK_END);
    return true;
}

bool JournalWriter::append(const QString &oldPath, const QString &newPath, QString *error)
{
    const QByteArray oldLine = oldPath.toUtf8() + '\n';
    const QByteArray newLine = newPath.toUtf8() + '\n';
    m_oldBefore = m_oldSize;
    m_newBefore = m_newSize;
    if (!writeAll(m_old, oldLine) || !writeAll(m_new, newLine)) {
        if (error) {
            *error = QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(": ") +
                     m_files.path(workfile::kUndoOld);
        }
        takeBackLast();
        return false;
    }
    m_oldSize += oldLine.size();
    m_newSize += newLine.size();
    return true;
}

void JournalWriter::takeBackLast()
{
    if (m_old < 0) {
        return;
    }
    // The new-path line goes first, so that the files never differ by more than one line.
    if (::ftruncate(m_new, m_newBefore) == 0) {
        m_newSize = m_newBefore;
    }
    if (::ftruncate(m_old, m_oldBefore) == 0) {
        m_oldSize = m_oldBefore;
    }
    ::lseek(m_new, 0, SEEK_END);
    ::lseek(m_old, 0, SEEK_END);
}

void JournalWriter::finish()
{
    for (int *fd : {&m_old, &m_new}) {
        if (*fd >= 0) {
            ::fsync(*fd);
            ::close(*fd);
            *fd = -1;
        }
    }
}

Journal readJournal(const WorkFiles &files)
{
    Journal journal;
    bool oldExists = false;
    bool newExists = false;
    const QStringList oldLines = files.read(workfile::kUndoOld, &oldExists);
    const QStringList newLines = files.read(workfile::kUndoNew, &newExists);
    if (!oldExists || !newExists) {
        return journal;
    }
    const qsizetype difference = oldLines.size() - newLines.size();
    if (difference == 0) {
        journal.state = Journal::State::Complete;
    } else if (difference == 1 || difference == -1) {
        journal.state = Journal::State::CutShort;
    } else {
        journal.state = Journal::State::Damaged;
        return journal;
    }
    const qsizetype n = std::min(oldLines.size(), newLines.size());
    journal.pairs.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        journal.pairs.append({oldLines[i], newLines[i]});
    }
    return journal;
}

} // namespace zov
