#include "core/EventBus.h"

#include <set>

EventBus::EventBus() = default;

EventBus::~EventBus() = default;

EventBus::ListenerSnapshot EventBus::snapshot(int signal) {
    SignalSlot& slot = signalSlots[static_cast<size_t>(signal)];
    std::lock_guard<std::mutex> guard(slot.mutex);
    return slot.listeners;
}

void EventBus::postEvent(std::shared_ptr<Event> event) {
    if (!event) return;
    int signal = static_cast<int>(event->getSignal());
    if (!inRange(signal)) return;
    ListenerSnapshot listeners = snapshot(signal);
    if (!listeners) return;
    for (const std::weak_ptr<EventListener>& entry : *listeners) {
        // Holding the share keeps the listener alive for the whole call.
        if (std::shared_ptr<EventListener> listener = entry.lock()) listener->receiveEvent(event);
    }
}

void EventBus::postEvent(Event* event) { postEvent(std::shared_ptr<Event>(event)); }

void EventBus::postSignal(Signal signal) {
    if (!inRange(static_cast<int>(signal))) return;
    postEvent(std::make_shared<Event>(signal));
}

// The living entries of a list. Expired entries are only dropped from the
// copy, never locked, so no listener can be destroyed under the writer lock.
std::shared_ptr<EventBus::ListenerList> EventBus::liveCopy(const ListenerSnapshot& old) {
    auto copy = std::make_shared<ListenerList>();
    if (!old) return copy;
    copy->reserve(old->size() + 1);
    for (const std::weak_ptr<EventListener>& entry : *old)
        if (!entry.expired()) copy->push_back(entry);
    return copy;
}

void EventBus::append(int signal, const std::weak_ptr<EventListener>& listener) {
    if (!inRange(signal)) return;
    // Every change purges the entries of listeners destroyed without removal,
    // so that lists do not grow with listener churn.
    auto updated = liveCopy(snapshot(signal));
    updated->push_back(listener);
    SignalSlot& slot = signalSlots[static_cast<size_t>(signal)];
    std::lock_guard<std::mutex> guard(slot.mutex);
    slot.listeners = std::move(updated);
}

namespace {
bool sameOwner(const std::weak_ptr<EventListener>& a, const std::weak_ptr<EventListener>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}
}  // namespace

void EventBus::removeOne(int signal, const std::weak_ptr<EventListener>& listener) {
    if (!inRange(signal)) return;
    ListenerSnapshot old = snapshot(signal);
    if (!old) return;
    // Compared by owner rather than by locking each entry, so that no listener
    // can be destroyed here, under the writer lock. The caller holds the
    // listener alive, so a matching entry is a live one.
    for (size_t i = 0; i < old->size(); ++i) {
        if (!sameOwner((*old)[i], listener)) continue;
        auto updated = std::make_shared<ListenerList>(*old);
        updated->erase(updated->begin() + static_cast<std::ptrdiff_t>(i));
        updated = liveCopy(updated);
        SignalSlot& slot = signalSlots[static_cast<size_t>(signal)];
        std::lock_guard<std::mutex> guard(slot.mutex);
        slot.listeners = std::move(updated);
        return;
    }
}

void EventBus::addListener(std::weak_ptr<EventListener> listener) {
    std::shared_ptr<EventListener> alive = listener.lock();
    if (!alive) return;
    Signal* signals = alive->getSubscribedSignals();
    addListener(listener, alive->getSubscribedSignalsCount(), signals);
}

void EventBus::addListener(std::weak_ptr<EventListener> listener, int count, Signal* signals) {
    if (!signals || listener.expired()) return;
    std::lock_guard<std::mutex> writer(writeMutex);
    for (int i = 0; i < count; ++i) append(static_cast<int>(signals[i]), listener);
}

void EventBus::removeListener(std::weak_ptr<EventListener> listener) {
    std::shared_ptr<EventListener> alive = listener.lock();
    if (!alive) return;
    // Ask for the array first: the count is only valid after that call.
    Signal* signals = alive->getSubscribedSignals();
    removeListener(listener, alive->getSubscribedSignalsCount(), signals);
}

void EventBus::removeListener(std::weak_ptr<EventListener> listener, int count, Signal* signals) {
    std::shared_ptr<EventListener> alive = listener.lock();
    if (!alive || !signals) return;
    std::lock_guard<std::mutex> writer(writeMutex);
    for (int i = 0; i < count; ++i) removeOne(static_cast<int>(signals[i]), listener);
}

void EventBus::addListenerSubscribeAll(std::weak_ptr<EventListener> listener) {
    std::shared_ptr<EventListener> alive = listener.lock();
    if (!alive) return;
    {
        std::lock_guard<std::mutex> writer(writeMutex);
        for (int signal = 0; signal < kSignalListCount; ++signal) append(signal, listener);
    }
    alive->receiveEvent(std::make_shared<Event>(EnterState));
}

void EventBus::start() {
    // By owner, so that a listener freed during the pass cannot be confused
    // with a new one built at the same address.
    std::set<std::weak_ptr<EventListener>, std::owner_less<std::weak_ptr<EventListener>>> entered;
    for (int signal = 0; signal < kSignalListCount; ++signal) {
        // The list is read again at every step: an EnterState handler may
        // register further listeners, which are entered too when their list
        // has not been passed yet.
        for (size_t index = 0;; ++index) {
            ListenerSnapshot listeners = snapshot(signal);
            if (!listeners || index >= listeners->size()) break;
            std::shared_ptr<EventListener> listener = (*listeners)[index].lock();
            if (!listener || !entered.insert(listener).second) continue;
            listener->receiveEvent(std::make_shared<Event>(EnterState));
        }
    }
    postSignal(ApplicationStarted);
}

size_t EventBus::entryCount(Signal signal) {
    if (!inRange(static_cast<int>(signal))) return 0;
    ListenerSnapshot listeners = snapshot(static_cast<int>(signal));
    return listeners ? listeners->size() : 0;
}

void EventBus::reset() {
    std::lock_guard<std::mutex> writer(writeMutex);
    for (SignalSlot& slot : signalSlots) {
        ListenerSnapshot dropped;
        {
            std::lock_guard<std::mutex> guard(slot.mutex);
            dropped.swap(slot.listeners);
        }
    }
}
