#pragma once

// A close asked for from outside (a closing signal) while long work holds the
// GUI thread, which takes the request up only once that work returns. The
// work that may be long (opening a project, switching a sequence, building
// its playbacks and scripts) runs inside a Stoppable on its thread and looks
// for the request between elements: stopped() ends it. What it leaves is half
// done, so from then on nothing may be written from the model: every writer of
// the user's files asks writesHeld() first.
//
// Work found stopped is not the only half-done start: a close may come while
// the start is in a stage that never looks (building the window, filling the
// sequence grid, restoring the window's layout) and find nothing stopped. So
// the start says when its open has run whole, and a close that begins before
// that holds every write as well: a close saves only after a whole open.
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
    // Whether the close must write nothing: work was stopped for it, or it
    // began before the start's open ran whole. The model may be half loaded
    // and must not reach the user's files.
    static bool writesHeld() noexcept;

    // The program's start begins its open; until openedWhole() a close is a
    // close of a stopped open. Without it (a window or controllers built on
    // their own) a close writes as ever.
    static void openingBegins() noexcept;
    // The start's open has run whole: the project read, the window built
    // around it and its layout restored. Ignored once a close was asked for or
    // has begun: a stage may have been cut short unseen.
    static void openedWhole() noexcept;
    // A close begins (or is asked for): one that comes while the start's open
    // has not run whole holds every write from now on. Safe in a signal
    // handler (lock-free atomics only).
    static void closeBegins() noexcept;

    // Back to a fresh start, for tests that run several starts in one process.
    static void clear() noexcept;
};
