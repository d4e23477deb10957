#pragma once

#include "platform/interaction.h"
#include "tag/tagreader.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zov {

// Reads the tails of a list of files ahead of their use, many at a time: every batch that
// reads tags goes through it. A read mostly waits on the file system (a cold disk, a network
// share), so it is bound by the number of reads in flight, not by the processor: a fixed
// number of reading threads, whatever the number of cores, each taking the next file of the
// list. The caller takes the results in list order; each read's messages are shown then, in
// that order, as if the file had been read at that moment. At most a window of files is read
// ahead of the caller, so the memory held does not grow with the list. Reading never changes
// a file's contents, so reading ahead is safe while earlier files of the list are renamed.
class TagReadAhead {
public:
    // The reading threads of a large batch. Their number does not follow the cores, as the
    // work mostly waits: from the page cache a few readers keep up with the caller (each with
    // a table of open files of its own; more only slow the caller and each other, 8 measured
    // faster than 4 or 16); once the reads wait on a disk or a network share, there are as
    // many as keep it busy.
    static constexpr int kFirstReaders = 8;
    static constexpr int kMostReaders = 64;
    // The most files read and not yet taken.
    static constexpr qsizetype kWindow = 512;

    // A list still being made: the files a listing finds are read in the order found while
    // it goes on (from the page cache, listing a directory takes about as long as reading its
    // files). Those reads are kept until their turn: at most this many files, and no more
    // once what `prepare` made of them reaches kMostEarlyBytes.
    static constexpr qsizetype kMostEarly = 16384;
    static constexpr std::size_t kMostEarlyBytes = std::size_t(16) << 20;

    // `prepare`, when given, runs on the reading thread right after each read, for work per
    // file that needs no other state; what it puts into `prepared` comes with the tag. The
    // index is the file's place in the list; it is -1 for a file read before the list was
    // known.
    using Prepare = std::function<void(qsizetype index, const QString &path, const TagInfo &tag,
                                       std::string &prepared)>;
    // What of a tag is kept for the caller after `prepare`: all of it, or only its fileSize
    // when what `prepare` made is all the caller needs (its texts are then freed at once, on
    // the thread that made them).
    enum class Keep { Tag, Size };
    TagReadAhead(const QStringList &paths, const TagReadOptions &options, Prepare prepare = {},
                 Keep keep = Keep::Tag);
    // For a list still being made: each file found is given to found(), in the order found,
    // and the finished list to setList(), before the first take(). Only the size of each tag
    // is kept, as with Keep::Size.
    TagReadAhead(const TagReadOptions &options, Prepare prepare);
    // The next file found (from the listing's thread, the one that takes the results).
    void found(const QString &path);
    // The list in its order: foundOrder[i] is the place in the order found of paths[i], and
    // every path found is in it; foundOrder must outlive the read-ahead.
    void setList(const QStringList &paths, const std::vector<qsizetype> &foundOrder);
    // Waits for the reads under way (it starts no other).
    ~TagReadAhead();
    TagReadAhead(const TagReadAhead &) = delete;
    TagReadAhead &operator=(const TagReadAhead &) = delete;

    // The tag of paths[index]; indexes must come in increasing order (a file skipped is read,
    // but its messages are not shown). The first call starts the reading.
    TagInfo take(qsizetype index, Interaction &interaction, std::string *prepared = nullptr);
    // The same without handing the tag over: `use` sees the tag and what `prepare` made of it
    // in place, and nothing of them is copied or freed on the caller's thread.
    using Use = std::function<void(const TagInfo &tag, std::string_view prepared)>;
    void take(qsizetype index, Interaction &interaction, const Use &use);

    // The most files that were read or being read and not yet taken at one time (for the
    // tests).
    qsizetype mostQueued() const;

    // A box a read showed, kept to be shown when its file is taken.
    struct Box {
        BoxKind kind;
        QString text;
        QList<Button> buttons;
    };

private:
    class Engine;
    std::unique_ptr<Engine> m_engine;
};

} // namespace zov
