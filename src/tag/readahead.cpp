#include "tag/readahead.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace zov {
namespace {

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

// One result on its way to the caller.
struct Slot {
    TagInfo tag;
    QList<TagReadAhead::Box> boxes;
    std::string prepared;
    std::atomic<bool> ready{false};
};

// How many files past the one it takes a caller waits for when it has to wait.
constexpr qsizetype kCatchUp = 32;
// A reader judges its reads this many at a time: when the thread gave up the processor of its
// own accord (it waited on the disk or a network share) for half of them, more reads in
// flight would help. A read from the page cache never waits, and a thread that is only
// preempted (more readers than cores) does not count.
constexpr int kJudgedReads = 16;

// How often the calling thread has waited of its own accord so far.
long voluntarySwitches()
{
    struct rusage usage {};
    return ::getrusage(RUSAGE_THREAD, &usage) == 0 ? usage.ru_nvcsw : 0;
}

void raiseTo(std::atomic<qsizetype> &most, qsizetype value)
{
    qsizetype seen = most.load(std::memory_order_relaxed);
    while (value > seen && !most.compare_exchange_weak(seen, value, std::memory_order_relaxed)) {
    }
}

} // namespace

// The files are claimed in list order; file i goes into slot i % kWindow, which its reader
// takes only once file i - kWindow is taken. The caller sleeps only while the file it takes
// is not read yet; readers sleep while the window is full and are woken when half of it is
// free again, so that neither side wakes the other for every file.
class TagReadAhead::Engine {
public:
    Engine(const QStringList &paths, const TagReadOptions &options, Prepare prepare, Keep keep)
        : m_paths(paths), m_options(options), m_prepare(std::move(prepare)), m_keep(keep),
          m_slots(std::size_t(std::min(kWindow, std::max<qsizetype>(paths.size(), 1))))
    {
    }
    ~Engine();

    void read(qsizetype index, Slot &slot) const;
    void start();
    // The slot of `index` once its file is read (reading it here when there are no readers).
    Slot &await(qsizetype index);
    // The slot of `index` is free for the file a window further on.
    void release(qsizetype index);
    qsizetype mostQueued() const { return m_mostQueued.load(); }
    qsizetype taken() const { return m_taken.load(); }
    // The slot of `index`, its messages shown; the files before it that were not taken are
    // let go.
    Slot &advanceTo(qsizetype index, Interaction &interaction);

private:
    void readOn();
    void addReaders(qsizetype count);
    // The next file to read, -1 when there is none; `slept` is set when it waited for room.
    qsizetype claim(bool *slept);
    Slot &slotOf(qsizetype index)
    {
        return m_slots[std::size_t(index % qsizetype(m_slots.size()))];
    }

    const QStringList &m_paths;
    const TagReadOptions m_options;
    const Prepare m_prepare;
    const Keep m_keep;
    std::vector<Slot> m_slots;
    std::vector<std::thread> m_readers;
    bool m_started = false;

    // Each counter that changes with every file on a cache line of its own: the readers
    // claim files through m_next, the caller frees their slots through m_taken.
    alignas(64) std::atomic<qsizetype> m_next{0};  // the next file to claim
    alignas(64) std::atomic<qsizetype> m_taken{0}; // the files before it are taken
    alignas(64) std::atomic<qsizetype> m_mostQueued{0};
    std::atomic<qsizetype> m_awaited{-1}; // the file the caller sleeps on
    std::atomic<int> m_sleeping{0};       // readers waiting for room in the window
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_moreReaders{false}; // the reads wait on the disk
    std::mutex m_mutex;
    std::condition_variable m_readyChanged;
    std::condition_variable m_roomChanged;
};

TagReadAhead::Engine::~Engine()
{
    m_stop = true;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_roomChanged.notify_all();
    }
    for (std::thread &t : m_readers) {
        t.join();
    }
}

void TagReadAhead::Engine::read(qsizetype index, Slot &slot) const
{
    const QString &path = m_paths[index];
    if (m_options.presenceOnly) {
        const TagPresence presence = taginfo(path);
        slot.tag = TagInfo();
        slot.tag.tagPresent = presence.tagPresent;
        slot.tag.fileSize = presence.fileSize;
    } else {
        RecordingInteraction recorder;
        slot.tag = get_id3tag(path, recorder, m_options);
        slot.boxes = std::move(recorder.boxes);
    }
    if (m_prepare) {
        m_prepare(index, slot.tag, slot.prepared);
    }
    if (m_keep == Keep::Size) {
        const qint64 size = slot.tag.fileSize;
        slot.tag = TagInfo();
        slot.tag.fileSize = size;
    }
}

void TagReadAhead::Engine::start()
{
    m_started = true;
    // One file is read by the caller itself; a few files take a reader for every two.
    addReaders(kFirstReaders);
}

