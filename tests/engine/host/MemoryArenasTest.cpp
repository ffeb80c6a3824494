// The heap's arenas, bounded once at the program's start.

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "InChild.h"
#include "core/MemoryArenas.h"

namespace {

// The arenas while that many threads each hold a block: a thread that finds
// no arena free takes one of its own as long as the bound allows.
int arenasWithThreadsHolding(int threads) {
    std::mutex mutex;
    std::condition_variable changed;
    int holding = 0;
    bool release = false;
    // Kept where the compiler sees them used, so that no allocation is left out.
    std::vector<void*> blocks(static_cast<size_t>(threads));
    std::vector<std::thread> started;
    for (int n = 0; n < threads; ++n)
        started.emplace_back([&, n] {
            void* block = std::malloc(4096);
            std::unique_lock<std::mutex> lock(mutex);
            blocks[static_cast<size_t>(n)] = block;
            ++holding;
            changed.notify_all();
            changed.wait(lock, [&] { return release; });
        });
    int arenas;
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return holding == threads; });
        arenas = MemoryArenas::count();
        release = true;
    }
    changed.notify_all();
    for (std::thread& thread : started) thread.join();
    for (void* block : blocks) std::free(block);
    return arenas;
}

TEST(MemoryArenas, AreBoundedUnlessTheEnvironmentChoseABound) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's allocator has no arenas";
#endif
    const int threads = 8;
    struct Case {
        const char* what;
        const char* variable;
        const char* value;
        bool bounded;
    } cases[] = {
        {"nothing chosen", nullptr, nullptr, true},
        {"MALLOC_ARENA_MAX", "MALLOC_ARENA_MAX", "8", false},
        {"tunables", "GLIBC_TUNABLES", "glibc.malloc.arena_max=8", false},
    };
    for (const Case& c : cases) {
        // Exit status: 1 bound() answered wrongly, 2 the arenas are not what it answered, 3 no count.
        const int answer = inChild([&] {
            unsetenv("MALLOC_ARENA_MAX");
            unsetenv("GLIBC_TUNABLES");
            // Set after the heap read its settings at start: only bound() reads it.
            if (c.variable) setenv(c.variable, c.value, 1);
            if (MemoryArenas::bound() != c.bounded) return 1;
            const int arenas = arenasWithThreadsHolding(threads);
            if (arenas < 1) return 3;
            return (arenas <= MemoryArenas::kBound) == c.bounded ? 0 : 2;
        });
        EXPECT_EQ(answer, 0) << c.what;
    }
}

}  // namespace
