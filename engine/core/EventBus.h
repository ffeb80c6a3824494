#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "core/Event.h"
#include "core/EventListener.h"
#include "core/Signal.h"
#include "core/T_StaticSingleton.h"

// The process-wide publish and subscribe hub. Delivery is synchronous and depth
// first on the posting thread, and no lock is held while listeners run.
//
// Each signal's list is an immutable snapshot replaced whole on every change
// (copy on write). A delivery pins the snapshot it started with, so listeners
// added or removed meanwhile (typically on the GUI thread) never disturb it:
// a listener added during a delivery misses that event, one removed during it
// may still get it. Posting costs one short mutex section and a reference
// count, no allocation.
//
// The bus never owns a listener: owners keep a shared pointer and register a
// weak one. Entries of listeners destroyed without removal are skipped, and
// purged from their list at its next change.
class EventBus : public T_StaticSingleton<EventBus> {
public:
    // Public so that tests can work on a bus of their own; the program uses Instance().
    EventBus();
    ~EventBus();

    void postEvent(std::shared_ptr<Event> event);
    // Takes ownership of a newly allocated event.
    void postEvent(Event* event);
    void postSignal(Signal signal);

    void addListener(std::weak_ptr<EventListener> listener);
    void addListener(std::weak_ptr<EventListener> listener, int count, Signal* signalList);
    // Each call removes one registration per signal.
    void removeListener(std::weak_ptr<EventListener> listener);
    void removeListener(std::weak_ptr<EventListener> listener, int count, Signal* signalList);
    // Subscribes to every signal, then delivers one EnterState to the listener.
    void addListenerSubscribeAll(std::weak_ptr<EventListener> listener);

    // Enters every registered listener once, in the order of the lowest signal
    // it subscribes to, then posts ApplicationStarted. Called once at start-up.
    void start();
    // Drops every registration.
    void reset();
    // The entries of a signal's list, dead ones not yet purged included.
    size_t entryCount(Signal signal);

private:
    typedef std::vector<std::weak_ptr<EventListener>> ListenerList;
    typedef std::shared_ptr<const ListenerList> ListenerSnapshot;

    struct SignalSlot {
        std::mutex mutex;  // guards only the exchange of the snapshot pointer
        ListenerSnapshot listeners;
    };

    static bool inRange(int signal) { return signal >= 0 && signal < kSignalListCount; }
    ListenerSnapshot snapshot(int signal);
    static std::shared_ptr<ListenerList> liveCopy(const ListenerSnapshot& old);
    void append(int signal, const std::weak_ptr<EventListener>& listener);
    void removeOne(int signal, const std::weak_ptr<EventListener>& listener);

    std::array<SignalSlot, kSignalListCount> signalSlots;
    // Serialises changes so that no two writers copy the same snapshot.
    std::mutex writeMutex;
};
