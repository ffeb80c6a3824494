/*
 * Stores each received event under a mutex and then hands it to the kept hook. Every query takes a
 * copy of the list under the lock and filters that copy, so tests may read while other threads
 * keep delivering.
 */
#pragma once

// Keeps every event it receives, from any thread, for the tests to look at.

#include <memory>
#include <mutex>
#include <vector>

#include "core/Event.h"
#include "core/EventListener.h"

class EventRecorder : public EventListener {
public:
    void receiveEvent(std::shared_ptr<Event> event) override {
        {
            std::lock_guard<std::mutex> guard(mutex);
            events.push_back(event);
        }
        // Called after the lock is released, so an override of kept may itself call all, of or
        // clear without deadlocking on the non-recursive mutex.
        kept(event);
    }
    std::vector<std::shared_ptr<Event>> all() {
        std::lock_guard<std::mutex> guard(mutex);
        return events;
    }
    std::vector<int> signalList() {
        std::vector<int> list;
        for (const auto& event : all()) list.push_back(event->getSignal());
        return list;
    }
    std::vector<std::shared_ptr<Event>> of(Signal signal) {
        std::vector<std::shared_ptr<Event>> list;
        for (const auto& event : all())
            if (event->getSignal() == signal) list.push_back(event);
        return list;
    }
    int count(Signal signal) { return static_cast<int>(of(signal).size()); }
    template <typename T>
    std::shared_ptr<T> last(Signal signal) {
        auto list = of(signal);
        // Null both when no event has this signal and when the latest one is not a T; earlier
        // events of that signal are not looked at.
        return list.empty() ? nullptr : std::dynamic_pointer_cast<T>(list.back());
    }
    void clear() {
        std::lock_guard<std::mutex> guard(mutex);
        events.clear();
    }

protected:
    // Called after an event has been recorded, for recorders that also act on it.
    virtual void kept(const std::shared_ptr<Event>&) {}

private:
    std::mutex mutex;
    std::vector<std::shared_ptr<Event>> events;
};
