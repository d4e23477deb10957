#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace zov {

class Interaction;
class Progress;

// sendto.zov in WorkDir: the files the send-to dialog works on, one full path a line, in the
// order of the file list.
[[nodiscard]] bool writeSendToList(const QString &workDir, const QStringList &paths,
                                   QString *error);

// What the dialog works on: the listed files that exist.
struct SendToList {
    QStringList paths;       // full paths, in list order
    qint64 totalSize = 0;    // of those files, in bytes
    QString sourceDirectory; // the directory of the file list's last line, with its "/"
    int count() const { return static_cast<int>(paths.size()); }
};
// Reads sendto.zov; nullopt when it cannot be read (`error` then says why). Lines that name
// no existing file are left out; the source directory is taken from the last line all the
// same.
[[nodiscard]] std::optional<SendToList> readSendToList(const QString &workDir, QString *error);

enum class SendToOperation { Copy, Move, Delete };

// What the checks ask of the file systems; the tests put in their own free space.
struct SendToVolumes {
    // The bytes the user may still write on the file system that holds `directory`; -1 when
    // it cannot be told.
    std::function<qint64(const QString &directory)> freeBytes;
    // Both directories are on one file system (a move between them is a rename).
    std::function<bool(const QString &a, const QString &b)> sameFileSystem;
    static SendToVolumes system();
};

enum class SendToOutcome {
    Done,             // the files were gone through (some may have failed: see `failed`)
    Cancelled,        // the delete was not confirmed
    DestinationError, // the destination is no directory that can be made and entered
    NotEnoughSpace,   // the destination's file system has too little room
};

struct SendToResult {
    SendToOutcome outcome = SendToOutcome::Done;
    QStringList done;    // the files copied, moved or deleted (their old paths)
    QStringList skipped; // copies whose existing targets were kept (the answer "No")
    QStringList failed;  // the files that could not be copied, moved or deleted
};

// One "&OK" of the send-to dialog: the checks first (destination, free space, the delete's
// question), then the files one by one. Copies and moves never replace a file the user did not
// agree to replace, and never leave part of a file under a target's name; every file that
// could not be copied, moved or deleted is named in one message at the end.
class SendToRun {
public:
    SendToRun(SendToList list, SendToOperation operation, QString destination,
              Interaction &interaction, Progress &progress,
              SendToVolumes volumes = SendToVolumes::system());

    SendToResult run();

private:
    enum class Overwrite { Ask, Always, Never };
    // The checks before any file is touched; the destination then ends with "/".
    SendToOutcome plan();
    bool destinationUsable();
    bool enoughSpace() const;
    void copy(const QString &source, const QString &target, SendToResult &result);
    void move(const QString &source, const QString &target, SendToResult &result);
    void remove(const QString &source, SendToResult &result);
    void failed(const QString &source, int error, SendToResult &result);
    void reportFailures() const;

    SendToList m_list;
    SendToOperation m_operation;
    QString m_destination;
    Interaction &m_interaction;
    Progress &m_progress;
    SendToVolumes m_volumes;
    Overwrite m_overwrite = Overwrite::Ask;
    bool m_toldOfExistingTargets = false;
    QStringList m_failureLines;
};

} // namespace zov
