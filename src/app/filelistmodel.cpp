#include "app/filelistmodel.h"

#include "app/filelistsort.h"
#include "platform/fileops.h"
#include "platform/progress.h"
#include "tag/readahead.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace zov {
namespace {

// Tags are read in batches: the list grows, and events run, once per batch.
constexpr qsizetype kTagBatch = 2048;
// The longest the window waits on the worker without letting events run.
constexpr std::chrono::milliseconds kSlice{40};

bool matchesMask(const QString &name, FileMask mask)
{
    switch (mask) {
    case FileMask::Mp3:
        return hasMp3Extension(name);
    case FileMask::InverseMp3:
        return name.size() < 3 || name.right(3).toUpper() != QLatin1String("MP3");
    case FileMask::All:
        break;
    }
    return true;
}

// A read of whether a file ends in a tag shows no message.
class QuietReads final : public Interaction {
public:
    Button ask(BoxKind, const QString &, const QList<Button> &buttons) override
    {
        return buttons.first();
    }
};

struct FillRequest {
    QString directory;
    FileMask mask = FileMask::Mp3;
    TagFilter filter = TagFilter::All;
    bool sortIgnoringNonCharacters = false;
};

// One fill's work on the worker thread, and what it hands over to the window's thread.
class FillJob {
public:
    explicit FillJob(FillRequest request) : m_request(std::move(request)) {}

    // What the worker has done so far.
    struct State {
        bool listed = false;
        int batches = 0; // of tag reads; 0: the listing is the list
        int batchesDone = 0;
        int total = 0; // files whose tags are read
        int read = 0;
    };

    void run();
    void cancel() { m_cancelled = true; }
    // Waits until the worker has more than `batchesTaken` batches done, or the listing when
    // that is not there yet, or at most one slice.
    State waitForMore(int batchesTaken);
    // The listing, in list order; all of it without the tag filter.
    QStringList names() const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_names;
    }
    // The names of one batch that pass the tag filter.
    QStringList keptOfBatch(int batch) const
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_kept[std::size_t(batch)];
    }

private:
    QStringList list() const;
    State stateLocked() const
    {
        return {m_listed, m_batches, int(m_kept.size()), int(m_names.size()), m_read.load()};
    }

    const FillRequest m_request;
    std::atomic<bool> m_cancelled{false};
    std::atomic<int> m_read{0};
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_listed = false;
    int m_batches = 0;
    QStringList m_names;
    std::vector<QStringList> m_kept;
};

QStringList FillJob::list() const
{
    QStringList names;
    QList<DirEntry> entries;
    if (m_request.directory.isEmpty() || !listDirectory(m_request.directory, &entries)) {
        return names;
    }
    for (DirEntry &entry : entries) {
        if (!entry.isDirectory && matchesMask(entry.name, m_request.mask)) {
            names.append(std::move(entry.name));
        }
    }
    // The file system gives its entries in no particular order; the normal order is that of
    // the names as strings, and it is also the order in which names of equal sort keys stay.
    // The sort is stable, so sorting before the tag filter gives the order of sorting after.
    std::sort(names.begin(), names.end());
    if (m_request.sortIgnoringNonCharacters) {
        sortIgnoringNonCharacters(names);
    }
    return names;
}

void FillJob::run()
{
    QStringList names = list();
    const bool byTag = m_request.mask == FileMask::Mp3 && m_request.filter != TagFilter::All;
    const qsizetype total = names.size();
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_names = names;
        m_batches = byTag ? int((total + kTagBatch - 1) / kTagBatch) : 0;
        m_listed = true;
    }
    m_changed.notify_all();
    const bool wanted = m_request.filter == TagFilter::Tagged;
    if (!byTag) {
        return;
    }
    // Each file is opened once, through the read-ahead that every batch reads with; a kept
    // name reaches the list with its batch.
    QStringList paths;
    paths.reserve(total);
    for (const QString &name : std::as_const(names)) {
        paths.append(joinPath(m_request.directory, name));
    }
    TagReadOptions options;
    options.presenceOnly = true;
    TagReadAhead reads(paths, options);
    QuietReads quiet;
    QStringList kept;
    for (qsizetype i = 0; i < total && !m_cancelled; ++i) {
        reads.take(i, quiet, [&](const TagInfo &tag, std::string_view) {
            if (tag.tagPresent == wanted) {
                kept.append(names.at(i));
            }
        });
        ++m_read;
        if ((i + 1) % kTagBatch == 0 || i + 1 == total) {
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                m_kept.push_back(std::move(kept));
            }
            kept.clear();
            m_changed.notify_all();
        }
    }
}

