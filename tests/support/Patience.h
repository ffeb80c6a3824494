#pragma once

// Bounds of the tests' waits. A wait ends as soon as what it waits for
// holds; its bound only says when to give up and report. A sanitized build
// runs several times slower than a plain one, and a machine with more
// runnable tasks than cores slower again (a suite run beside other builds),
// so a bound grows with both, as the program runs' own waits do.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace patience {

#if defined(__SANITIZE_THREAD__)
inline constexpr int kSanitizerSlowdown = 4;
#elif defined(__SANITIZE_ADDRESS__)
inline constexpr int kSanitizerSlowdown = 2;
#else
inline constexpr int kSanitizerSlowdown = 1;
#endif

// Runnable tasks per core over the last minute, rounded up; at least 1, at
// most 8.
inline int loadSlowdown() {
    double load = 0;
    if (FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf", &load) != 1) load = 0;
        std::fclose(file);
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int perCore = static_cast<int>(load / cores + 0.999);
    return std::clamp(perCore, 1, 8);
}

inline int factor() { return kSanitizerSlowdown * loadSlowdown(); }

inline int scaled(int milliseconds) { return milliseconds * factor(); }

template <typename Rep, typename Period>
std::chrono::duration<Rep, Period> scaled(std::chrono::duration<Rep, Period> bound) {
    return bound * factor();
}

// Polls the condition, off any event loop, until it holds or the scaled bound
// has passed; whether it held.
template <typename Condition, typename Rep, typename Period>
bool waitUntil(Condition condition, std::chrono::duration<Rep, Period> bound) {
    const auto deadline = std::chrono::steady_clock::now() + scaled(bound);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace patience
