#include "tag/readahead.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <limits>
#include <linux/close_range.h>
#include <mutex>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Whether the thread sanitizer is built in (see readOn).
#if defined(__SANITIZE_THREAD__)
#define ZOV_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZOV_THREAD_SANITIZER 1
#endif
#endif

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

// What the caller waits for: a read that is done.
struct Result {
    std::atomic<bool> ready{false};
    QList<TagReadAhead::Box> boxes;
};

// One result of a read in list order on its way to the caller.
struct Slot : Result {
    TagInfo tag;
    std::string prepared;
};

// A file read before the list was known, kept until its turn: its size and what `prepare`
// made of it. Each on a cache line of its own, as readers fill neighbours at the same time.
struct alignas(64) EarlyRead : Result {
    qint64 fileSize = 0;
    std::string_view prepared; // in the bytes of the reader that read it
};

// The early reads are kept in blocks that never move: readers use the first ones while the
// listing adds more. The paths, written by the listing, lie apart from the reads.
constexpr qsizetype kEarlyBlock = 256;
struct EarlyBlock {
    QString paths[kEarlyBlock];
    EarlyRead reads[kEarlyBlock];
};
static_assert(TagReadAhead::kMostEarly % kEarlyBlock == 0);
// The listing starts the readers once it has found this many files: fewer are read in place.
constexpr qsizetype kEarlyStart = 2 * TagReadAhead::kFirstReaders;
// The listing hands its files to the readers in runs of this many.
constexpr qsizetype kEarlyRun = 64;
// Claims of early reads end with this value once the list is known.
constexpr qsizetype kEarlyClosed = std::numeric_limits<qsizetype>::max();

// What `prepare` made of a reader's early reads, in large pieces: each early read holds a
// view of its bytes, and all of them are freed together with the read-ahead, rather than a
// string each made on one thread and freed on another.
class EarlyBytes {
public:
    std::string_view keep(std::string_view bytes)
    {
        if (bytes.empty()) {
            return {};
        }
        if (bytes.size() > kPiece - m_used) {
            m_pieces.push_back(std::make_unique<char[]>(std::max(kPiece, bytes.size())));
            m_used = 0;
        }
        char *to = m_pieces.back().get() + m_used;
        std::copy(bytes.begin(), bytes.end(), to);
        m_used += bytes.size();
        return {to, bytes.size()};
    }

private:
    static constexpr std::size_t kPiece = std::size_t(64) << 10;
    std::vector<std::unique_ptr<char[]>> m_pieces;
    std::size_t m_used = kPiece;
};

// How many files past the one it takes a caller waits for when it has to wait.
constexpr qsizetype kCatchUp = 32;
// A reader judges its reads this many at a time: when the thread gave up the processor of its
// own accord (it waited on the disk or a network share) for half of them, more reads in
// flight would help. A read from the page cache never waits, and a thread that is only
// preempted (more readers than cores) does not count.
constexpr int kJudgedReads = 8;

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
//
// While a listing still makes the list, readers claim the files in the order found, each
// read into an early read of its own. Once the list is known, no more are claimed: the files
// read early are skipped in list order and taken from their early reads, the files found but
// not claimed yet are read in list order.
class TagReadAhead::Engine {
public:
    Engine(const TagReadOptions &options, Prepare prepare, Keep keep)
        : m_options(options), m_prepare(std::move(prepare)), m_keep(keep)
    {
    }
    ~Engine();

    void found(const QString &path);
    void setList(const QStringList &paths, const std::vector<qsizetype> &foundOrder);
    // The result of list file `index`, its messages shown; the files before it that were not
    // taken are let go. The tag is whole with Keep::Tag, else it only holds the size.
    struct Taken {
        TagInfo &tag;
        std::string_view prepared;
        bool early; // the tag is the early reads' one, only lent
    };
    Taken advanceTo(qsizetype index, Interaction &interaction);
    // The result of `index` is free for the file a window further on.
    void release(qsizetype index);
    qsizetype mostQueued() const { return m_mostQueued.load(); }

private:
    void start();
    void addReaders(qsizetype count);
    void read(const QString &path, qsizetype index, TagInfo &tag, QList<Box> &boxes,
              std::string &prepared) const;
    void readOn(EarlyBytes &earlyBytes);
    void readEarly(EarlyBytes &earlyBytes);
    // The next file to read in list order, -1 when there is none; `slept` is set when it
    // waited for room.
    qsizetype claim(bool *slept);
    // The result of `index` once its file is read (reading it here when there are no
    // readers).
    Result &await(qsizetype index);
    // A read is done: the caller is woken when it waits for it.
    void markReady(Result &result);
    void waitFor(Result &result);