FillJob::State FillJob::waitForMore(int batchesTaken)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait_for(lock, kSlice, [&] {
        return m_listed && (m_batches == 0 || int(m_kept.size()) > batchesTaken);
    });
    return stateLocked();
}

} // namespace

QString selectionCountText(int selected, int total)
{
    return QStringLiteral("%1/%2").arg(selected).arg(total);
}

QString displayedFileName(const QString &name)
{
    QString shown = name;
    for (QChar &c : shown) {
        const char16_t u = c.unicode();
        if (u < 0x20) {
            c = QChar(char16_t(0x2400 + u)); // the control pictures: U+240A for a line feed
        } else if (u == 0x7F) {
            c = QChar(char16_t(0x2421));
        } else if (u == 0x85 || u == 0x2028 || u == 0x2029) {
            c = QChar(char16_t(0x2424)); // the other characters that end a line
        }
    }
    return shown;
}

FileListModel::FileListModel(QObject *parent) : QAbstractListModel(parent) {}

FileListModel::~FileListModel()
{
    *m_alive = false; // a fill that events interrupted must not come back to this model
}

void FileListModel::setProgress(Progress *progress)
{
    m_progress = progress;
}

void FileListModel::setDirectory(const QString &directory)
{
    m_directory = directory;
    refresh();
}

void FileListModel::setMask(FileMask mask)
{
    if (mask != m_mask) {
        m_mask = mask;
        refresh();
    }
}

void FileListModel::setFilter(TagFilter filter)
{
    if (filter != m_filter) {
        m_filter = filter;
        refresh();
    }
}

void FileListModel::setSortIgnoringNonCharacters(bool on)
{
    if (on != m_sortIgnoringNonCharacters) {
        m_sortIgnoringNonCharacters = on;
        refresh();
    }
}

void FileListModel::refresh()
{
    NoProgress none;
    Progress &progress = m_progress ? *m_progress : none;
    const quint64 generation = ++m_generation;
    const std::shared_ptr<bool> alive = m_alive;
    auto job = std::make_shared<FillJob>(
        FillRequest{m_directory, m_mask, m_filter, m_sortIgnoringNonCharacters});
    std::thread worker([job] { job->run(); });
    // Until the first rows are shown, the view shows the old list; before any event runs,
    // it shows rows of the new directory (none at first), never the old list beside it.
    bool shown = false;
    bool counted = false; // the progress bar shows the tag reads
    int taken = 0;
    for (;;) {
        const FillJob::State state = job->waitForMore(taken);
        if (state.listed && state.batches == 0) {
            show(job->names(), &shown);
            break;
        }
        if (state.listed && !counted) {
            counted = true;
            progress.setFiles(state.total, 0);
        }
        if (state.batchesDone > taken) {
            show(job->keptOfBatch(taken++), &shown);
            progress.setFiles(state.total, state.read);
            if (taken == state.batches) {
                break;
            }
        } else {
            show({}, &shown);
            if (counted) {
                progress.setFiles(state.total, state.read);
            }
        }
        progress.processPendingEvents();
        if (!*alive || m_generation != generation) {
            job->cancel(); // another fill took over, and has shown its list
            worker.join();
            if (counted && *alive) {
                progress.setFiles(0, 0); // that fill may have had no tags to count
            }
            return;
        }
    }
    worker.join();
    if (counted) {
        progress.setFiles(0, 0);
    }
    emit filled();
}

void FileListModel::show(const QStringList &names, bool *shown)
{
    if (!*shown) {
        *shown = true;
        beginResetModel();
        m_shownDirectory = m_directory;
        m_names = names;
        endResetModel();
    } else if (!names.isEmpty()) {
        const int first = int(m_names.size());
        beginInsertRows({}, first, first + int(names.size()) - 1);
        m_names += names;
        endInsertRows();
    }
}

QString FileListModel::pathOf(const QString &name) const
{
    return joinPath(m_shownDirectory, name);
}

QString FileListModel::fileName(int row) const
{
    return row >= 0 && row < m_names.size() ? m_names[row] : QString();
}

QString FileListModel::filePath(int row) const
{
    return row >= 0 && row < m_names.size() ? pathOf(m_names[row]) : QString();
}

int FileListModel::rowOf(const QString &fileName) const
{
    return int(m_names.indexOf(fileName));
}

int FileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_names.size());
}

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_names.size()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return displayedFileName(m_names[index.row()]);
    case PathRole:
        return pathOf(m_names[index.row()]);
    default:
        return {};
    }
}

QHash<int, QByteArray> FileListModel::roleNames() const
{
    QHash<int, QByteArray> roles = QAbstractListModel::roleNames();
    roles.insert(PathRole, "path");
    return roles;
}

} // namespace zov