void TagReadAhead::Engine::addReaders(qsizetype count)
{
    const qsizetype most =
        std::min<qsizetype>(kMostReaders, m_paths.size() < 2 ? 0 : (m_paths.size() + 1) / 2);
    const qsizetype target = std::min(most, qsizetype(m_readers.size()) + count);
    while (qsizetype(m_readers.size()) < target) {
        m_readers.emplace_back([this] { readOn(); });
    }
}

qsizetype TagReadAhead::Engine::claim(bool *slept)
{
    const qsizetype n = m_paths.size();
    const auto window = qsizetype(m_slots.size());
    for (;;) {
        qsizetype i = m_next.load();
        if (i >= n || m_stop) {
            return -1;
        }
        const qsizetype taken = m_taken.load();
        if (i < taken + window) {
            if (m_next.compare_exchange_weak(i, i + 1)) {
                raiseTo(m_mostQueued, i + 1 - taken);
                return i;
            }
            continue;
        }
        *slept = true;
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_sleeping;
        m_roomChanged.wait(lock, [&] {
            return m_stop || m_next.load() >= n || m_next.load() < m_taken.load() + window / 2;
        });
        --m_sleeping;
    }
}

void TagReadAhead::Engine::readOn()
{
    int judged = 0;
    bool slept = false; // for room in the window: a wait that is not the reads'
    long switches = voluntarySwitches();
    for (qsizetype i = claim(&slept); i >= 0; i = claim(&slept)) {
        Slot &slot = slotOf(i);
        read(i, slot);
        slot.ready = true;
        if (m_awaited.load() == i) {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_readyChanged.notify_one();
        }
        if (++judged == kJudgedReads) {
            const long now = voluntarySwitches();
            if (!slept && 2 * (now - switches) >= judged) {
                m_moreReaders = true;
            }
            judged = 0;
            slept = false;
            switches = now;
        }
    }
}

Slot &TagReadAhead::Engine::await(qsizetype index)
{
    if (!m_started) {
        start();
    }
    Slot &slot = slotOf(index);
    if (m_readers.empty()) {
        read(index, slot);
        m_mostQueued = std::max<qsizetype>(m_mostQueued, 1);
        return slot;
    }
    if (slot.ready) {
        return slot;
    }
    // The caller has caught up with the readers. When their reads wait on the disk, more
    // reads in flight are what helps.
    if (m_moreReaders.exchange(false)) {
        addReaders(kMostReaders);
    }
    // It waits for a few files more than the one it takes, so that it sleeps once for those
    // files rather than once for each.
    const qsizetype ahead = std::min(index + kCatchUp, m_paths.size() - 1);
    for (const qsizetype wanted : {ahead, index}) {
        Slot &waitedFor = slotOf(wanted);
        if (!waitedFor.ready) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_awaited = wanted;
            m_readyChanged.wait(lock, [&] { return waitedFor.ready.load(); });
            m_awaited = -1;
        }
        if (slot.ready) {
            break;
        }
    }
    return slot;
}

void TagReadAhead::Engine::release(qsizetype index)
{
    // The tag's texts are freed by the reader that fills the slot again, on its own thread;
    // the prepared bytes keep their buffer for the next file.
    Slot &slot = slotOf(index);
    slot.boxes.clear();
    slot.prepared.clear();
    slot.ready = false;
    m_taken = index + 1;
    const auto window = qsizetype(m_slots.size());
    // Readers sleep only on a full window, and the files claimed but not taken change by one
    // at a time: they are woken once, when the count falls below half the window.
    if (m_sleeping.load() > 0 && m_next.load() - (index + 1) == window / 2 - 1) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_roomChanged.notify_all();
    }
}

TagReadAhead::TagReadAhead(const QStringList &paths, const TagReadOptions &options, Prepare prepare,
                           Keep keep)
    : m_engine(std::make_unique<Engine>(paths, options, std::move(prepare), keep))
{
}

TagReadAhead::~TagReadAhead() = default;

Slot &TagReadAhead::Engine::advanceTo(qsizetype index, Interaction &interaction)
{
    for (qsizetype skipped = taken(); skipped < index; ++skipped) {
        await(skipped);
        release(skipped);
    }
    Slot &slot = await(index);
    for (const auto &box : std::as_const(slot.boxes)) {
        interaction.ask(box.kind, box.text, box.buttons);
    }
    return slot;
}

TagInfo TagReadAhead::take(qsizetype index, Interaction &interaction, std::string *prepared)
{
    Slot &slot = m_engine->advanceTo(index, interaction);
    TagInfo tag = std::move(slot.tag);
    if (prepared) {
        prepared->assign(slot.prepared);
    }
    m_engine->release(index);
    return tag;
}

void TagReadAhead::take(qsizetype index, Interaction &interaction, const Use &use)
{
    const Slot &slot = m_engine->advanceTo(index, interaction);
    use(slot.tag, slot.prepared);
    m_engine->release(index);
}

qsizetype TagReadAhead::mostQueued() const
{
    return m_engine->mostQueued();
}

} // namespace zov
