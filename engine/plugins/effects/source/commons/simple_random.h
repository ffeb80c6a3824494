#pragma once

#include <cstdint>

// The process-wide linear congruential generator every effect shares; its
// state starts at 0 when the library is loaded and is never reset.
uint32_t& CPRandomState();
// Advances the shared state and returns the new value.
uint32_t CPRandom();

inline uint32_t lcgStep(uint32_t s) { return s * 1103515245u + 12345u; }
