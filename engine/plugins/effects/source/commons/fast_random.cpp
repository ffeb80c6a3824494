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
    CPRandomState() = s;
    mixIndex = table[0];
    drawIndex = table[1];
}
