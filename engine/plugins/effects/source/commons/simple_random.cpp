/*
 * Keeps the one generator state and advances it for callers.
 */
#include "simple_random.h"

uint32_t& CPRandomState() {
    static uint32_t next = 0;
    return next;
}

uint32_t CPRandom() {
    uint32_t& next = CPRandomState();
    next = lcgStep(next);
    return next;
}
