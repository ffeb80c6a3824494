#pragma once

#include <cstdint>

// A table of random words drawn from the shared generator, read with two
// moving indices so that per-pixel noise costs two loads and no multiply.
class FastRandom {
public:
    FastRandom();

    // The indices copied out for a pixel pass, so that they stay in registers.
    struct Cursor {
        const uint32_t* table;
        uint32_t drawIndex;
        uint32_t mixIndex;

        uint32_t draw() {
            ++drawIndex;
            const uint32_t e = table[drawIndex & 2047u];
            mixIndex += e & 7u;
            return table[mixIndex & 2047u] >> ((e >> 5) & 15u);
        }
        // `count` draws into `values`, the same as as many draw() calls, in
        // stages that the processor can run wide.
        void drawMany(uint32_t* values, int count);
    };
    Cursor cursor() const { return Cursor{table, drawIndex, mixIndex}; }
    void resume(const Cursor& c) {
        drawIndex = c.drawIndex;
        mixIndex = c.mixIndex;
    }
    uint32_t draw() {
        Cursor c = cursor();
        const uint32_t value = c.draw();
        resume(c);
        return value;
    }

    // The indices wrap; only their low eleven bits select entries.
    uint32_t mixIndex;
    uint32_t drawIndex;
    uint32_t table[2048];
};
