#include "tag/readahead.h"

#include <QList>

#include "platform/parallel.h"

#include <algorithm>

namespace zov {
namespace {

constexpr qsizetype kBatch = 2048;

// Keeps the boxes of one read to be shown later; the reader only shows boxes with an OK
// button.
class RecordingInteraction final : public Interaction {
public:
    Button ask(BoxKind kind, const QString &text, const QList<Button> &buttons) override
    {
        boxes.append({kind, text, buttons});
        return buttons.first();
    }
    QList<TagReadAhead::Box> boxes;
};

} // namespace

TagReadAhead::TagReadAhead(const QStringList &paths, const TagReadOptions &options, Prepare prepare)
    : m_paths(paths), m_options(options), m_prepare(std::move(prepare))
{
}

void TagReadAhead::readBatch(qsizetype begin)
{
    const qsizetype end = std::min(m_paths.size(), begin + kBatch);
    m_batch.assign(std::size_t(end - begin), {});
    forEachInParallel(begin, end, [&](qsizetype i) {
        Read &r = m_batch[std::size_t(i - begin)];
        RecordingInteraction recorder;
        r.tag = get_id3tag(m_paths[i], recorder, m_options);
        r.boxes = std::move(recorder.boxes);
        if (m_prepare) {
            m_prepare(i, r.tag);
        }
    });
    m_begin = begin;
    m_end = end;
}

TagInfo TagReadAhead::take(qsizetype index, Interaction &interaction)
{
    if (index < m_begin || index >= m_end) {
        readBatch(index);
    }
    Read &r = m_batch[std::size_t(index - m_begin)];
    for (const auto &box : r.boxes) {
        interaction.ask(box.kind, box.text, box.buttons);
    }
    return std::move(r.tag);
}

} // namespace zov
