#pragma once

// A program for the tests of starting programs: a shell script that records the directory it
// was started in and its arguments, one a line, into a file beside it.

#include "support/fixtures.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QThread>

#include <optional>

namespace zov::test {

struct RecordingProgram {
    QString path;   // the script
    QString record; // what it writes: its working directory, then each argument

    // Makes the script `name` in `directory`.
    static RecordingProgram make(const QString &directory, const QString &name)
    {
        RecordingProgram p{directory + "/" + name, directory + "/record.txt"};
        // Written under another name and renamed: the reader never sees half of it.
        writeFile(p.path, "#!/bin/sh\n"
                          "out='" +
                              p.record.toUtf8() +
                              "'\n"
                              "{ pwd -P; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } "
                              "> \"$out.part\"\n"
                              "mv \"$out.part\" \"$out\"\n");
        QFile::setPermissions(p.path, QFile::permissions(p.path) | QFileDevice::ExeOwner);
        return p;
    }

    // The record's lines once the program has written it (it runs detached: waited for, at
    // most `ms`, letting events run); nullopt when it never came.
    std::optional<QStringList> waitForRecord(int ms = 20000) const
    {
        QDeadlineTimer deadline(ms);
        while (!QFileInfo::exists(record) && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        if (!QFileInfo::exists(record)) {
            return std::nullopt;
        }
        QStringList lines = QString::fromUtf8(readFile(record)).split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty()) {
            lines.removeLast();
        }
        return lines;
    }
};

} // namespace zov::test
