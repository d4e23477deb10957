// rawscan [--threads N | --uring DEPTH | --taglib [--threads N]] DIR: the reference that a tag
// scan of zov-cli is measured against, a small process of its own so that both sides are whole
// programs, started, timed and placed on cores the same way. It lists DIR (readdir, the names
// that end in ".mp3" in any letter case, sorted), then reads what zov-cli's tag show reads of
// each file, and nothing else:
//   open, fstat, pread of the last 144 bytes (the tag and the Lyrics3 trailer before it), and
//   when the trailer names a block that starts before those bytes, a second pread from the
//   block's start; then close.
// --threads N (4 unless given): on N threads, the first among them, each taking the next file,
//   each with a table of open files of its own.
// --uring DEPTH: the same on io_uring, DEPTH files in flight (openat and statx, then the read
//   linked to the close); the Lyrics3 block is not read again here. Exits 3 when built without
//   liburing or the kernel refuses a ring.
// --taglib: each file read by TagLib's MPEG reader for its ID3v1 tag, on N threads.
// It prints the number of files that end in a tag.
#include <taglib/id3v1tag.h>
#include <taglib/mpegfile.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/close_range.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifdef ZOV_BENCH_URING
#include <liburing.h>
#endif

namespace {

constexpr int kTag = 128;
constexpr int kTrailer = 15; // six digits of the block's size and "LYRICS200"
constexpr int kRead = kTag + kTrailer + 1;

bool isMp3(const char *name)
{
    const std::size_t n = std::strlen(name);
    return n > 4 && name[n - 4] == '.' && std::tolower(name[n - 3]) == 'm' &&
           std::tolower(name[n - 2]) == 'p' && name[n - 1] == '3';
}

std::vector<std::string> listing(const char *dir)
{
    std::vector<std::string> paths;
    DIR *d = ::opendir(dir);
    if (d == nullptr) {
        std::perror(dir);
        std::exit(1);
    }
    const std::string prefix = std::string(dir) + '/';
    while (const dirent *e = ::readdir(d)) {
        if ((e->d_type == DT_REG || e->d_type == DT_UNKNOWN) && isMp3(e->d_name)) {
            paths.push_back(prefix + e->d_name);
        }
    }
    ::closedir(d);
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Where the Lyrics3 block named by the trailer in the last kRead bytes starts, when it starts
// before them; else -1.
long long blockBefore(const char *end, long long size)
{
    const char *trailer = end + kRead - kTag - kTrailer;
    if (std::memcmp(trailer + 6, "LYRICS200", 9) != 0) {
        return -1;
    }
    long long blockSize = 0;
    for (int i = 0; i < 6; ++i) {
        if (trailer[i] < '0' || trailer[i] > '9') {
            return -1;
        }
        blockSize = blockSize * 10 + (trailer[i] - '0');
    }
    const long long start = size - kTag - kTrailer - blockSize;
    return blockSize + kRead < size && start < size - kRead ? start : -1;
}

// What tag show reads of one file; whether it ends in a tag.
bool readTail(const char *path, std::vector<char> &block)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool tagged = false;
    char end[kRead];
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size >= kRead &&
        ::pread(fd, end, kRead, st.st_size - kRead) == kRead) {
        tagged = std::memcmp(end + kRead - kTag, "TAG", 3) == 0;
        const long long start = tagged ? blockBefore(end, st.st_size) : -1;
        if (start >= 0) {
            block.resize(std::size_t(st.st_size - start));
            if (::pread(fd, block.data(), block.size(), start) < 0) {
                tagged = false;
            }
        }
    }
    ::close(fd);
    return tagged;
}

bool readWithTagLib(const char *path)
{
    TagLib::MPEG::File f(path, false);
    const TagLib::ID3v1::Tag *t = f.ID3v1Tag();
    return t != nullptr && !t->isEmpty();
}

