#pragma once

#include "platform/interaction.h"
#include "platform/progress.h"
#include "structure/classification.h"
#include "structure/structurereport.h"
#include "structure/structuresettings.h"
#include "tag/taginfo.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace zov {

class JournalWriter;

// One file a build starts from, as its tag was read.
struct BuildItem {
    QString path;   // where it is now, in the current directory
    QString origin; // where it was before the command (a break may have moved it)
    bool movedByBreak = false;
    bool usable = false; // a tag with an artist or an album
    QString artist;      // LongArtist, LongAlbum and Comment as read
    QString album;
    QString comment;
    qint64 size = 0;  // FileSize as read, an attachment's tail included: what the groups and
                      // the CD-R totals count
    QByteArray tail;  // an attachment: the bytes a break appended to it
    QString realName; // an attachment: its own name
    bool attachment() const { return !tail.isEmpty(); }
    // The size without the tail: what an attachment is cut back to.
    qint64 contentSize() const { return size - tail.size(); }
};

// The item of a file read as `tag`, `breakerTail` the tail a break appended to it (empty for
// a file that is no attachment).
BuildItem buildItemFromTag(const QString &path, const QString &origin, const TagInfo &tag,
                           const QByteArray &breakerTail);

// Reads the files a build starts from (each with its path before the command), with the
// tag reader's messages. With `keepAttributes` nothing on disk changes (a plan).
QList<BuildItem> readBuildItems(const QStringList &paths, const QStringList &origins,
                                bool keepAttributes, Interaction &interaction, Progress &progress);

// A directory name built from a tag: the nine characters a file name may not hold replaced by
// `replacements` (entry i for character i), any left, and control characters, by "_"; a
// leading "." by "_"; cut to the 255 bytes a name may have; trailing spaces and dots removed,
// and a name left empty by that is "_". Empty stays empty.
QString directoryNameFromTag(const QString &text, const QString &replacements);

// The build, make_dstructure: sorts the tagged MP3 files of a directory into artist, album,
// sampler and Various directories, packed into CD-R directories on request.
class StructureBuilder {
public:
    StructureBuilder(QString directory, StructureSettings settings, QString replacements);

    struct Target {
        EntryState state = EntryState::Stays;
        QString path; // the full path the file gets; empty when it stays
    };
    struct Plan {
        QList<BuildItem> items;
        std::vector<qsizetype> itemOf; // the usable items, by entry number
        std::vector<Target> targets;   // per entry
        QList<StructureReport::Cdr> cdr;
        bool overflow = false; // packing on, and a group too large for a CD-R
        // Files whose path or target the journal cannot hold (fitsJournalLine): they stay.
        QList<StructureReport::Failure> refused;
    };
    // Classifies and packs the items and gives every entry its target. Changes nothing on
    // disk; equal artists, albums and comments of the items come to share one copy.
    Plan plan(QList<BuildItem> items) const;

    // The question asked when the packing overflowed, and the messages of a build that ends.
    static QString overflowQuestion();
    static QString directoryNotMadeMessage(const QString &directory);
    static QString workFileErrorMessage(const QString &error);

    // Moves the files of the plan, each pair journaled before its move; attachments get
    // their own names and lose the tail. Fills `report` (moves, stays, skipped, failures).
    // False when a file error ended the build early (it was told through `interaction`).
    bool apply(const Plan &plan, JournalWriter &journal, Interaction &interaction,
               Progress &progress, StructureReport &report) const;
    // The report of a plan that is not applied.
    static void describe(const Plan &plan, StructureReport &report);

private:
    // `pair`: the pair journaled for it with its chunk. The directories whose entries it
    // changed go to `touched`.
    bool moveItem(const BuildItem &item, const Target &t, qsizetype pair, JournalWriter &journal,
                  Interaction &interaction, StructureReport &report, QSet<QString> *touched) const;
    QString targetDirectory(const StructureEntry &entry, const QString &cdSubdir, EntryState state,
                            const QString &cdr) const;

    QString m_dir; // with a trailing "/"
    StructureSettings m_settings;
    QString m_replacements;
    QString m_various; // the Various directory's name
};

} // namespace zov
