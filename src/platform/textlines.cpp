#include "platform/textlines.h"

#include "platform/fileops.h"
#include "platform/systemerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zov {

std::optional<QStringList> readTextLines(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = translatedSystemReason(file.errorString()) + QStringLiteral(": ") + path;
        }
        return std::nullopt;
    }
    const QByteArray all = file.readAll();
    QStringList lines;
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = all.indexOf('\n', start);
        if (end < 0) {
            end = all.size();
        }
        const qsizetype stop = end > start && all[end - 1] == '\r' ? end - 1 : end;
        lines.append(QString::fromUtf8(all.constData() + start, stop - start));
        start = end + 1;
    }
    return lines;
}

bool writeTextLines(const QString &path, const QStringList &lines, QString *error)
{
    TextLinesWriter writer(path);
    if (!writer.open(error)) {
        return false;
    }
    for (const QString &line : lines) {
        writer.append(line);
    }
    return writer.commit(error);
}

namespace {
constexpr qsizetype kWriteChunk = qsizetype(1) << 16;
} // namespace

TextLinesWriter::TextLinesWriter(const QString &path) : m_path(path) {}

TextLinesWriter::~TextLinesWriter()
{
    delete m_file; // not committed: the temporary file goes, nothing is put in place
}

bool TextLinesWriter::open(QString *error)
{
    if (const int e = injectedFault(FileStep::Write, m_path); e != 0) {
        m_failed = true;
        if (error) {
            *error = fileErrorText(e, m_path);
        }
        return false;
    }
    QDir().mkpath(QFileInfo(m_path).absolutePath()); // a failure shows in the open below
    m_file = new QSaveFile(m_path);
    if (!m_file->open(QIODevice::WriteOnly)) {
        return fail(error);
    }
    return true;
}

void TextLinesWriter::append(const QString &line)
{
    m_pending += line.toUtf8();
    m_pending += '\n';
    if (m_pending.size() >= kWriteChunk) {
        flush();
    }
}

bool TextLinesWriter::flush()
{
    if (m_failed || !m_file) {
        m_failed = true;
        m_pending.clear();
        return false;
    }
    if (m_file->write(m_pending) != m_pending.size()) {
        m_failed = true;
    }
    m_pending.clear();
    return !m_failed;
}

bool TextLinesWriter::commit(QString *error)
{
    if (flush() && m_file->commit()) {
        return true;
    }
    return fail(error);
}

bool TextLinesWriter::fail(QString *error)
{
    m_failed = true;
    if (error && m_file) {
        *error = translatedSystemReason(m_file->errorString()) + QStringLiteral(": ") + m_path;
    }
    return false;
}

} // namespace zov
