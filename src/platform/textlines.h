#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QSaveFile;

namespace zov {

// The text files ZOV keeps (ZOV.INI, the .zov work files): UTF-8, one entry a line, written
// with LF and read with LF or CR LF. A line end after the last line makes no empty line.

// The lines of the file, or nullopt when it cannot be read (`error` then says why).
[[nodiscard]] std::optional<QStringList> readTextLines(const QString &path,
                                                       QString *error = nullptr);

// Writes the file whole, through a temporary file renamed into place, so that a crash never
// leaves half of it; creates its directory when missing.
[[nodiscard]] bool writeTextLines(const QString &path, const QStringList &lines,
                                  QString *error = nullptr);

// The same file written a line at a time, for lists too long to hold whole: the lines go to
// the temporary file as they come, and commit() puts it in place (nothing is in place before).
class TextLinesWriter {
public:
    explicit TextLinesWriter(const QString &path);
    ~TextLinesWriter();
    TextLinesWriter(const TextLinesWriter &) = delete;
    TextLinesWriter &operator=(const TextLinesWriter &) = delete;

    [[nodiscard]] bool open(QString *error = nullptr);
    void append(const QString &line);
    [[nodiscard]] bool commit(QString *error = nullptr);

private:
    bool flush();
    bool fail(QString *error);

    QString m_path;
    QSaveFile *m_file = nullptr;
    QByteArray m_pending;
    bool m_failed = false;
};

} // namespace zov
