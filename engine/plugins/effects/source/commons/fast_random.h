#pragma once

#include <cstdint>

// A table of random words drawn from the shared generator, read with two
// moving indices so that per-pixel noise costs two loads and no multiply.
class FastRandom {
public:
    FastRandom();

    uint32_t draw() {
        ++drawIndex;
        const uint32_t e = table[drawIndex & 2047u];
        mixIndex += e & 7u;
        return table[mixIndex & 2047u] >> ((e >> 5) & 15u);
    }

    // The indices wrap; only their low eleven bits select entries.
    uint32_t mixIndex;
    uint32_t drawIndex;
    uint32_t table[2048];
};
