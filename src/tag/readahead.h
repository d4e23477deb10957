#pragma once

#include "platform/interaction.h"
#include "tag/tagreader.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <vector>

namespace zov {

// Reads the tags of a list of files ahead of their use, a batch at a time on a few threads:
// a read mostly waits on the file system, and a large collection is read several files at a
// time. The caller takes the tags in list order; each read's messages are shown then, in
// that order, as if the file had been read at that moment. Reading never changes a file's
// contents, so reading ahead is safe while earlier files of the list are renamed.
class TagReadAhead {
public:
    // `prepare`, when given, runs on the reading thread right after each read (for work per
    // file that needs no other state).
    using Prepare = std::function<void(qsizetype index, const TagInfo &tag)>;
    TagReadAhead(const QStringList &paths, const TagReadOptions &options, Prepare prepare = {});

    // The tag of paths[index]; indexes must come in increasing order.
    TagInfo take(qsizetype index, Interaction &interaction);

    // A box a read showed, kept to be shown when its file is taken.
    struct Box {
        BoxKind kind;
        QString text;
        QList<Button> buttons;
    };

private:
    struct Read {
        TagInfo tag;
        QList<Box> boxes;
    };
    void readBatch(qsizetype begin);

    const QStringList &m_paths;
    TagReadOptions m_options;
    Prepare m_prepare;
    std::vector<Read> m_batch;
    qsizetype m_begin = 0;
    qsizetype m_end = 0;
};

} // namespace zov
