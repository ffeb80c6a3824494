/*
 * Drives AbstractStateMachine through ScriptedState states. Each state logs "name:signal" into a
 * shared Log and returns a StateResult looked up by signal, defaulting to ActionNone. TestMachine
 * registers states with add and feeds events through post, which calls receiveEvent directly, so
 * most tests need no bus. A transition sends ExitState (3) to the old state and EnterState (1) to
 * the new one. Tests cover chained transitions on EnterState, one-step delegation, setup and
 * destruction rules, re-entrant and cross-thread events, and entry through EventBus start.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/AbstractStateMachine.h"
#include "core/EventBus.h"
#include "core/State.h"

namespace {

typedef std::vector<std::string> Log;

// Declared ahead because ScriptedState's base, State<TestMachine>, names it before its definition.
class TestMachine;

// A state that logs "name:signal" and answers from a table by signal.
class ScriptedState : public State<TestMachine> {
public:
    ScriptedState(TestMachine* owner, std::string name, Log* log) : State(owner), name(std::move(name)), log(log) {}

    // Logs before the hook runs, so a nested event appears after this one's entry. The answer is
    // looked up after the hook, so answers the hook changes already apply.
    StateResult processEvent(std::shared_ptr<Event> event) override {
        log->push_back(name + ":" + std::to_string(event->getSignal()));
        if (onEvent) onEvent(event);
        auto answer = answers.find(event->getSignal());
        return answer == answers.end() ? StateResult(ActionNone) : answer->second;
    }

    // Keyed by signal; any signal missing from the map gets ActionNone, which leaves the machine
    // where it is.
    std::map<int, StateResult> answers;
    std::function<void(const std::shared_ptr<Event>&)> onEvent;

private:
    std::string name;
    Log* log;
};

class TestMachine : public AbstractStateMachine {
public:
    explicit TestMachine(int initialId, Log* log) : AbstractStateMachine(initialId), log(log) {}

    // Static array, so the returned pointer stays valid. Only ShowMessage is subscribed, which
    // BusStartEntersTheCurrentState relies on for its post.
    Signal* getSubscribedSignals() override {
        static Signal signals[] = {ShowMessage};
        subscribedSignalsCount = 1;
        return signals;
    }

    // A state added under the machine's initial id becomes current without an EnterState, as
    // AddStateUnderInitialIdMakesItCurrentSilently shows.
    std::shared_ptr<ScriptedState> add(int id, const std::string& name) {
        auto state = std::make_shared<ScriptedState>(this, name, log);
        addState(id, state);
        return state;
    }
    // The event goes straight into the machine on the calling thread, with no bus involved.
    void post(Signal signal) { receiveEvent(std::make_shared<Event>(signal)); }

private:
    Log* log;
};

// A machine whose states use its own members on ExitState, so it leaves its
// state before those members go.
class TidyMachine : public TestMachine {
public:
    using TestMachine::TestMachine;
    // Leaving the state here lets ExitState handling run while this class's members still exist.
    // The log in DerivedMachineCanExitItsStateBeforeItsMembersGo shows no second ExitState follows
    // from the base.
    ~TidyMachine() override { exitCurrentState(); }
};

class StateMachineTest : public ::testing::Test {
protected:
    // Table-driven tests call SetUp again to get a fresh machine. Replacing the unique_ptr
    // destroys the old machine, which sends ExitState to its A, so those tests clear the log
    // first. Initial id 1 makes A current.
    void SetUp() override {
        machine = std::make_unique<TestMachine>(1, &log);
        a = machine->add(1, "A");
        b = machine->add(2, "B");
        c = machine->add(3, "C");
        d = machine->add(4, "D");
    }
    Log log;
    std::unique_ptr<TestMachine> machine;
    std::shared_ptr<ScriptedState> a, b, c, d;
};

// A handles 6, gets ExitState 3, then B gets EnterState 1, and the current id becomes 2.
TEST_F(StateMachineTest, TransitionExitsOldStateAndEntersNewOne) {
    a->answers[ShowMessage] = StateResult(ActionTransition, 2);
    machine->post(ShowMessage);
    EXPECT_EQ(log, (Log{"A:6", "A:3", "B:1"}));
    EXPECT_EQ(machine->getCurrentStateID(), 2);

    log.clear();
    machine->post(ShowMessage);
    EXPECT_EQ(log, (Log{"B:6"})) << "events now reach the new state";
}

// B answers its own EnterState with another transition, so A to B to C completes within the one
// post.
TEST_F(StateMachineTest, EnterStateTransitionsChainWithinOneEvent) {
    a->answers[ShowMessage] = StateResult(ActionTransition, 2);
    b->answers[EnterState] = StateResult(ActionTransition, 3);
    machine->post(ShowMessage);
    EXPECT_EQ(log, (Log{"A:6", "A:3", "B:1", "B:3", "C:1"}));
    EXPECT_EQ(machine->getCurrentStateID(), 3);
}

// Transitioning to the current id still runs exit then enter on A.
TEST_F(StateMachineTest, TransitionToTheCurrentIdExitsAndReenters) {
    a->answers[ShowMessage] = StateResult(ActionTransition, 1);
    machine->post(ShowMessage);
    EXPECT_EQ(log, (Log{"A:6", "A:3", "A:1"}));
    EXPECT_EQ(machine->getCurrentStateID(), 1);
}

// Delegation hands the event to state 3 (C) without changing the current state. C's answer is
// acted on only when it is a transition: to 4, with ExitState going to the current state A, not to
// C. A second delegation is not followed, so the event ends at C.
TEST_F(StateMachineTest, DelegationFollowsOneStepOnly) {
    struct Case {
        const char* name;
        StateResult delegateAnswer;
        Log expected;
        int expectedId;
    };
    const Case cases[] = {
        {"delegate moves on", StateResult(ActionTransition, 4), {"A:6", "C:6", "A:3", "D:1"}, 4},
        {"delegate consumes", StateResult(ActionNone), {"A:6", "C:6"}, 1},
        {"delegate delegates again", StateResult(ActionDelegate, 2), {"A:6", "C:6"}, 1},
    };
    for (const Case& test : cases) {
        SetUp();
        log.clear();  // the replaced machine's ExitState
        a->answers[ShowMessage] = StateResult(ActionDelegate, 3);
        c->answers[ShowMessage] = test.delegateAnswer;
        machine->post(ShowMessage);
        EXPECT_EQ(log, test.expected) << test.name;
        EXPECT_EQ(machine->getCurrentStateID(), test.expectedId) << test.name;
        log.clear();
    }
}

// Delegation is dropped for EnterState and ExitState, for id 0 and for ids with no state, so C
// never sees the event and the machine stays on 1.
TEST_F(StateMachineTest, DelegationIgnoredForEnterExitIdZeroAndUnknownIds) {
    struct Case {
        const char* name;
        Signal signal;
        int delegateTo;
    };
    const Case cases[] = {
        {"EnterState", EnterState, 3},
        {"ExitState", ExitState, 3},
        {"id 0", ShowMessage, 0},
        {"unregistered id", ShowMessage, 99},
    };
    for (const Case& test : cases) {
        SetUp();
        log.clear();  // the replaced machine's ExitState
        a->answers[test.signal] = StateResult(ActionDelegate, test.delegateTo);
        c->answers[test.signal] = StateResult(ActionTransition, 4);
        machine->post(test.signal);
        EXPECT_EQ(log, (Log{"A:" + std::to_string(test.signal)})) << test.name;
        EXPECT_EQ(machine->getCurrentStateID(), 1) << test.name;
        log.clear();
    }
}

// Until a state exists under initial id 7 there is no current state, so posts are ignored, even
// after a state under another id is added.
TEST(StateMachineSetupTest, AddStateUnderInitialIdMakesItCurrentSilently) {
    Log log;
    TestMachine machine(7, &log);
    machine.post(ShowMessage);  // no current state yet: ignored
    machine.add(3, "other");
    machine.post(ShowMessage);
    EXPECT_TRUE(log.empty());

    machine.add(7, "initial");
    EXPECT_TRUE(log.empty()) << "no EnterState on registration";
    EXPECT_EQ(machine.getCurrentStateID(), 7);
    machine.add(8, "later");
    machine.post(ShowMessage);
    EXPECT_EQ(log, (Log{"initial:6"}));
}

// A transition to the current id works as soon as that state is current: A gets ExitState, then
// EnterState.
TEST(StateMachineSetupTest, TransitionToInitialIdInConstructorEntersIt) {
    Log log;
    TestMachine machine(1, &log);
    machine.add(1, "A");
    machine.transition(1);
    EXPECT_EQ(log, (Log{"A:3", "A:1"}));
}

// With no state under initial id 1 there is no current state, so the transition is ignored and the
// id is unchanged.
TEST(StateMachineSetupTest, TransitionWithoutCurrentStateDoesNothing) {
    Log log;
    TestMachine machine(1, &log);
    machine.add(2, "B");
    machine.transition(2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(machine.getCurrentStateID(), 1);
}

// The machine exits A and records 42 as current. No state stands behind 42, so later posts and
// transitions are all ignored.
TEST_F(StateMachineTest, TransitionToUnknownIdLeavesNoCurrentStateForGood) {
    a->answers[ShowMessage] = StateResult(ActionTransition, 42);
    machine->post(ShowMessage);
    EXPECT_EQ(log, (Log{"A:6", "A:3"}));
    EXPECT_EQ(machine->getCurrentStateID(), 42);

    log.clear();
    machine->post(ShowMessage);
    machine->transition(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(machine->getCurrentStateID(), 42);
}

// Destroying the machine sends ExitState once, to the current state B only.
TEST_F(StateMachineTest, DestructionDeliversOneExitState) {
    a->answers[ShowMessage] = StateResult(ActionTransition, 2);
    machine->post(ShowMessage);
    log.clear();
    machine.reset();
    EXPECT_EQ(log, (Log{"B:3"}));
}

TEST(StateMachineSetupTest, DerivedMachineCanExitItsStateBeforeItsMembersGo) {
    Log log;
    {
        TidyMachine machine(1, &log);
        machine.add(1, "A");
    }
    EXPECT_EQ(log, (Log{"A:3"}));
}

// A posts ShowHelpText from inside its ShowMessage handling on the same thread. That nested event
// moves the machine to B, and the outer ShowMessage answer, ActionNone, then changes nothing.
TEST_F(StateMachineTest, NestedEventsOnTheSameThreadReenterTheMachine) {
    a->onEvent = [&](const std::shared_ptr<Event>& event) {
        if (event->getSignal() == ShowMessage) machine->post(ShowHelpText);
    };
    a->answers[ShowHelpText] = StateResult(ActionTransition, 2);
    machine->post(ShowMessage);
    // The nested event moved the machine on before the outer one finished.
    EXPECT_EQ(log, (Log{"A:6", "A:20", "A:3", "B:1"}));
    EXPECT_EQ(machine->getCurrentStateID(), 2);
}

TEST_F(StateMachineTest, BusStartEntersTheCurrentState) {
    EventBus bus;
    // The bus takes a shared_ptr, so ownership moves out of the fixture's unique_ptr. start enters
    // the current state A, and the ShowMessage post then reaches it.
    std::shared_ptr<TestMachine> shared(machine.release());
    bus.addListener(shared);
    bus.start();
    bus.postSignal(ShowMessage);
    EXPECT_EQ(log, (Log{"A:1", "A:6"}));
    shared.reset();
}

// Events from several threads are handled one whole event at a time: the
// handler's plain counter would be a data race otherwise.
TEST(StateMachineConcurrencyTest, EventsFromSeveralThreadsAreSerialised) {
    Log unusedLog;
    TestMachine machine(1, &unusedLog);
    // Plain int on purpose; inside counts calls currently in processEvent, and overlapped records
    // any call that found another already there.
    int handled = 0;
    std::atomic<int> inside{0};
    bool overlapped = false;

    class CountingState : public State<TestMachine> {
    public:
        CountingState(TestMachine* owner, int* handled, std::atomic<int>* inside, bool* overlapped)
            : State(owner), handled(handled), inside(inside), overlapped(overlapped) {}
        StateResult processEvent(std::shared_ptr<Event> event) override {
            // A non-zero previous value means another thread was still inside processEvent.
            if (inside->fetch_add(1) != 0) *overlapped = true;
            ++*handled;
            // Every tenth event goes round through a re-entering transition.
            StateResult result = (*handled % 10 == 0 && event->getSignal() == ShowMessage)
                                     ? StateResult(ActionTransition, 1)
                                     : StateResult(ActionNone);
            inside->fetch_sub(1);
            return result;
        }

    private:
        int* handled;
        std::atomic<int>* inside;
        bool* overlapped;
    };
    machine.addState(1, std::make_shared<CountingState>(&machine, &handled, &inside, &overlapped));

    constexpr int kThreads = 4, kEvents = 2000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kEvents; ++i) machine.post(ShowMessage);
        });
    for (auto& thread : threads) thread.join();

    EXPECT_FALSE(overlapped);
    // At least, not equal, because the ExitState and EnterState calls from each re-entering
    // transition are counted too.
    EXPECT_GE(handled, kThreads * kEvents);
    EXPECT_EQ(machine.getCurrentStateID(), 1);
}

}  // namespace
