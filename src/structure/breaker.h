#pragma once

#include "platform/interaction.h"
#include "platform/progress.h"
#include "structure/builder.h"
#include "structure/structurereport.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace zov {

class JournalWriter;

enum class BreakMode {
    Safe,       // only directories that hold nothing but MP3 files with an artist or album
    All,        // every directory that holds an MP3 file: all its files
    Reorganize, // as Safe, but other files go along as attachments
};

// The break: moves the files of the subdirectories of a directory up into it and removes the
// directories that became empty. Hidden directories are not searched, links not followed.
class StructureBreaker {
public:
    StructureBreaker(QString directory, BreakMode mode);

    struct FileMove {
        QString from;    // in a subdirectory
        QString to;      // in the directory (" (n)" when the name was taken)
        QByteArray tail; // an attachment: the tail it gets
        qint64 size = 0; // its size without it
        TagInfo tag;     // an MP3 file: its tag; an attachment: the tag the tail reads as
        bool mp3 = true;
    };
    struct Plan {
        QStringList directories;    // the tree level by level, the directory first
        QStringList present;        // the MP3 files already in the directory
        QList<TagInfo> presentTags; // their tags (read for a reorganization only)
        QList<FileMove> moves;      // in order: per directory, its MP3 files, then its others
        bool heldBack = false;      // a directory holding MP3 files is not emptied
        // Files whose path or target the journal cannot hold (fitsJournalLine): they stay,
        // their `to` empty.
        QList<StructureReport::Failure> refused;
        // The files and directories of the tree whose names are not UTF-8, as raw paths: no
        // move reaches them, and they are named instead.
        QList<QByteArray> undecodable;
    };
    // Walks the tree and reads the tags; changes nothing.
    Plan plan(Interaction &interaction, Progress &progress) const;
    // The tree has subdirectories (the safe-mode question is asked only then).
    static bool hasSubdirectories(const QString &directory);

    // Appends the attachments' tails, moves the files (each pair journaled before its move),
    // then removes the directories that are empty, deepest first. `plan.moves[i].to` becomes
    // the name the file got (empty: it stays). The refused files are reported as failed. False
    // when a file error ended the break early.
    bool apply(Plan &plan, JournalWriter &journal, Interaction &interaction, Progress &progress,
               StructureReport &report) const;

    // What a build after the break starts from: the files already there, then the moved ones.
    static QList<BuildItem> buildItems(const Plan &plan);

    static QString notAllMovedMessage();

private:
    QStringList walk() const;
    void planDirectory(const QStringList &mp3, const QStringList &others,
                       const QList<TagInfo> &tags, Plan &plan) const;
    // `pair`: the pair journaled for it with its chunk (-1: none). The directories whose
    // entries it changed go to `touched`.
    bool moveOne(FileMove &m, qsizetype pair, JournalWriter &journal, Interaction &interaction,
                 StructureReport &report, QSet<QString> *touched) const;

    QString m_dir; // with a trailing "/"
    BreakMode m_mode;
};

} // namespace zov
