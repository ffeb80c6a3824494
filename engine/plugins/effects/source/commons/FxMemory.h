#pragma once

// Every allocation of the effects plug-in goes through here, so that a failed
// allocation is always an answer (null) and never an exception, and so that
// tests can make any one allocation fail on purpose.

#include <cstddef>
#include <new>

void* fxAlloc(std::size_t bytes) noexcept;
// Zero-filled; count times size is checked for overflow.
void* fxAllocZeroed(std::size_t count, std::size_t size) noexcept;
void fxFree(void* block) noexcept;

// Arrays of plain values (no constructors run), zero-filled.
template <typename T>
T* fxAllocArray(std::size_t count) noexcept {
    return static_cast<T*>(fxAllocZeroed(count, sizeof(T)));
}

// Base of the classes the plug-in creates with new: only the nothrow form
// exists, so a missing object is a null pointer, never a throw.
struct FxAllocated {
    static void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return fxAlloc(bytes); }
    static void operator delete(void* block) noexcept { fxFree(block); }
    static void operator delete(void* block, const std::nothrow_t&) noexcept { fxFree(block); }
};

// Exported for the tests: the allocation numbered `count` from now (0 is the
// next one) fails, once; a negative count switches the injection off.
extern "C" void Lib_FailAllocation(int count);
// 1 when the injected failure has happened since the last Lib_FailAllocation.
extern "C" int Lib_AllocationFailed();
