#include "core/PendingClose.h"

#include <atomic>

namespace {

std::atomic<bool> requested{false};
std::atomic<bool> held{false};
// Where the start's open and the close stand, in one word: whichever of the
// open's end and the close's beginning comes first decides, also when a signal
// handler interrupts the other.
enum : int { Opening = 1, OpenedWhole = 2, CloseBegun = 4 };
std::atomic<int> phase{0};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free,
              "the signal handler sets them");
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

void PendingClose::openingBegins() noexcept { phase.fetch_or(Opening); }

void PendingClose::openedWhole() noexcept {
    if (requested.load() || held.load()) return;
    int now = phase.load();
    while ((now & CloseBegun) == 0 && !phase.compare_exchange_weak(now, now | OpenedWhole)) {
    }
}

void PendingClose::closeBegins() noexcept {
    const int before = phase.fetch_or(CloseBegun);
    if ((before & Opening) != 0 && (before & OpenedWhole) == 0) held.store(true);
}

void PendingClose::clear() noexcept {
    requested.store(false);
    held.store(false);
    phase.store(0);
}
