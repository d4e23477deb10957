#include "platform/parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace zov {

void forEachInParallel(qsizetype begin, qsizetype end, const std::function<void(qsizetype)> &work)
{
    std::atomic<qsizetype> next{begin};
    const auto drain = [&] {
        for (qsizetype i = next++; i < end; i = next++) {
            work(i);
        }
    };
    // A thread is worth starting only for a few dozen items.
    const unsigned threads = std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads && qsizetype(t) * 16 < end - begin; ++t) {
        pool.emplace_back(drain);
    }
    drain();
    for (std::thread &t : pool) {
        t.join();
    }
}

} // namespace zov
