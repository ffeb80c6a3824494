/*
 * Checks HardwareEventsProcessor, which runs a service's processEvents in a loop on its own thread
 * from start until stop, with join waiting for that thread. CountingService counts polls on the
 * loop thread and can call stop from inside a poll. The plug-in test loads the events plug-in and
 * the fake MIDI plug-in. It posts MIDI input from one thread while two more send feedback, then
 * checks that every input reached the bus, in order, on one thread other than the test's.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "FakeMidiRecorder.h"
#include "HardwareEventsTestSupport.h"
#include "Patience.h"
#include "model/Application.h"
#include "services/HardwareEventsProcessor.h"
#include "services/HardwareEventsServiceImpl.h"

namespace {

// Counts the polls; lets a test stop the processor from inside a poll.
class CountingService : public HardwareEventsServiceWrapper {
public:
    void init() override {}
    void stop() override {}
    void processEvents() override {
        // polls is atomic because the loop thread writes it while the test reads it. A stopAfter
        // of -1 never matches, since counting starts at 1.
        int n = ++polls;
        if (n == stopAfter && processor) processor->stop();
    }
    void updateCellState(DeckID, short, CellState, CellPlayState, CellContent, CellContentType) override {}
    void clearMidiFeedback() override {}
    void initMidiFeedback(int, int) override {}

    std::atomic<int> polls{0};
    int stopAfter = -1;
    HardwareEventsProcessor* processor = nullptr;
};

// Waits for a condition in steps, at most a bounded number of times.
template <typename Condition>
bool eventually(Condition condition) {
    // Returns whether the condition held within five seconds.
    return patience::waitUntil(condition, std::chrono::seconds(5));
}

TEST(HardwareEventsProcessorTest, PollsUntilStoppedAndEndsWhenJoined) {
    auto service = std::make_shared<CountingService>();
    HardwareEventsProcessor processor(service);
    service->stopAfter = 3;
    service->processor = &processor;
    // isRunning is already true before start and turns false on stop, so it reports that stop has
    // not been called.
    EXPECT_TRUE(processor.isRunning());
    ASSERT_TRUE(processor.start());
    processor.join();
    EXPECT_FALSE(processor.isRunning());
    // With stopAfter 3, the third poll calls stop, and the loop must end without a fourth poll.
    EXPECT_EQ(service->polls.load(), 3);
}

TEST(HardwareEventsProcessorTest, StopFromAnotherThreadReturnsAtOnceAndTheLoopEnds) {
    auto service = std::make_shared<CountingService>();
    HardwareEventsProcessor processor(service);
    ASSERT_TRUE(processor.start());
    // Waiting for a first poll makes stop reach a loop that is already running.
    ASSERT_TRUE(eventually([&] { return service->polls.load() >= 1; }));
    processor.stop();
    EXPECT_FALSE(processor.isRunning());
    processor.join();
    int polls = service->polls.load();
    // The count must not move after join, which shows that the thread has really ended.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(service->polls.load(), polls) << "polled after join";
}

// Input from the MIDI plug-in's thread is posted on the processor's thread,
// while feedback comes in from two more threads.
class ProcessorWithEventsPluginTest : public HardwareEventsTest {
protected:
    EventsPlugins plugins{true};
    std::shared_ptr<Application> application = std::make_shared<Application>();
};

class ThreadRecorder : public EventListener {
public:
    Signal* getSubscribedSignals() override {
        // Records the thread that delivers each MIDI event or DmxPressed event.
        static Signal signals[] = {MidiPressed, MidiReleased, DmxPressed};
        subscribedSignalsCount = 3;
        return signals;
    }
    void receiveEvent(std::shared_ptr<Event>) override {
        std::lock_guard<std::mutex> guard(mutex);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::thread::id> seen() {
        std::lock_guard<std::mutex> guard(mutex);
        return threads;
    }

private:
    std::mutex mutex;
    std::vector<std::thread::id> threads;
};

TEST_F(ProcessorWithEventsPluginTest, DeliversInputOnItsOwnThreadBesideConcurrentFeedback) {
    if (!plugins.missing.empty()) GTEST_SKIP() << "not built: " << plugins.missing;
    ASSERT_NE(plugins.events, nullptr);
    ASSERT_NE(plugins.midi, nullptr);
    FakeMidiRecorder::get().reset();
    FakeMidiRecorder::install(plugins.midi);
    // Maps deck A's 36 cells to notes 0 to 35, so every feedback call finds a note.
    for (unsigned short cell = 0; cell < 36; ++cell) {
        application->getDeckA().getDeckCellControlMappings()->getControlMapping(cell).setMappingMidi(
            MappingMidi(MIDI_CONTROL_NOTE, MIDI_CHANNEL_1, cell, 0));
    }
    auto wrapper = std::make_shared<HardwareEventsServiceImpl>(plugins.events, application);
    wrapper->init();
    // This is the events table the fake MIDI plug-in was handed, used here to post input as that
    // plug-in would.
    EventsService* input = FakeMidiRecorder::get().eventManager();
    ASSERT_NE(input, nullptr);
    auto threads = std::make_shared<ThreadRecorder>();
    T_StaticSingleton<EventBus>::Instance().addListener(threads);

    HardwareEventsProcessor processor(wrapper);
    ASSERT_TRUE(processor.start());
    constexpr int kNotes = 200;
    std::thread midiThread([&] {
        // Even i presses note i % 128 with value 100, and odd i releases it with 0.
        for (int i = 0; i < kNotes; ++i) input->PostMIDINote(i % 128, i % 2 ? 0 : 100, 0);
    });
    // Deck B has no mappings, so each initMidiFeedback reaches MIDI only for deck A's 36 cells.
    std::vector<std::thread> feedback;
    for (int t = 0; t < 2; ++t)
        feedback.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                if (t == 0)
                    wrapper->updateCellState(DECK_A, static_cast<short>(i % 36), StateOn, PlayStateRun,
                                             ContentOccupied, ContentTypeUndefined);
                else
                    wrapper->initMidiFeedback(i % 16, 0);
            }
        });
    midiThread.join();
    for (std::thread& thread : feedback) thread.join();
    // The result is kept so that the processor stops and the listener leaves the bus before any
    // assertion can return early.
    bool all = eventually([&] { return recorder->count() >= static_cast<size_t>(kNotes); });
    processor.stop();
    processor.join();
    T_StaticSingleton<EventBus>::Instance().removeListener(threads);
    wrapper->stop();

    ASSERT_TRUE(all) << "posted " << recorder->count() << " of " << kNotes;
    std::vector<PostedInput> posted = recorder->take();
    for (int i = 0; i < kNotes; ++i) {
        // Each input is posted in the order sent, on channel 0 with control kind 0 and the note as
        // index.
        PostedInput expected{i % 2 ? MidiReleased : MidiPressed, 0, 0, i % 128, i % 2 ? 0 : 100};
        ASSERT_EQ(posted[i], expected) << "note " << i;
    }
    std::vector<std::thread::id> seen = threads->seen();
    ASSERT_EQ(seen.size(), static_cast<size_t>(kNotes));
    for (const std::thread::id& id : seen) {
        EXPECT_NE(id, std::this_thread::get_id());
        EXPECT_EQ(id, seen.front()) << "posted on more than one thread";
    }
    // Every feedback call reached MIDI: 50 single cells and 50 x 36 from the inits.
    EXPECT_EQ(FakeMidiRecorder::get().cellCalls().size(), 50u + 50u * 36u);
}

}  // namespace
