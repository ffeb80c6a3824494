#pragma once

// Script memory is capped per script: every allocation of the script library
// made while a script compiles or runs is charged to that script's budget and
// refused past the cap (the script then ends with an out-of-memory exception).

#include <atomic>
#include <cstddef>

constexpr size_t kScriptMemoryCap = 64u * 1024u * 1024u;

// Shared by a script's context and every block charged to it: the script
// library keeps some blocks (per-thread buffers) past the script's end, so a
// budget lives until the last of them is freed.
struct ScriptMemoryBudget {
    std::atomic<size_t> used{0};
    // Characters of the script's strings: they live in the C++ heap, outside
    // the library's allocations, and are charged by the string type itself.
    std::atomic<size_t> strings{0};
    std::atomic<long> references{1};
};

// A budget held by the caller; null when there is no memory.
ScriptMemoryBudget* NewScriptMemoryBudget();
void ReleaseScriptMemoryBudget(ScriptMemoryBudget* budget);

// Routes the script library's allocations through the budgets; once per process,
// before the first engine is made.
void InstallScriptMemory();

// String characters, charged to the budget of this thread's running script
// (nothing is charged without one). False, and nothing charged, when they do
// not fit under the cap.
bool ChargeScriptStrings(size_t bytes);
// Charges what a string has already taken, even past the cap.
void ForceChargeScriptStrings(size_t bytes);
// Gives characters back; never below zero (a string made by native code was
// never charged).
void RefundScriptStrings(size_t bytes);

// Charges the allocations of this thread to budget while it lives.
class ScriptMemoryScope {
public:
    explicit ScriptMemoryScope(ScriptMemoryBudget* budget);
    ~ScriptMemoryScope();
    ScriptMemoryScope(const ScriptMemoryScope&) = delete;
    ScriptMemoryScope& operator=(const ScriptMemoryScope&) = delete;

private:
    ScriptMemoryBudget* previous;
};
