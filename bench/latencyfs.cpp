// latencyfs SOURCE MOUNTPOINT [--latency-us=N] [FUSE OPTIONS]: shows the directory SOURCE at
// MOUNTPOINT, read only, and lets every operation wait N microseconds (1000 unless given)
// before it is done, the way a network share answers after a round trip. The waits of
// operations from different threads overlap, as on a share: it is the latency that is added,
// not a limit on throughput. The kernel caches nothing between operations (no entries, no
// attributes, no file contents kept past a close), so every lookup, attribute, open, read
// and close reaches the file system and waits.
//
// Started without -f it returns once the mount is in place and goes on in the background;
// fusermount3 -u MOUNTPOINT ends it.
#define FUSE_USE_VERSION 31

#include <fuse3/fuse.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

struct Options {
    char *source = nullptr;
    unsigned latencyUs = 1000;
};

Options g_options;
std::string g_source;

void wait()
{
    if (g_options.latencyUs == 0) {
        return;
    }
    timespec t{};
    t.tv_sec = time_t(g_options.latencyUs / 1000000);
    t.tv_nsec = long(g_options.latencyUs % 1000000) * 1000;
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

std::string real(const char *path)
{
    return g_source + path;
}

int fail()
{
    return -errno;
}

void *fs_init(fuse_conn_info *, fuse_config *cfg)
{
    cfg->use_ino = 1;
    cfg->entry_timeout = 0;
    cfg->attr_timeout = 0;
    cfg->negative_timeout = 0;
    cfg->kernel_cache = 0;
    return nullptr;
}

int fs_getattr(const char *path, struct stat *st, fuse_file_info *fi)
{
    wait();
    const int r = fi != nullptr ? ::fstat(int(fi->fh), st) : ::lstat(real(path).c_str(), st);
    return r == 0 ? 0 : fail();
}

int fs_access(const char *path, int mask)
{
    wait();
    if ((mask & W_OK) != 0) {
        return -EROFS;
    }
    return ::access(real(path).c_str(), mask) == 0 ? 0 : fail();
}

int fs_readlink(const char *path, char *buffer, size_t size)
{
    wait();
    const ssize_t n = ::readlink(real(path).c_str(), buffer, size - 1);
    if (n < 0) {
        return fail();
    }
    buffer[n] = '\0';
    return 0;
}

int fs_opendir(const char *path, fuse_file_info *fi)
{
    wait();
    DIR *d = ::opendir(real(path).c_str());
    if (d == nullptr) {
        return fail();
    }
    fi->fh = reinterpret_cast<uintptr_t>(d);
    return 0;
}

// The whole directory in one answer (the library hands it to the kernel in parts, each of
// which is an operation of its own and waits).
int fs_readdir(const char *, void *buffer, fuse_fill_dir_t fill, off_t, fuse_file_info *fi,
            fuse_readdir_flags)
{
    wait();
    DIR *d = reinterpret_cast<DIR *>(fi->fh);
    ::rewinddir(d);
    while (const dirent *e = ::readdir(d)) {
        struct stat st {};
        st.st_ino = e->d_ino;
        st.st_mode = mode_t(DTTOIF(e->d_type));
        if (fill(buffer, e->d_name, &st, 0, fuse_fill_dir_flags(0)) != 0) {
            break;
        }
    }
    return 0;
}

int fs_releasedir(const char *, fuse_file_info *fi)
{
    wait();
    ::closedir(reinterpret_cast<DIR *>(fi->fh));
    return 0;
}

int fs_open(const char *path, fuse_file_info *fi)
{
    wait();
    if ((fi->flags & O_ACCMODE) != O_RDONLY) {
        return -EROFS;
    }
    const int fd = ::open(real(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return fail();
    }
    fi->fh = uint64_t(fd);
    return 0;
}

int fs_read(const char *, char *buffer, size_t size, off_t offset, fuse_file_info *fi)
{
    wait();
    const ssize_t n = ::pread(int(fi->fh), buffer, size, offset);
    return n < 0 ? fail() : int(n);
}

int fs_flush(const char *, fuse_file_info *)
{
    wait();
    return 0;
}

int fs_release(const char *, fuse_file_info *fi)
{
    wait();
    ::close(int(fi->fh));
    return 0;
}

int fs_statfs(const char *path, struct statvfs *st)
{
    wait();
    return ::statvfs(real(path).c_str(), st) == 0 ? 0 : fail();
}

const fuse_opt kOptionSpecs[] = {
    {"--latency-us=%u", offsetof(Options, latencyUs), 0},
    FUSE_OPT_END,
};

// The first argument that is not an option is the source; the mount point and the rest go on
// to the library.
int takeSource(void *, const char *arg, int key, fuse_args *)
{
    if (key == FUSE_OPT_KEY_NONOPT && g_options.source == nullptr) {
        g_options.source = ::strdup(arg);
        return 0;
    }
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    fuse_args args = FUSE_ARGS_INIT(argc, argv);
    if (fuse_opt_parse(&args, &g_options, kOptionSpecs, takeSource) != 0 ||
        g_options.source == nullptr) {
        std::fprintf(stderr, "usage: latencyfs SOURCE MOUNTPOINT [--latency-us=N] [FUSE "
                             "OPTIONS]\n");
        return 2;
    }
    char resolved[PATH_MAX];
    if (::realpath(g_options.source, resolved) == nullptr) {
        std::perror(g_options.source);
        return 1;
    }
    g_source = resolved;
    fuse_operations ops{};
    ops.init = fs_init;
    ops.getattr = fs_getattr;
    ops.access = fs_access;
    ops.readlink = fs_readlink;
    ops.opendir = fs_opendir;
    ops.readdir = fs_readdir;
    ops.releasedir = fs_releasedir;
    ops.open = fs_open;
    ops.read = fs_read;
    ops.flush = fs_flush;
    ops.release = fs_release;
    ops.statfs = fs_statfs;
    const int result = fuse_main(args.argc, args.argv, &ops, nullptr);
    fuse_opt_free_args(&args);
    return result;
}