    Slot &ringSlot(qsizetype index)
    {
        return m_slots[std::size_t(index % qsizetype(m_slots.size()))];
    }
    EarlyRead &early(qsizetype k)
    {
        return m_early[std::size_t(k / kEarlyBlock)]->reads[k % kEarlyBlock];
    }
    QString &earlyPath(qsizetype k)
    {
        return m_early[std::size_t(k / kEarlyBlock)]->paths[k % kEarlyBlock];
    }
    // The place in the order found of list file `index` when it was read early, else -1.
    qsizetype earlyIndexOf(qsizetype index) const
    {
        if (m_earlyCount == 0) {
            return -1;
        }
        const qsizetype k = (*m_foundOrder)[std::size_t(index)];
        return k < m_earlyCount ? k : -1;
    }
    // The early read of list file `index`, or nullptr when it is read in list order.
    EarlyRead *earlyOf(qsizetype index)
    {
        const qsizetype k = earlyIndexOf(index);
        return k < 0 ? nullptr : &early(k);
    }
    Result &resultOf(qsizetype index)
    {
        EarlyRead *e = earlyOf(index);
        return e ? static_cast<Result &>(*e) : ringSlot(index);
    }

    // The list as given, held by the read-ahead itself: a caller that indexes its own list
    // non-const while the readers read (which copies a shared list's storage) then changes
    // only its own copy.
    QStringList m_list;
    const QStringList *m_paths = nullptr;
    const TagReadOptions m_options;
    const Prepare m_prepare;
    const Keep m_keep;
    std::vector<Slot> m_slots;
    std::vector<std::unique_ptr<EarlyBlock>> m_early{std::size_t(kMostEarly / kEarlyBlock)};
    const std::vector<qsizetype> *m_foundOrder = nullptr;
    qsizetype m_earlyCount = 0; // the files read early: the first found
    TagInfo m_sizeOnly;         // what the caller sees of an early read's tag
    std::vector<std::thread> m_readers;
    std::vector<std::unique_ptr<EarlyBytes>> m_earlyBytes; // one for each reader
    bool m_started = false;
    qsizetype m_foundHere = 0; // the files found, some not yet handed to the readers

    // Each counter that changes with every file on a cache line of its own: the readers
    // claim files through m_next and m_nextEarly, the caller frees their slots through
    // m_taken and adds found files through m_found.
    alignas(64) std::atomic<qsizetype> m_next{0};        // the next file to claim
    alignas(64) std::atomic<qsizetype> m_taken{0};       // the files before it are taken
    alignas(64) std::atomic<qsizetype> m_found{0};       // the files handed to the readers
    alignas(64) std::atomic<qsizetype> m_nextEarly{0};   // the next of those to claim
    alignas(64) std::atomic<std::size_t> m_earlySize{0}; // the bytes early reads made
    alignas(64) std::atomic<qsizetype> m_mostQueued{0};
    std::atomic<const Result *> m_awaited{nullptr}; // the read the caller sleeps on
    std::atomic<int> m_sleeping{0};                 // readers waiting for room in the window
    std::atomic<int> m_waitingForFiles{0};          // readers waiting for the listing
    std::atomic<bool> m_listed{false};              // the list is known
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_moreReaders{false}; // the reads wait on the disk
    std::mutex m_mutex;
    std::condition_variable m_readyChanged;
    std::condition_variable m_roomChanged;
    std::condition_variable m_filesFound;
};

TagReadAhead::Engine::~Engine()
{
    m_stop = true;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_roomChanged.notify_all();
        m_filesFound.notify_all();
    }
    for (std::thread &t : m_readers) {
        t.join();
    }
}

void TagReadAhead::Engine::read(const QString &path, qsizetype index, TagInfo &tag,
                                QList<Box> &boxes, std::string &prepared) const
{
    if (m_options.presenceOnly) {
        const TagPresence presence = taginfo(path);
        tag = TagInfo();
        tag.tagPresent = presence.tagPresent;
        tag.fileSize = presence.fileSize;
    } else {
        RecordingInteraction recorder;
        tag = get_id3tag(path, recorder, m_options);
        boxes = std::move(recorder.boxes);
    }
    if (m_prepare) {
        m_prepare(index, path, tag, prepared);
    }
    if (m_keep == Keep::Size) {
        const qint64 size = tag.fileSize;
        tag = TagInfo();
        tag.fileSize = size;
    }
}

