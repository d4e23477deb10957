#pragma once

#include "structure/classification.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace zov {

// What a structure command did, or (a plan) would do. Paths are full paths; `from` is where a
// file was before the command, `to` where it is after it.
struct StructureReport {
    enum class MoveKind { Build, Break }; // Break: a file the breaker alone moved
    struct Move {
        QString from;
        QString to;
        MoveKind kind = MoveKind::Build;
        EntryState state = EntryState::Stays; // of a Build move
        bool attachment = false;
    };
    struct Cdr {
        int number = 0;
        QString name;
        qint64 total = 0;
    };
    struct Failure {
        QString path;
        QString error;
    };

    bool applied = false;
    QList<Move> moves;   // every file that ends at a new path, in the order of the run
    QStringList stays;   // state "z", and files already where their target is
    QStringList skipped; // MP3 files without a usable tag
    QList<Cdr> cdr;      // the CD-R directories that receive a file (packing on)
    bool overflow = false;
    QList<Failure> failed;
    bool cancelled = false;       // a question was answered so that nothing (more) was done
    bool directoriesKept = false; // the breaker could not remove every directory it emptied
    bool ended = false;           // a file error ended the command early
    bool busy = false;            // another batch held WorkDir: nothing was done
    QList<QByteArray> undecodable; // raw paths the listings left out (names not UTF-8)
};

} // namespace zov
