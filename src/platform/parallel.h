#pragma once

#include <QtGlobal>

#include <functional>

namespace zov {

// Runs work(i) for every i of [begin, end) on up to four threads (the calling one among them)
// and returns when all are done. For work that mostly waits on the file system, such as
// reading the tails of many files; work(i) must touch nothing that work(j) touches.
void forEachInParallel(qsizetype begin, qsizetype end, const std::function<void(qsizetype)> &work);

} // namespace zov
