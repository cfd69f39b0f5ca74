#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace render {

// Runs body(i) for every i below count on a few threads and waits for all of them. For the
// start-up work that fills the atlases: each i writes only its own results.
template <class Body>
void ParallelFor(size_t count, Body body) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    size_t threads = 1;  // a page without shared memory has no threads to give
#else
    size_t threads = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), 8);
#endif
    threads = std::min(threads, count);
    if (threads <= 1) {
        for (size_t i = 0; i < count; ++i) body(i);
        return;
    }
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++) body(i);
    };
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
}

}  // namespace render
