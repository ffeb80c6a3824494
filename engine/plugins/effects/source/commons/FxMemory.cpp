/*
 * Routes the plug-in's allocations through malloc and free, with a countdown that tests set so
 * that one chosen allocation returns null.
 */
#include "FxMemory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "PluginExport.h"

namespace {
// Calls into the plug-in are serialised by the host, so plain globals do.
long gFailCountdown = -1;
bool gFailFired = false;

bool injectedFailure() {
    if (gFailCountdown < 0) return false;
    // Lib_FailAllocation(2) lets two allocations through and fails the third; the countdown then
    // sits at -1, which switches it off.
    if (gFailCountdown-- == 0) {
        gFailFired = true;
        return true;
    }
    return false;
}
}  // namespace

void* fxAlloc(std::size_t bytes) noexcept {
    if (injectedFailure()) return nullptr;
    // A zero-byte request still asks malloc for one byte, so null from here means failure.
    return std::malloc(bytes ? bytes : 1);
}

void* fxAllocZeroed(std::size_t count, std::size_t size) noexcept {
    if (size != 0 && count > SIZE_MAX / size) return nullptr;
    void* block = fxAlloc(count * size);
    if (block) std::memset(block, 0, count * size);
    return block;
}

void fxFree(void* block) noexcept { std::free(block); }

PRISMATICA_EXPORT void Lib_FailAllocation(int count) {
    gFailCountdown = count;
    gFailFired = false;
}

PRISMATICA_EXPORT int Lib_AllocationFailed() { return gFailFired ? 1 : 0; }
