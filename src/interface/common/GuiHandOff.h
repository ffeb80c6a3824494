#pragma once

// Hands calls from other threads to the GUI thread. A call and everything it
// captured pass through a queue under our own lock, and only a bare wake-up
// goes through Qt's event queue, so the hand-off is one that race checkers can
// see (Qt's own queue locks are invisible to them).

#include <deque>
#include <functional>
#include <mutex>
#include <utility>

#include <QObject>
#include <QPointer>

class GuiHandOff : public QObject {
    Q_OBJECT
public:
    // Queues the call to the GUI thread; it is dropped should the guard object
    // be gone by the time the GUI thread gets to it. The caller keeps the guard
    // alive until this returns.
    static void post(QObject* guard, std::function<void()> call);

private:
    GuiHandOff() = default;
    static GuiHandOff* instance();
    // Runs the oldest waiting call: one wake-up is posted per call, so a call
    // never runs later than Qt would have run it, nor before it was posted.
    void runNext();

    std::mutex mutex;
    std::deque<std::pair<QPointer<QObject>, std::function<void()>>> waiting;
};
