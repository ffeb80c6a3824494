/*
 * Keeps one process-wide QObject that owns a mutex-guarded queue of calls, each paired with a
 * QPointer to its guard. post appends under the lock and queues a wake-up to runNext. runNext pops
 * the oldest call under the lock and runs it unless the guard has been destroyed.
 */
#include "GuiHandOff.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

GuiHandOff* GuiHandOff::instance() {
    // Lives as long as the process; made on first use, on whichever thread, and
    // moved to the application's thread.
    static GuiHandOff* const handOff = [] {
        auto* made = new GuiHandOff;
        if (QCoreApplication* application = QCoreApplication::instance()) made->moveToThread(application->thread());
        return made;
    }();
    return handOff;
}

void GuiHandOff::post(QObject* guard, std::function<void()> call) {
    GuiHandOff* handOff = instance();
    {
        std::lock_guard<std::mutex> lock(handOff->mutex);
        handOff->waiting.emplace_back(QPointer<QObject>(guard), std::move(call));
    }
    QMetaObject::invokeMethod(handOff, &GuiHandOff::runNext, Qt::QueuedConnection);
}

void GuiHandOff::runNext() {
    std::pair<QPointer<QObject>, std::function<void()>> next;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (waiting.empty()) return;
        next = std::move(waiting.front());
        waiting.pop_front();
    }
    // Run outside the lock, so a call may post further calls without blocking on the mutex.
    if (next.first) next.second();
}