void TagReadAhead::Engine::found(const QString &path)
{
    const qsizetype k = m_foundHere;
    if (k >= kMostEarly) {
        return; // read in list order
    }
    std::unique_ptr<EarlyBlock> &block = m_early[std::size_t(k / kEarlyBlock)];
    if (!block) {
        block = std::make_unique<EarlyBlock>();
    }
    earlyPath(k) = path;
    m_foundHere = k + 1;
    if (!m_started && m_foundHere == kEarlyStart) {
        start();
    }
    // The files found are handed to the readers a run at a time: the counter they watch is
    // written once for the run, and one waiting reader is woken for it.
    if (m_foundHere % kEarlyRun != 0) {
        return;
    }
    m_found = m_foundHere;
    if (m_moreReaders.load(std::memory_order_relaxed) && m_moreReaders.exchange(false)) {
        addReaders(kMostReaders);
    }
    if (m_waitingForFiles.load() > 0) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_filesFound.notify_one();
    }
}

void TagReadAhead::Engine::setList(const QStringList &paths,
                                   const std::vector<qsizetype> &foundOrder)
{
    m_list = paths;
    m_paths = &m_list;
    m_foundOrder = &foundOrder;
    m_slots =
        std::vector<Slot>(std::size_t(std::min(kWindow, std::max<qsizetype>(paths.size(), 1))));
    // The files claimed early so far are all there will be: the others are read in list order.
    m_earlyCount = std::min(m_nextEarly.exchange(kEarlyClosed), m_found.load());
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_listed = true;
        m_filesFound.notify_all();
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
    const qsizetype files = m_listed ? m_paths->size() : m_foundHere;
    const qsizetype most = std::min<qsizetype>(kMostReaders, files < 2 ? 0 : (files + 1) / 2);
    const qsizetype target = std::min(most, qsizetype(m_readers.size()) + count);
    while (qsizetype(m_readers.size()) < target) {
        EarlyBytes &bytes = *m_earlyBytes.emplace_back(std::make_unique<EarlyBytes>());
        m_readers.emplace_back([this, &bytes] { readOn(bytes); });
    }
}

qsizetype TagReadAhead::Engine::claim(bool *slept)
{
    const qsizetype n = m_paths->size();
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

void TagReadAhead::Engine::markReady(Result &result)
{
    result.ready = true;
    if (m_awaited.load() == &result) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_readyChanged.notify_one();
    }
}

void TagReadAhead::Engine::readEarly(EarlyBytes &earlyBytes)
{
    TagInfo tag;
    std::string prepared;
    const auto claimable = [this](qsizetype k) {
        return k != kEarlyClosed && k < m_found.load() && m_earlySize.load() < kMostEarlyBytes;
    };
    // Until the list is known: claims may close before, and the list in order is read
    // only then.
    while (!m_stop && !m_listed) {
        qsizetype k = m_nextEarly.load();
        if (claimable(k)) {
            if (m_nextEarly.compare_exchange_weak(k, k + 1)) {
                EarlyRead &e = early(k);
                prepared.clear();
                read(earlyPath(k), -1, tag, e.boxes, prepared);
                e.fileSize = tag.fileSize;
                e.prepared = earlyBytes.keep(prepared);
                m_earlySize += prepared.size();
                markReady(e);
            }
            continue;
        }
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_waitingForFiles;
        m_filesFound.wait(lock,
                          [&] { return m_stop || m_listed || claimable(m_nextEarly.load()); });
        --m_waitingForFiles;
    }
}

