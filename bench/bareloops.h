#pragma once

#include <QByteArray>

#include <vector>

namespace zov::bench {

// The floor of a tag scan: the work every reader of a tail does for each file (open, fstat,
// pread of the last 144 bytes, close) and nothing else. Returns the number of files that end
// in "TAG".

// On `threads` threads, the calling one among them, each taking the next file of the list.
long bareLoopOnThreads(const std::vector<QByteArray> &paths, int threads);

// With io_uring: `depth` files in flight, each an openat and a statx, then the pread and the
// close. Returns -1 when the benchmark was built without liburing or the kernel refuses it.
long bareLoopOnUring(const std::vector<QByteArray> &paths, unsigned depth);

// The listing that precedes the reads of a directory and that the loops above leave out:
// readdir of every entry and a sort of the names. Returns the number of names.
std::size_t bareListing(const QByteArray &dir);

// Whether the page cache can be dropped (writing /proc/sys/vm/drop_caches), and dropping it:
// sync, then the page cache, dentries and inodes. False when the machine does not allow it.
bool canDropCaches();
bool dropCaches();

} // namespace zov::bench
