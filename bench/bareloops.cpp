#include "bareloops.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#ifdef ZOV_BENCH_URING
#include <liburing.h>
#endif

namespace zov::bench {

long bareLoopOnThreads(const std::vector<QByteArray> &paths, int threads)
{
    std::atomic<std::size_t> next{0};
    std::atomic<long> tags{0};
    const auto work = [&] {
        char buffer[144];
        long found = 0;
        for (std::size_t i = next++; i < paths.size(); i = next++) {
            const int fd = ::open(paths[i].constData(), O_RDONLY | O_CLOEXEC);
            struct stat st {};
            if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size >= 144 &&
                ::pread(fd, buffer, 144, st.st_size - 144) == 144) {
                found += buffer[16] == 'T';
            }
            if (fd >= 0) {
                ::close(fd);
            }
        }
        tags += found;
    };
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) {
        pool.emplace_back(work);
    }
    work();
    for (std::thread &t : pool) {
        t.join();
    }
    return tags;
}

#ifdef ZOV_BENCH_URING
namespace {

enum Op : unsigned { Open, Stat, Read, Close };

struct Slot {
    std::size_t file = 0;
    int fd = -1;
    int pending = 0;
    struct statx st {};
    char buffer[144];
};

io_uring_sqe *nextSqe(io_uring &ring)
{
    io_uring_sqe *sqe = io_uring_get_sqe(&ring);
    if (sqe == nullptr) {
        io_uring_submit(&ring);
        sqe = io_uring_get_sqe(&ring);
    }
    return sqe;
}

void tagData(io_uring_sqe *sqe, std::size_t slot, Op op)
{
    io_uring_sqe_set_data64(sqe, (slot << 2) | op);
}

void startFile(io_uring &ring, std::vector<Slot> &inFlight, std::size_t s, const QByteArray &path)
{
    Slot &slot = inFlight[s];
    slot.pending = 2;
    slot.fd = -1;
    io_uring_sqe *open = nextSqe(ring);
    io_uring_prep_openat(open, AT_FDCWD, path.constData(), O_RDONLY | O_CLOEXEC, 0);
    tagData(open, s, Open);
    io_uring_sqe *stat = nextSqe(ring);
    io_uring_prep_statx(stat, AT_FDCWD, path.constData(), 0, STATX_SIZE, &slot.st);
    tagData(stat, s, Stat);
}

// After the open and the statx: the read of the tail linked to the close, or the close alone.
void readAndClose(io_uring &ring, Slot &slot, std::size_t s)
{
    const auto size = static_cast<long long>(slot.st.stx_size);
    slot.pending = 1;
    if (size >= 144) {
        io_uring_sqe *read = nextSqe(ring);
        io_uring_prep_read(read, slot.fd, slot.buffer, 144, static_cast<__u64>(size - 144));
        read->flags |= IOSQE_IO_LINK;
        tagData(read, s, Read);
        slot.pending = 2;
    }
    io_uring_sqe *close = nextSqe(ring);
    io_uring_prep_close(close, slot.fd);
    tagData(close, s, Close);
}

} // namespace

long bareLoopOnUring(const std::vector<QByteArray> &paths, unsigned depth)
{
    io_uring ring{};
    if (io_uring_queue_init(depth * 4, &ring, 0) != 0) {
        return -1;
    }
    std::vector<Slot> inFlight(depth);
    std::size_t next = 0;
    std::size_t active = 0;
    for (std::size_t s = 0; s < depth && next < paths.size(); ++s, ++active) {
        inFlight[s].file = next;
        startFile(ring, inFlight, s, paths[next++]);
    }
    long tags = 0;
    while (active > 0) {
        io_uring_submit_and_wait(&ring, 1);
        io_uring_cqe *cqe = nullptr;
        unsigned head = 0;
        unsigned seen = 0;
        io_uring_for_each_cqe(&ring, head, cqe)
        {
            ++seen;
            const __u64 data = io_uring_cqe_get_data64(cqe);
            const std::size_t s = data >> 2;
            Slot &slot = inFlight[s];
            const auto op = Op(data & 3);
            if (op == Open) {
                slot.fd = cqe->res;
            } else if (op == Read && cqe->res == 144) {
                tags += slot.buffer[16] == 'T';
            }
            if (--slot.pending > 0) {
                continue;
            }
            if (op == Open || op == Stat) {
                if (slot.fd >= 0) {
                    readAndClose(ring, slot, s);
                    continue;
                }
            }
            if (next < paths.size()) {
                slot.file = next;
                startFile(ring, inFlight, s, paths[next++]);
            } else {
                --active;
            }
        }
        io_uring_cq_advance(&ring, seen);
    }
    io_uring_queue_exit(&ring);
    return tags;
}
#else
long bareLoopOnUring(const std::vector<QByteArray> &, unsigned)
{
    return -1;
}
#endif

std::size_t bareListing(const QByteArray &dir)
{
    std::vector<std::string> names;
    if (DIR *d = ::opendir(dir.constData())) {
        while (const dirent *e = ::readdir(d)) {
            names.emplace_back(e->d_name);
        }
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names.size();
}

namespace {
const char *const kDropCaches = "/proc/sys/vm/drop_caches";
}

bool canDropCaches()
{
    return ::access(kDropCaches, W_OK) == 0 && dropCaches();
}

bool dropCaches()
{
    ::sync();
    FILE *f = std::fopen(kDropCaches, "w");
    if (f == nullptr) {
        return false;
    }
    const bool written = std::fputs("3\n", f) >= 0;
    return std::fclose(f) == 0 && written;
}

} // namespace zov::bench
