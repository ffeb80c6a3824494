/*
 * Sets a bound on glibc's malloc arenas and counts the arenas glibc has now.
 */
#include "core/MemoryArenas.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace MemoryArenas {

bool bound() {
    const char* variable = std::getenv("MALLOC_ARENA_MAX");
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    // A bound already chosen in the environment is left alone, and the answer is false.
    if ((variable && *variable) || (tunables && std::strstr(tunables, "arena_max"))) return false;
    // mallopt answers 1 on success.
    return mallopt(M_ARENA_MAX, kBound) == 1;
}

int count() {
    char* text = nullptr;
    size_t size = 0;
    FILE* report = open_memstream(&text, &size);
    if (!report) return -1;
    // open_memstream fills text and size only on flush or close, so the report is read after
    // fclose.
    const bool written = malloc_info(0, report) == 0;
    std::fclose(report);
    int heaps = -1;
    if (written && text) {
        heaps = 0;
        // One <heap nr="..."> element per arena.
        for (const char* at = text; (at = std::strstr(at, "<heap nr=")) != nullptr; ++at) ++heaps;
    }
    std::free(text);
    // A report with no heap elements counts as none given.
    return heaps > 0 ? heaps : -1;
}

}  // namespace MemoryArenas
