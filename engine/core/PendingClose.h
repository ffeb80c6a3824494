#pragma once

// A close asked for from outside (a closing signal) while long work holds the
// GUI thread, which takes the request up only once that work returns. The
// work that may be long (opening a project, switching a sequence, building
// its playbacks and scripts) runs inside a Stoppable on its thread and looks
// for the request between elements: stopped() ends it. What it leaves is half
// done, so from then on nothing may be written from the model: every writer of
// the user's files asks writesHeld() first.
class PendingClose {
public:
    // Safe in a signal handler: one lock-free store.
    static void request() noexcept;
    static bool isRequested() noexcept;

    // Marks the work of this thread, while it lives, as work a pending close
    // stops. Work elsewhere (the close itself, thumbnails drawn on their own
    // threads) is never cut short. Nests.
    class Stoppable {
    public:
        Stoppable() noexcept;
        ~Stoppable();
        Stoppable(const Stoppable&) = delete;
        Stoppable& operator=(const Stoppable&) = delete;
    };

    // Whether the work of this thread must stop now: a close is pending and
    // the thread is inside a Stoppable. Answering true holds the writes.
    static bool stopped() noexcept;
    // Whether work was stopped for the close: the model is half loaded and
    // must not reach the user's files.
    static bool writesHeld() noexcept;

    // Back to a fresh start, for tests that run several starts in one process.
    static void clear() noexcept;
};
