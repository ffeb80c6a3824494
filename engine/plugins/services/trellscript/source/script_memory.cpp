#include "script_memory.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include <angelscript.h>

namespace {

thread_local ScriptMemoryBudget* tBudget = nullptr;

// Each block carries its size and the budget it was charged to, in a header
// that keeps the library's 16-byte alignment.
struct alignas(16) BlockHeader {
    size_t size;
    ScriptMemoryBudget* budget;
};

void* budgetAlloc(size_t size) {
    ScriptMemoryBudget* budget = tBudget;
    if (size > kScriptMemoryCap) return nullptr;
    if (budget) {
        size_t used = budget->used.fetch_add(size, std::memory_order_relaxed) +
                      budget->strings.load(std::memory_order_relaxed);
        if (used + size > kScriptMemoryCap) {
            budget->used.fetch_sub(size, std::memory_order_relaxed);
            return nullptr;
        }
    }
    auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    if (!header) {
        if (budget) budget->used.fetch_sub(size, std::memory_order_relaxed);
        return nullptr;
    }
    if (budget) budget->references.fetch_add(1, std::memory_order_relaxed);
    header->size = size;
    header->budget = budget;
    return header + 1;
}

void budgetFree(void* memory) {
    if (!memory) return;
    BlockHeader* header = static_cast<BlockHeader*>(memory) - 1;
    if (header->budget) {
        header->budget->used.fetch_sub(header->size, std::memory_order_relaxed);
        ReleaseScriptMemoryBudget(header->budget);
    }
    std::free(header);
}

}  // namespace

bool ChargeScriptStrings(size_t bytes) {
    ScriptMemoryBudget* budget = tBudget;
    if (!budget || bytes == 0) return true;
    if (bytes > kScriptMemoryCap) return false;
    size_t strings = budget->strings.fetch_add(bytes, std::memory_order_relaxed);
    if (strings + bytes + budget->used.load(std::memory_order_relaxed) > kScriptMemoryCap) {
        budget->strings.fetch_sub(bytes, std::memory_order_relaxed);
        return false;
    }
    return true;
}

void ForceChargeScriptStrings(size_t bytes) {
    if (ScriptMemoryBudget* budget = tBudget) budget->strings.fetch_add(bytes, std::memory_order_relaxed);
}

void RefundScriptStrings(size_t bytes) {
    ScriptMemoryBudget* budget = tBudget;
    if (!budget || bytes == 0) return;
    size_t strings = budget->strings.load(std::memory_order_relaxed);
    while (!budget->strings.compare_exchange_weak(strings, strings > bytes ? strings - bytes : 0,
                                                  std::memory_order_relaxed)) {
    }
}

ScriptMemoryBudget* NewScriptMemoryBudget() { return new (std::nothrow) ScriptMemoryBudget(); }

void ReleaseScriptMemoryBudget(ScriptMemoryBudget* budget) {
    if (budget && budget->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete budget;
}

void InstallScriptMemory() { AngelScript::asSetGlobalMemoryFunctions(budgetAlloc, budgetFree); }

ScriptMemoryScope::ScriptMemoryScope(ScriptMemoryBudget* budget) : previous(tBudget) {
    // The library keeps data for each thread that compiles, runs or releases
    // a script; playback threads come and go, so the thread gives it back when
    // it ends (once, rather than on every call). The blocks stay charged to
    // the budget they were made under, which they keep alive until then.
    if (!previous) {
        thread_local struct ThreadCleanup {
            ~ThreadCleanup() { AngelScript::asThreadCleanup(); }
        } cleanup;
    }
    tBudget = budget;
}

ScriptMemoryScope::~ScriptMemoryScope() { tBudget = previous; }
