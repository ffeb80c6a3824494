#pragma once

// What the bus holds for a GUI object: it names the object's signals and hands
// each event to the object on the GUI thread, the only thread that may touch
// widgets. An event posted on another thread (hardware input, the engine, the
// beat detection) is queued to the object and dropped should the object be
// gone by the time the GUI thread gets to it.

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include "core/EventListener.h"
#include "GuiHandOff.h"

inline bool onGuiThread() {
    QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// Target is a QObject with a public receiveEvent(std::shared_ptr<Event>).
template <class Target>
class GuiThreadListener : public EventListener {
public:
    GuiThreadListener(Target* target, std::vector<Signal> subscribed)
        : target(target), subscribed(std::move(subscribed)) {}

    Signal* getSubscribedSignals() override {
        subscribedSignalsCount = static_cast<int>(subscribed.size());
        return subscribed.data();
    }

    void receiveEvent(std::shared_ptr<Event> event) override {
        if (!event) return;
        if (onGuiThread()) {
            if (Target* object = target.load()) object->receiveEvent(event);
            return;
        }
        // Held while queueing, so the target cannot go away in between.
        std::lock_guard<std::mutex> guard(mutex);
        Target* object = target.load();
        if (!object) return;
        GuiHandOff::post(object, [object, event] { object->receiveEvent(event); });
    }

    // The target's destructor calls this first, on the GUI thread.
    void detach() {
        std::lock_guard<std::mutex> guard(mutex);
        target.store(nullptr);
    }

private:
    std::atomic<Target*> target;
    std::mutex mutex;
    std::vector<Signal> subscribed;
};

// Runs the call on the GUI thread: at once when already there, otherwise
// queued to the object, and dropped should the object be gone by then.
template <class Object, class Call>
void runOnGuiThread(Object* object, Call call) {
    if (onGuiThread())
        call();
    else
        GuiHandOff::post(object, std::move(call));
}

// A shared pointer to a new QObject whose last release, wherever it happens,
// destroys the object on its own thread: a bus delivery on another thread may
// hold the last reference for a moment.
template <class T, typename... Arguments>
std::shared_ptr<T> makeGuiShared(Arguments&&... arguments) {
    return std::shared_ptr<T>(new T(std::forward<Arguments>(arguments)...), [](T* object) {
        if (QThread::currentThread() == object->thread())
            delete object;
        else
            object->deleteLater();
    });
}
