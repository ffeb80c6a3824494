#include "core/PendingClose.h"

#include <atomic>

namespace {

std::atomic<bool> requested{false};
std::atomic<bool> held{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler sets it");
thread_local int stoppableDepth = 0;

}  // namespace

void PendingClose::request() noexcept { requested.store(true); }

bool PendingClose::isRequested() noexcept { return requested.load(); }

PendingClose::Stoppable::Stoppable() noexcept { ++stoppableDepth; }

PendingClose::Stoppable::~Stoppable() { --stoppableDepth; }

bool PendingClose::stopped() noexcept {
    if (stoppableDepth == 0 || !requested.load()) return false;
    held.store(true);
    return true;
}

bool PendingClose::writesHeld() noexcept { return held.load(); }

void PendingClose::clear() noexcept {
    requested.store(false);
    held.store(false);
}
