/*
 * Hands out increasing ids from one atomic counter; relaxed ordering is used because only the
 * counter's own value matters.
 */
#include "model/IDGenerator.h"

long long IDGenerator::getNextId() {
    return lastId.fetch_add(1, std::memory_order_relaxed) + 1;
}

void IDGenerator::setLastId(long long id) {
    long long current = lastId.load(std::memory_order_relaxed);
    // On failure compare_exchange_weak reloads current, so the loop stops once the counter is at
    // or above id.
    while (id > current && !lastId.compare_exchange_weak(current, id, std::memory_order_relaxed)) {
    }
}

long long IDGenerator::getLastId() const {
    return lastId.load(std::memory_order_relaxed);
}
