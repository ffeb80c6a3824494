/*
 * Fills a 2048-word table from the shared generator and reads it with two indices. Each draw steps
 * drawIndex, adds the low three bits of that entry to mixIndex, and returns the entry at mixIndex
 * shifted right by bits 5..8 of the first.
 */
#include "fast_random.h"

#include "simple_random.h"

FastRandom::FastRandom() {
    uint32_t s = CPRandomState();
    for (uint32_t& entry : table) {
        s = lcgStep(s);
        const uint32_t lo = s >> 16;
        s = lcgStep(s);
        const uint32_t hi = s >> 16;
        entry = lo + (hi << 16);
    }
    // Writing the state back lets the next user continue the sequence.
    CPRandomState() = s;
    mixIndex = table[0];
    drawIndex = table[1];
}

void FastRandom::Cursor::drawMany(uint32_t* values, int count) {
    // Four draws a step: their first reads do not wait on one another.
    const uint32_t* t = table;
    uint32_t d = drawIndex, m = mixIndex;
    int i = 0;
    for (; i + 4 <= count; i += 4, d += 4) {
        const uint32_t e0 = t[(d + 1) & 2047u], e1 = t[(d + 2) & 2047u], e2 = t[(d + 3) & 2047u], e3 = t[(d + 4) & 2047u];
        const uint32_t m0 = m + (e0 & 7u), m1 = m0 + (e1 & 7u), m2 = m1 + (e2 & 7u), m3 = m2 + (e3 & 7u);
        m = m3;
        values[i] = t[m0 & 2047u] >> ((e0 >> 5) & 15u);
        values[i + 1] = t[m1 & 2047u] >> ((e1 >> 5) & 15u);
        values[i + 2] = t[m2 & 2047u] >> ((e2 >> 5) & 15u);
        values[i + 3] = t[m3 & 2047u] >> ((e3 >> 5) & 15u);
    }
    // These are stored before the tail, so draw() continues from them.
    drawIndex = d;
    mixIndex = m;
    for (; i < count; ++i) values[i] = draw();
}