long onThreads(const std::vector<std::string> &paths, int threads, bool tagLib)
{
    std::atomic<std::size_t> next{0};
    std::atomic<long> tags{0};
    const auto work = [&] {
        // A table of open files of its own, as zov-cli's readers have: threads that share one
        // contend for its lock at every open and close.
        (void)::close_range(3, ~0U, CLOSE_RANGE_UNSHARE);
        std::vector<char> block;
        long found = 0;
        for (std::size_t i = next++; i < paths.size(); i = next++) {
            found += tagLib ? readWithTagLib(paths[i].c_str()) : readTail(paths[i].c_str(), block);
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
enum Op : unsigned { Open, Stat, Read, Close };

struct Slot {
    int fd = -1;
    int pending = 0;
    struct statx st {};
    char buffer[kRead];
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

void startFile(io_uring &ring, std::vector<Slot> &inFlight, std::size_t s, const std::string &path)
{
    Slot &slot = inFlight[s];
    slot.pending = 2;
    slot.fd = -1;
    io_uring_sqe *open = nextSqe(ring);
    io_uring_prep_openat(open, AT_FDCWD, path.c_str(), O_RDONLY | O_CLOEXEC, 0);
    tagData(open, s, Open);
    io_uring_sqe *stat = nextSqe(ring);
    io_uring_prep_statx(stat, AT_FDCWD, path.c_str(), 0, STATX_SIZE, &slot.st);
    tagData(stat, s, Stat);
}

// After the open and the statx: the read of the tail linked to the close, or the close alone.
void readAndClose(io_uring &ring, Slot &slot, std::size_t s)
{
    const auto size = static_cast<long long>(slot.st.stx_size);
    slot.pending = 1;
    if (size >= kRead) {
        io_uring_sqe *read = nextSqe(ring);
        io_uring_prep_read(read, slot.fd, slot.buffer, kRead, static_cast<__u64>(size - kRead));
        read->flags |= IOSQE_IO_LINK;
        tagData(read, s, Read);
        slot.pending = 2;
    }
    io_uring_sqe *close = nextSqe(ring);
    io_uring_prep_close(close, slot.fd);
    tagData(close, s, Close);
}

long onUring(const std::vector<std::string> &paths, unsigned depth)
{
    io_uring ring{};
    if (io_uring_queue_init(depth * 4, &ring, 0) != 0) {
        return -1;
    }
    std::vector<Slot> inFlight(depth);
    std::size_t next = 0;
    std::size_t active = 0;
    for (std::size_t s = 0; s < depth && next < paths.size(); ++s, ++active) {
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
            } else if (op == Read && cqe->res == kRead) {
                tags += std::memcmp(slot.buffer + kRead - kTag, "TAG", 3) == 0;
            }
            if (--slot.pending > 0) {
                continue;
            }
            if ((op == Open || op == Stat) && slot.fd >= 0) {
                readAndClose(ring, slot, s);
                continue;
            }
            if (next < paths.size()) {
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
long onUring(const std::vector<std::string> &, unsigned)
{
    return -1;
}
#endif

int usage()
{
    std::fprintf(stderr, "usage: rawscan [--threads N | --uring DEPTH | --taglib [--threads N]] "
                         "DIR\n");
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    int threads = 4;
    unsigned depth = 0;
    bool tagLib = false;
    const char *dir = nullptr;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--threads" && i + 1 < argc) {
            threads = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--uring" && i + 1 < argc) {
            depth = unsigned(std::max(1, std::atoi(argv[++i])));
        } else if (a == "--taglib") {
            tagLib = true;
        } else if (dir == nullptr && a.rfind("--", 0) != 0) {
            dir = argv[i];
        } else {
            return usage();
        }
    }
    if (dir == nullptr) {
        return usage();
    }
    const std::vector<std::string> paths = listing(dir);
    const long tags = depth > 0 ? onUring(paths, depth) : onThreads(paths, threads, tagLib);
    if (tags < 0) {
        std::fprintf(stderr, "io_uring is not available\n");
        return 3;
    }
    std::printf("%zu files, %ld tagged\n", paths.size(), tags);
    return 0;
}
