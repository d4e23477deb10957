#pragma once

#include <QByteArray>
#include <QString>

namespace zov {

// A file opened for reading and writing, for replacing its end in place: the bytes before the
// place are never touched. Every call returns 0 or the errno of the failing step; the fault
// seam (fileops.h) is asked before each step (Open, Write, Truncate, Sync).
class WritableFile {
public:
    enum class Mode {
        Existing, // the file must exist
        Create,   // created when missing, emptied when there
    };
    explicit WritableFile(const QString &path, Mode mode = Mode::Existing);
    ~WritableFile(); // closes without a check: call close() to learn its result
    WritableFile(const WritableFile &) = delete;
    WritableFile &operator=(const WritableFile &) = delete;

    // 0 when the file is open and regular, else why not (EISDIR for a directory).
    int openError() const { return m_error; }
    qint64 size() const { return m_size; } // at the open, and as changed through this object

    // The `length` bytes at `offset`; EIO when the file holds fewer.
    [[nodiscard]] int readAt(qint64 offset, qint64 length, QByteArray *bytes) const;
    [[nodiscard]] int writeAt(qint64 offset, const QByteArray &bytes);
    [[nodiscard]] int truncate(qint64 size);
    // Writes `tail` at `offset` and cuts the file right after it: the new end of the file.
    [[nodiscard]] int replaceEnd(qint64 offset, const QByteArray &tail);
    [[nodiscard]] int sync();
    [[nodiscard]] int close();

private:
    QString m_path;
    int m_fd = -1;
    int m_error = 0;
    qint64 m_size = -1;
};

} // namespace zov