void TagReadAhead::Engine::readOn(EarlyBytes &earlyBytes)
{
    // A table of open files of its own: opening and closing a file takes a lock on the
    // table, which readers sharing one table would contend for. The files the process has
    // open are left out of it, so that none is held open here after the program closes it.
    // Where the kernel cannot do that, the readers share the process's table.
#ifndef ZOV_THREAD_SANITIZER
    (void)::close_range(3, ~0U, CLOSE_RANGE_UNSHARE);
#else
    // Not under the thread sanitizer: it keeps one table of descriptors for the whole
    // process, so readers that get the same number in tables of their own look to it like
    // threads sharing one descriptor in no order, and their reads are reported as races.
#endif
    readEarly(earlyBytes);
    if (m_stop) {
        return; // left before the list was known
    }
    int judged = 0;
    bool slept = false; // for room in the window: a wait that is not the reads'
    long switches = voluntarySwitches();
    for (qsizetype i = claim(&slept); i >= 0; i = claim(&slept)) {
        if (earlyOf(i)) {
            continue; // read before the list was known
        }
        Slot &slot = ringSlot(i);
        read((*m_paths)[i], i, slot.tag, slot.boxes, slot.prepared);
        markReady(slot);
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

void TagReadAhead::Engine::waitFor(Result &result)
{
    if (result.ready) {
        return;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_awaited = &result;
    m_readyChanged.wait(lock, [&] { return result.ready.load(); });
    m_awaited = nullptr;
}

Result &TagReadAhead::Engine::await(qsizetype index)
{
    if (!m_started) {
        start();
    }
    Result &result = resultOf(index);
    if (m_readers.empty()) {
        Slot &slot = ringSlot(index);
        read((*m_paths)[index], index, slot.tag, slot.boxes, slot.prepared);
        m_mostQueued = std::max<qsizetype>(m_mostQueued, 1);
        return slot;
    }
    if (result.ready) {
        return result;
    }
    // The caller has caught up with the readers. When their reads wait on the disk, more
    // reads in flight are what helps.
    if (m_moreReaders.exchange(false)) {
        addReaders(kMostReaders);
    }
    // It waits for a few files more than the one it takes, so that it sleeps once for those
    // files rather than once for each.
    waitFor(resultOf(std::min(index + kCatchUp, m_paths->size() - 1)));
    waitFor(result);
    return result;
}

void TagReadAhead::Engine::release(qsizetype index)
{
    // The tag's texts are freed by the reader that fills the slot again, on its own thread;
    // the prepared bytes keep their buffer for the next file. An early read's bytes and path
    // are freed with the read-ahead.
    if (const qsizetype k = earlyIndexOf(index); k >= 0) {
        early(k).boxes = {}; // its path is the list's: it costs nothing until the end
    }
    Slot &slot = ringSlot(index);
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

TagReadAhead::Engine::Taken TagReadAhead::Engine::advanceTo(qsizetype index,
                                                            Interaction &interaction)
{
    for (qsizetype skipped = m_taken.load(); skipped < index; ++skipped) {
        await(skipped);
        release(skipped);
    }
    // The early reads are taken in another order than they were made in: their memory is
    // fetched a few files ahead.
    if (m_earlyCount > 0) {
        constexpr qsizetype kFar = 16;
        constexpr qsizetype kNear = 8;
        const qsizetype n = m_paths->size();
        if (index + kFar < n) {
            if (const EarlyRead *e = earlyOf(index + kFar)) {
                __builtin_prefetch(e);
            }
        }
        if (index + kNear < n) {
            if (const EarlyRead *e = earlyOf(index + kNear); e && e->ready) {
                for (std::size_t at = 0; at < e->prepared.size(); at += 64) {
                    __builtin_prefetch(e->prepared.data() + at);
                }
            }
        }
    }
    const Result &result = await(index);
    for (const auto &box : std::as_const(result.boxes)) {
        interaction.ask(box.kind, box.text, box.buttons);
    }
    if (const EarlyRead *e = earlyOf(index)) {
        m_sizeOnly.fileSize = e->fileSize;
        return {m_sizeOnly, e->prepared, true};
    }
    Slot &slot = ringSlot(index);
    return {slot.tag, slot.prepared, false};
}

TagReadAhead::TagReadAhead(const QStringList &paths, const TagReadOptions &options, Prepare prepare,
                           Keep keep)
    : m_engine(std::make_unique<Engine>(options, std::move(prepare), keep))
{
    static const std::vector<qsizetype> kNoneFound;
    m_engine->setList(paths, kNoneFound);
}

TagReadAhead::TagReadAhead(const TagReadOptions &options, Prepare prepare)
    : m_engine(std::make_unique<Engine>(options, std::move(prepare), Keep::Size))
{
}

TagReadAhead::~TagReadAhead() = default;

void TagReadAhead::found(const QString &path)
{
    m_engine->found(path);
}

void TagReadAhead::setList(const QStringList &paths, const std::vector<qsizetype> &foundOrder)
{
    m_engine->setList(paths, foundOrder);
}

TagInfo TagReadAhead::take(qsizetype index, Interaction &interaction, std::string *prepared)
{
    const Engine::Taken taken = m_engine->advanceTo(index, interaction);
    TagInfo tag = taken.early ? taken.tag : std::move(taken.tag);
    if (prepared) {
        prepared->assign(taken.prepared);
    }
    m_engine->release(index);
    return tag;
}

void TagReadAhead::take(qsizetype index, Interaction &interaction, const Use &use)
{
    const Engine::Taken taken = m_engine->advanceTo(index, interaction);
    use(taken.tag, taken.prepared);
    m_engine->release(index);
}

qsizetype TagReadAhead::mostQueued() const
{
    return m_engine->mostQueued();
}

} // namespace zov
