#pragma once

// The C library's heap gives a thread of its own arena while an arena is
// free for it, up to eight per core, and keeps what an arena once held for
// the life of the process: pieces freed in the middle of an arena stay with
// it. Threads come and go all through a show (Qt's pool lets an idle thread
// go after half a minute, and the next frame to scale brings it back), and
// each brought its own arena, so resident memory only grew over days of
// play. The program bounds them once, at its start.
namespace MemoryArenas {

// Arenas the program's threads share. More would only help threads that
// allocate at the same moment on many cores.
constexpr int kBound = 2;

// Bounds the arenas to kBound, unless MALLOC_ARENA_MAX (or the allocator's
// tunables) chose a bound already. Call it before the program starts its
// threads: arenas made before stay. Answers whether the bound was set.
bool bound();

// Arenas the heap has now, counted from the allocator's own report; -1 when
// it gives none (another allocator, a sanitizer's).
int count();

}  // namespace MemoryArenas
