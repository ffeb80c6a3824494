/*
 * Checks EventBus ordering, registration and delivery rules. Each test registers Recorder
 * listeners that append "name:signal" strings to a shared DeliveryLog, then drains the log with
 * take() and compares it with an expected sequence. The fixture gives every test a fresh bus and
 * log. Recorder hands its signal vector out through getSubscribedSignals and can run an onEvent
 * hook inside receiveEvent, which tests use to post, add or remove listeners mid-delivery. The
 * last two tests cover the process-wide Instance and posting while another thread churns
 * listeners.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/EventBus.h"

namespace {

// Shared record of deliveries, as "name:signal".
class DeliveryLog {
public:
    // Appends under the mutex, so adds and takes from different threads never interleave.
    void add(const std::string& entry) {
        std::lock_guard<std::mutex> guard(mutex);
        entries.push_back(entry);
    }
    // Swapping the entries out returns only what arrived since the previous take and leaves the
    // log empty, which lets a test check deliveries phase by phase.
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> guard(mutex);
        std::vector<std::string> out;
        out.swap(entries);
        return out;
    }

private:
    std::mutex mutex;
    std::vector<std::string> entries;
};

class Recorder : public EventListener {
public:
    Recorder(std::string name, std::vector<Signal> signals, DeliveryLog* log)
        : name(std::move(name)), signals(std::move(signals)), log(log) {}

    // Sets the inherited subscribedSignalsCount to the vector's size before returning its data
    // pointer. An empty vector gives a count of 0, which the bus treats as no subscriptions, as
    // ListenerWithoutSignalsIsNeverEntered expects.
    Signal* getSubscribedSignals() override {
        subscribedSignalsCount = static_cast<int>(signals.size());
        return signals.data();
    }
    // Logs before running the hook, so anything a nested post delivers appears after this
    // listener's own entry.
    void receiveEvent(std::shared_ptr<Event> event) override {
        log->add(name + ":" + std::to_string(event->getSignal()));
        if (onEvent) onEvent(event);
    }

    // Optional hook, run after logging; tests set it to change the bus while a delivery is still
    // in progress.
    std::function<void(const std::shared_ptr<Event>&)> onEvent;

private:
    std::string name;
    std::vector<Signal> signals;
    // Not owned; it points at the fixture's log, which lives for the whole test.
    DeliveryLog* log;
};

typedef std::vector<std::string> Log;

class EventBusTest : public ::testing::Test {
protected:
    std::shared_ptr<Recorder> make(const std::string& name, std::vector<Signal> signals) {
        return std::make_shared<Recorder>(name, std::move(signals), &log);
    }
    EventBus bus;
    DeliveryLog log;
};

// start sends EnterState (1) once to each listener, walking signal lists from the lowest up. D is
// entered through 2, then B through 3, then A and C through 7 in registration order, and A is not
// entered again through 20. ApplicationStarted (2) is posted afterwards and reaches only D.
TEST_F(EventBusTest, StartEntersByLowestSignalThenRegistrationOrder) {
    auto a = make("A", {ShowFeedbackMessage, ShowHelpText});  // 7, 20
    auto c = make("C", {ShowFeedbackMessage});                // 7
    auto b = make("B", {ExitState});                          // 3
    auto d = make("D", {ApplicationStarted});                 // 2
    for (auto& listener : {a, c, b, d}) bus.addListener(listener);

    bus.start();
    EXPECT_EQ(log.take(), (Log{"D:1", "B:1", "A:1", "C:1", "D:2"}));
}

// Being subscribed to EnterState itself still yields exactly one EnterState from start, followed
// by ApplicationStarted.
TEST_F(EventBusTest, ListenerOfEnterAndStartedGetsOneOfEach) {
    auto l = make("L", {EnterState, ApplicationStarted});
    bus.addListener(l);
    bus.start();
    EXPECT_EQ(log.take(), (Log{"L:1", "L:2"}));
}

TEST_F(EventBusTest, ListenerWithoutSignalsIsNeverEntered) {
    auto silent = make("S", {});
    bus.addListener(silent);
    bus.start();
    EXPECT_TRUE(log.take().empty());
}

// first is entered through list 3 and registers three listeners from inside that EnterState. early
// belongs to list 1, which was already walked, so it is missed. same is appended to list 3 and
// reached in the same walk, and later sits on list 6 and is reached when the walk gets there.
TEST_F(EventBusTest, StartEntersListenersRegisteredDuringThePassWhoseListIsStillAhead) {
    auto early = make("early", {EnterState});
    auto sameList = make("same", {ExitState});
    auto later = make("later", {ShowMessage});
    auto first = make("first", {ExitState});
    first->onEvent = [&](const std::shared_ptr<Event>& event) {
        if (event->getSignal() != EnterState) return;
        bus.addListener(early);     // list 1 is already passed
        bus.addListener(sameList);  // list 3 is being walked
        bus.addListener(later);     // list 6 is ahead
    };
    bus.addListener(first);
    bus.start();
    EXPECT_EQ(log.take(), (Log{"first:1", "same:1", "later:1"}));
}

// Each registration is a separate entry, so a double registration delivers each post twice. Each
// removeListener takes away one entry across all its signals, and removing once no entry is left
// does nothing.
TEST_F(EventBusTest, DoubleRegistrationDeliversTwiceAndOneRemovalUndoesOne) {
    auto l = make("L", {ShowMessage, ShowHelpText});
    bus.addListener(l);
    bus.addListener(l);
    bus.postSignal(ShowMessage);
    EXPECT_EQ(log.take(), (Log{"L:6", "L:6"}));

    bus.removeListener(l);
    bus.postSignal(ShowMessage);
    bus.postSignal(ShowHelpText);
    EXPECT_EQ(log.take(), (Log{"L:6", "L:20"}));

    bus.removeListener(l);
    bus.removeListener(l);  // no longer registered: nothing happens
    bus.postSignal(ShowMessage);
    EXPECT_TRUE(log.take().empty());
}

// The count-and-array overloads replace getSubscribedSignals. Removing a one-element array drops
// only ShowHelpText, so only ShowMessage (6) still arrives.
TEST_F(EventBusTest, ExplicitArraysSubscribeAndRemoveOnlyTheirSignals) {
    auto l = make("L", {});
    Signal both[] = {ShowMessage, ShowHelpText};
    Signal one[] = {ShowHelpText};
    bus.addListener(l, 2, both);
    bus.addListener(l, 1, nullptr);  // ignored
    bus.removeListener(l, 1, one);
    bus.postSignal(ShowMessage);
    bus.postSignal(ShowHelpText);
    EXPECT_EQ(log.take(), (Log{"L:6"}));
}

// With entries A, B, A, removal drops the first A, leaving B before the second A.
TEST_F(EventBusTest, RemovalTakesTheFirstRegistrationOfThatListenerOnly) {
    auto a = make("A", {ShowMessage});
    auto b = make("B", {ShowMessage});
    bus.addListener(a);
    bus.addListener(b);
    bus.addListener(a);
    bus.removeListener(a);
    bus.postSignal(ShowMessage);
    EXPECT_EQ(log.take(), (Log{"B:6", "A:6"}));
}

// The bus does not keep gone alive: once its last owner lets go, posts skip it without error, and
// add or remove through the expired weak_ptr is a no-op.
TEST_F(EventBusTest, DeadListenersAreSkippedSilently) {
    auto a = make("A", {ShowMessage});
    auto gone = make("gone", {ShowMessage});
    auto c = make("C", {ShowMessage});
    bus.addListener(a);
    bus.addListener(gone);
    bus.addListener(c);
    std::weak_ptr<EventListener> weakGone = gone;
    gone.reset();

    bus.postSignal(ShowMessage);
    EXPECT_EQ(log.take(), (Log{"A:6", "C:6"}));

    bus.addListener(weakGone);     // expired: nothing happens
    bus.removeListener(weakGone);  // likewise
    bus.postSignal(ShowMessage);
    EXPECT_EQ(log.take(), (Log{"A:6", "C:6"}));
}

// Each passing listener dies right after registration. ShowMessage staying at or below 3 entries
// (a, b, at most one dead) and EngineTick at or below 2 shows that adding purges expired entries.
// After late joins and a is removed, exactly one EngineTick entry remains, so the dead one went as
// well.
TEST_F(EventBusTest, ListenerChurnKeepsTheListsBounded) {
    // Listeners that die without removing themselves, as panels and dialogs
    // come and go, while two stay for the whole run.
    auto a = make("A", {ShowMessage, EngineTick});
    auto b = make("B", {ShowMessage});
    bus.addListener(a);
    bus.addListener(b);
    for (int i = 0; i < 5000; ++i) {
        auto passing = make("passing", {ShowMessage, EngineTick});
        bus.addListener(passing);
    }
    EXPECT_LE(bus.entryCount(ShowMessage), 3u);
    EXPECT_LE(bus.entryCount(EngineTick), 2u);
    // A removal purges too.
    auto late = make("late", {EngineTick});
    bus.addListener(late);
    bus.removeListener(a);
    EXPECT_EQ(bus.entryCount(EngineTick), 1u);
    bus.postSignal(ShowMessage);
    bus.postSignal(EngineTick);
    EXPECT_EQ(log.take(), (Log{"B:6", "late:" + std::to_string(EngineTick)}));
}

// A's hook posts ShowHelpText synchronously, so X and Y receive it before the outer ShowMessage
// delivery continues to B.
TEST_F(EventBusTest, NestedPostsAreDeliveredDepthFirst) {
    auto a = make("A", {ShowMessage});
    auto b = make("B", {ShowMessage});
    auto x = make("X", {ShowHelpText});
    auto y = make("Y", {ShowHelpText});
    a->onEvent = [&](const std::shared_ptr<Event>&) { bus.postSignal(ShowHelpText); };
    for (auto& listener : {a, b, x, y}) bus.addListener(listener);

    bus.postSignal(ShowMessage);
    EXPECT_EQ(log.take(), (Log{"A:6", "X:20", "Y:20", "B:6"}));
}

// Subscribe-all registers every signal and sends EnterState (1) straight away, as the first take
// shows. Out-of-range values in add, remove and post, and null events in both postEvent forms,
// must then neither fail nor deliver anything.
TEST_F(EventBusTest, OutOfRangeSignalsAreSilentNoOps) {
    auto all = make("all", {});
    bus.addListenerSubscribeAll(all);
    EXPECT_EQ(log.take(), (Log{"all:1"}));

    Signal bad[] = {static_cast<Signal>(-1), SignalCount, static_cast<Signal>(10000)};
    bus.addListener(all, 3, bad);
    bus.removeListener(all, 3, bad);
    bus.postSignal(SignalCount);
    bus.postSignal(static_cast<Signal>(-5));
    bus.postEvent(std::make_shared<Event>(static_cast<Signal>(461)));
    bus.postEvent(std::shared_ptr<Event>());
    bus.postEvent(static_cast<Event*>(nullptr));
    EXPECT_TRUE(log.take().empty());

    bus.postSignal(SetFrameRate);  // the last real signal still works
    EXPECT_EQ(log.take(), (Log{"all:459"}));
}

// The second Event argument is a component id, and routing ignores it, so both events reach L.
TEST_F(EventBusTest, ComponentIdIsNotFiltered) {
    auto l = make("L", {ShowMessage});
    bus.addListener(l);
    bus.postEvent(new Event(ShowMessage, 3));
    bus.postEvent(new Event(ShowMessage, 4));
    EXPECT_EQ(log.take(), (Log{"L:6", "L:6"}));
}

// reset clears registrations but leaves the bus usable; re-adding the same listener works as
// before.
TEST_F(EventBusTest, ResetDropsEveryRegistration) {
    auto l = make("L", {ShowMessage});
    bus.addListener(l);
    bus.reset();
    bus.postSignal(ShowMessage);
    EXPECT_TRUE(log.take().empty());

    bus.addListener(l);
    bus.postSignal(ShowMessage);
    EXPECT_EQ(log.take(), (Log{"L:6"}));
}

// Changes made during a delivery apply from the next post on: the delivery in
// progress keeps the list it started with.
TEST_F(EventBusTest, ChangesDuringADeliveryApplyFromTheNextPost) {
    auto adder = make("adder", {ShowMessage});
    auto removed = make("removed", {ShowMessage});
    auto added = make("added", {ShowMessage});
    bool once = false;
    adder->onEvent = [&](const std::shared_ptr<Event>&) {
        if (once) return;
        once = true;
        bus.removeListener(adder);  // itself, while running
        bus.removeListener(removed);
        bus.addListener(added);
    };
    bus.addListener(adder);
    bus.addListener(removed);

    bus.postSignal(ShowMessage);
    // removed still gets this post because the delivery keeps the list it began with. added is
    // only on the list for the next post, and adder, having removed itself, gets nothing more.
    EXPECT_EQ(log.take(), (Log{"adder:6", "removed:6"}));
    bus.postSignal(ShowMessage);
    EXPECT_EQ(log.take(), (Log{"added:6"}));
}

// The bus keeps the listener alive for its own receiveEvent call, so the owner's reset inside the
// hook does not destroy the running object; it dies once the call returns.
TEST_F(EventBusTest, ListenerReleasedByItsOwnerDuringDeliveryLivesUntilItReturns) {
    auto l = make("L", {ShowMessage});
    std::weak_ptr<Recorder> weak = l;
    bool aliveAfterRelease = false;
    l->onEvent = [&](const std::shared_ptr<Event>&) {
        l.reset();  // the owner lets go while the listener runs
        aliveAfterRelease = !weak.expired();
    };
    bus.addListener(l);
    bus.postSignal(ShowMessage);
    EXPECT_TRUE(aliveAfterRelease);
    EXPECT_TRUE(weak.expired());
}

// Four threads call Instance at once; every pointer they record must equal a later call from the
// main thread.
TEST(EventBusSingletonTest, InstanceIsOneObject) {
    EventBus* seen[4] = {};
    std::vector<std::thread> threads;
    for (auto& slot : seen) threads.emplace_back([&slot] { slot = &EventBus::Instance(); });
    for (auto& thread : threads) thread.join();
    for (EventBus* bus : seen) EXPECT_EQ(bus, &EventBus::Instance());
}

// Counts with a relaxed atomic, since receiveEvent runs on the poster thread and the count is read
// only after join.
class CountingListener : public EventListener {
public:
    void receiveEvent(std::shared_ptr<Event>) override { received.fetch_add(1, std::memory_order_relaxed); }
    std::atomic<int> received{0};
};

// One thread posts while another keeps adding, removing and dropping listeners
// of the same signal. A listener subscribed throughout gets every event once.
TEST(EventBusConcurrencyTest, PostingWhileListenersChange) {
    EventBus bus;
    Signal signal[] = {EngineTick};
    auto steady = std::make_shared<CountingListener>();
    bus.addListener(steady, 1, signal);

    constexpr int kPosts = 20000;
    std::atomic<bool> posting{true};
    std::thread poster([&] {
        for (int i = 0; i < kPosts; ++i) bus.postSignal(EngineTick);
        posting = false;
    });
    std::thread changer([&] {
        std::vector<std::shared_ptr<CountingListener>> transient;
        // Stops early once posting ends and keeps at most 8 transient listeners. On odd rounds the
        // oldest is removed; on even rounds it dies while still registered, so the purge path runs
        // alongside posts.
        for (int round = 0; round < 5000 && posting; ++round) {
            auto listener = std::make_shared<CountingListener>();
            bus.addListener(listener, 1, signal);
            transient.push_back(listener);
            if (transient.size() > 8) {
                if (round % 2) bus.removeListener(transient.front(), 1, signal);
                transient.erase(transient.begin());  // on even rounds dropped without removal
            }
        }
    });
    poster.join();
    changer.join();

    // Exactly kPosts: no event is lost or doubled for steady, whatever the churn.
    EXPECT_EQ(steady->received.load(), kPosts);
}

}  // namespace
