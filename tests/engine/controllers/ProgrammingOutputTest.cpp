// The programming output: a small sequence played through a recording LED
// output, frame by frame under a hand-stepped clock.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControllerWorld.h"
#include "controllers/OutputPlaybackController.h"
#include "controllers/PlaybackEngineThread.h"
#include "playback/FrameReadyEvent.h"
#include "core/ServiceManager.h"
#include "model/Application.h"
#include "model/Layer.h"
#include "model/PatternFile.h"
#include "model/Sequence.h"
#include "model/VisualDimension.h"
#include "playback/commands/ChangeCanvasSizeCommand.h"

namespace {

const uint32_t kRed = 0xFF0000;
const uint32_t kBlue = 0x0000FF;

PatternFile* solid(const std::string& colour, int startCell, int cells) {
    auto* element = new PatternFile("solid-" + colour);
    element->setStartCell(startCell);
    element->setDurationInCells(cells);
    element->getMixingSettings().setCopyMode(TRANSFERT_COPY);
    return element;
}

class ProgrammingOutputTest : public ControllerTest {
protected:
    // The recorder is attached before any controller exists, so the entry's first frame and its
    // state report are captured.
    void SetUp() override {
        ControllerTest::SetUp();
        clock = std::make_shared<ManualEngineClock>();
        recorder = std::make_shared<SignalRecorder>(
            std::vector<Signal>{OutputPreviewFrame, PlaybackCursorMoved, PlaybackCell, FramesPerSecond,
                                OutputPreviewPlayState});
        recorder->attach();
        sequence = std::make_unique<Sequence>();
    }
    // ApplicationClosing lets the controller shut its engine down before it is released. The
    // programming cue is cleared before the sequence it points at is destroyed.
    void TearDown() override {
        if (controller) controller->receiveEvent(std::make_shared<Event>(ApplicationClosing));
        controller.reset();
        recorder->detach();
        application->setProgrammingCue(nullptr);
        sequence.reset();
        ControllerTest::TearDown();
    }

    // Layers are indexed in the order they are added, starting at 0.
    Layer* addLayer(std::initializer_list<VisualPositionElement*> elements) {
        auto* layer = new Layer(sequence->getLayerCount());
        for (VisualPositionElement* element : elements) layer->addElement(element);
        sequence->addLayer(layer);
        return layer;
    }

    // Programming mode with the sequence, in the given play state, after its first tick.
    void enter(PlayStates state) {
        // The cue is set before the controller is built. The grid event sets the divider and cell
        // width that the cursor values below depend on. The play state is chosen before
        // ProgrammingModeEntered starts the engine.
        application->setProgrammingCue(sequence.get());
        controller = std::make_shared<OutputPlaybackController>(300, 200);
        controller->setEngineClock(clock);
        controller->receiveEvent(std::make_shared<GenericEvent<VisualDimension>>(SequenceGridDimensions,
                                                                               VisualDimension(2, 20, 10)));
        controller->changePlayState(state);  // no engine yet: kept for the entry
        controller->receiveEvent(std::make_shared<Event>(ProgrammingModeEntered));
        ASSERT_TRUE(clock->waitForSleeps(1)) << "the first tick never came";
    }
    // Each step lets one more tick run after the one enter() waited for.
    void run(int ticks) { ASSERT_TRUE(clock->step(ticks)) << "the engine stopped ticking"; }

    // The play states reported to the preview's transport buttons.
    std::vector<PlayStates> reportedStates() {
        std::vector<PlayStates> out;
        for (auto& e : recorder->events(OutputPreviewPlayState))
            out.push_back(std::static_pointer_cast<GenericPairEvent<PlayStates, short>>(e)->getFirst());
        return out;
    }

    std::vector<int> framePositions() {
        std::vector<int> out;
        for (auto& e : recorder->events(OutputPreviewFrame))
            out.push_back(std::static_pointer_cast<FrameReadyEvent>(e)->getPosition());
        return out;
    }

    std::shared_ptr<ManualEngineClock> clock;
    std::shared_ptr<SignalRecorder> recorder;
    std::unique_ptr<Sequence> sequence;
    std::shared_ptr<OutputPlaybackController> controller;
};

}  // namespace

// Eight frames in all: the entry's tick and seven more, at 0, 25, ..., 175 ms.
TEST_F(ProgrammingOutputTest, EveryTickSendsOneCanvasFrameAndMovesTheCursorByGridCells) {
    addLayer({solid("FF0000", 0, 16)});
    enter(PLAY_STATE_PLAY);
    run(7);
    // 25 ms frames over 62.5 ms cells.
    EXPECT_EQ(framePositions(), (std::vector<int>{0, 0, 0, 1, 1, 2, 2, 2}));
    // Each LED frame is the 64 by 32 canvas, red at its centre.
    auto sent = leds->sent();
    ASSERT_EQ(sent.size(), 8u);
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].width, 64) << "frame " << i;
        EXPECT_EQ(sent[i].height, 32) << "frame " << i;
        EXPECT_EQ(sent[i].centre, kRed) << "frame " << i;
    }
    // Divider 2, cell width 20: 20 at cell 0, nothing at 1, 40 at 2.
    EXPECT_EQ(recorder->values(PlaybackCursorMoved), (std::vector<int>{20, 40}));
    // Cell reports follow the cursor: cells 0 and 2 only, not 1.
    EXPECT_EQ(recorder->values(PlaybackCell), (std::vector<int>{0, 2}));
    auto previews = recorder->events(OutputPreviewFrame);
    auto first = std::static_pointer_cast<FrameReadyEvent>(previews[0]);
    ASSERT_TRUE(first->getBitMap());
    auto attributes = controller->getPlaybackAttributes();
    // The preview bitmap takes the aspect-preserving width, and its duration is the sequence's 16
    // cells.
    EXPECT_EQ(bitmapWidth(*first->getBitMap()), attributes->getAspectRatioPreservedWidth());
    EXPECT_EQ(first->getDuration(), 16);
}

// 4 cells of 62.5 ms make 250 ms, ten 25 ms frames at 0 to 225 ms. The other four of the 14
// previews are black, posted with position 0 and duration 4, the sequence's length in cells.
TEST_F(ProgrammingOutputTest, APlayedOnceSequenceEndsInBlackWithTheCursorBackAtTheStart) {
    addLayer({solid("FF0000", 0, 4)});  // 250 ms
    enter(PLAY_STATE_PLAY);
    run(13);
    auto previews = recorder->events(OutputPreviewFrame);
    ASSERT_EQ(previews.size(), 14u);
    for (size_t i = 10; i < previews.size(); ++i) {
        auto frame = std::static_pointer_cast<FrameReadyEvent>(previews[i]);
        EXPECT_EQ(frame->getPosition(), 0) << "black frame " << i;
        EXPECT_EQ(frame->getDuration(), 4) << "black frame " << i;
    }
    EXPECT_EQ(leds->sent().back().centre, 0u);
    // The cursor moves at cells 0 and 2 and returns to 20, the start, when the sequence ends.
    EXPECT_EQ(recorder->values(PlaybackCursorMoved), (std::vector<int>{20, 40, 20}));
    EXPECT_EQ(recorder->values(PlaybackCell), (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(reportedStates(), (std::vector<PlayStates>{PLAY_STATE_PLAY, PLAY_STATE_STOP}))
        << "the state restored on entry, then the end, once";
}

// While nothing is shown the LED output is still fed, black at the canvas
// size, at every tick; a canvas that changes size is fed at its new size.
TEST_F(ProgrammingOutputTest, AStoppedOutputIsFedBlackAtTheCanvasSizeAsTheCanvasChanges) {
    addLayer({solid("FF0000", 0, 16)});
    enter(PLAY_STATE_STOP);
    run(3);
    auto sent = leds->sent();
    ASSERT_GE(sent.size(), 3u);
    for (const auto& frame : sent) {
        EXPECT_EQ(frame.width, 64);
        EXPECT_EQ(frame.height, 32);
        EXPECT_EQ(frame.centre, 0u);
    }
    // The resize runs as a command on the engine's next tick, and the black LED frames after it
    // are 96 by 48.
    controller->queuePlaybackCommand(std::make_shared<ChangeCanvasSizeCommand>(controller.get(), 96, 48));
    run(2);
    sent = leds->sent();
    EXPECT_EQ(sent.back().width, 96);
    EXPECT_EQ(sent.back().height, 48);
    EXPECT_EQ(sent.back().centre, 0u);
    // Played and stopped again: the black after the red is black all over.
    controller->changePlayState(PLAY_STATE_LOOP);
    run(2);
    EXPECT_EQ(leds->sent().back().centre, kRed);
    controller->changePlayState(PLAY_STATE_STOP);
    run(2);
    EXPECT_EQ(leds->sent().back().width, 96);
    EXPECT_EQ(leds->sent().back().centre, 0u);
}

TEST_F(ProgrammingOutputTest, TheFrameRateReadingFollowsTheOutputRate) {
    addLayer({solid("FF0000", 0, 16)});
    ASSERT_NO_FATAL_FAILURE(enter(PLAY_STATE_LOOP));
    ASSERT_NO_FATAL_FAILURE(run(80));  // two seconds at 40
    std::vector<int> readings = recorder->values(FramesPerSecond);
    ASSERT_EQ(readings.size(), 2u);
    EXPECT_EQ(readings[0], 40);
    EXPECT_EQ(readings[1], 39) << "the frame that crosses the second is not counted";

    // The rate goes to 60 frames a second; 200 ticks at that rate is more than three seconds,
    // enough for several readings.
    controller->receiveEvent(std::make_shared<GenericIdEvent<double>>(SetFrameRate, 0, 60.0));
    ASSERT_NO_FATAL_FAILURE(run(200));
    readings = recorder->values(FramesPerSecond);
    ASSERT_GE(readings.size(), 5u);
    EXPECT_GE(readings.back(), 59);
    EXPECT_LE(readings.back(), 60);
    // 1 entry tick + 80 + 200 = 281.
    EXPECT_EQ(leds->count(), 281u) << "one LED frame per tick";
}

TEST_F(ProgrammingOutputTest, AMoveShowsInTheNextFrame) {
    // The first layer is drawn over the others.
    Layer* top = addLayer({solid("FF0000", 0, 32)});
    addLayer({solid("0000FF", 0, 32)});
    Layer* hidden = addLayer({});
    hidden->setEnabled(false);
    // The red element is the top layer's only element.
    VisualPositionElement* red = top->getVisualElement(0);
    enter(PLAY_STATE_LOOP);
    run(1);
    EXPECT_EQ(leds->sent().back().centre, kRed);

    // The model moves red into the disabled layer before the event names its id, and the next tick
    // shows the blue layer instead.
    top->releaseElement(red);
    hidden->addElement(red);
    controller->receiveEvent(std::make_shared<GenericListEvent<long long>>(CuesMovedInSequence,
                                                                           std::vector<long long>{red->getId()}));
    run(1);
    EXPECT_EQ(leds->sent().back().centre, kBlue);
}

// ProjectClosing stops the engine. The pause from the preview's button is stored although no
// engine runs, but ProjectLoaded starts the new engine stopped: state 1, no play state sent, and
// the buttons told stop after the loop reported on entry.
TEST_F(ProgrammingOutputTest, AfterAProjectSwitchTheOutputStaysBlackUntilPlayIsPressed) {
    addLayer({solid("FF0000", 0, 16)});
    enter(PLAY_STATE_LOOP);
    controller->receiveEvent(std::make_shared<Event>(ProjectClosing));
    EXPECT_FALSE(controller->isEngineRunning());
    // No engine between the two: these are kept or dropped, never a crash.
    controller->receiveEvent(std::make_shared<GenericPairEvent<PlayStates, short>>(OutputPreviewPlayCommand,
                                                                                 PLAY_STATE_PAUSE, 0));
    controller->receiveEvent(std::make_shared<Event>(OutputPreviewSeekStart));
    controller->receiveEvent(std::make_shared<GenericEvent<int>>(OutputPreviewSeek, 3));
    controller->receiveEvent(std::make_shared<Event>(OutputPreviewSeekEnd));
    EXPECT_EQ(controller->getPlayState(), PLAY_STATE_PAUSE);

    // Read before the load, because the new engine may have slept already by the time
    // waitForSleeps is called.
    int before = clock->sleepCount();
    controller->receiveEvent(std::make_shared<Event>(ProjectLoaded));
    ASSERT_TRUE(clock->waitForSleeps(before + 1));
    run(2);
    EXPECT_EQ(controller->getEngine()->getCurrentStateID(), 1) << "no play state was sent";
    EXPECT_EQ(controller->getPlayState(), PLAY_STATE_STOP) << "the new project starts stopped";
    EXPECT_EQ(reportedStates(), (std::vector<PlayStates>{PLAY_STATE_LOOP, PLAY_STATE_STOP}))
        << "and its buttons say so";
    auto sent = leds->sent();
    // The last three LED frames come from the new engine's ticks and are all black.
    for (size_t i = sent.size() - 3; i < sent.size(); ++i) EXPECT_EQ(sent[i].centre, 0u) << "frame " << i;
}

// An unknown id in a move or size event and a null element in an add event are each skipped, and
// the red element keeps playing.
TEST_F(ProgrammingOutputTest, EditsForUnknownCuesAreSkipped) {
    addLayer({solid("FF0000", 0, 16)});
    enter(PLAY_STATE_LOOP);
    controller->receiveEvent(std::make_shared<GenericListEvent<long long>>(CuesMovedInSequence,
                                                                           std::vector<long long>{987654}));
    controller->receiveEvent(std::make_shared<GenericListEvent<long long>>(CuesSizeChanged,
                                                                           std::vector<long long>{987654}));
    controller->receiveEvent(std::make_shared<GenericListPEvent<VisualPositionElement>>(
        CuesAdded, std::vector<VisualPositionElement*>{nullptr}));
    run(1);
    EXPECT_EQ(leds->sent().back().centre, kRed);
}

// With the LED service removed before entry, the preview still posts one frame per tick, 1 + 2 =
// 3, and the LED output counts none.
TEST_F(ProgrammingOutputTest, WithoutTheLedServiceThePreviewStillPlays) {
    T_StaticSingleton<ServiceManager>::Instance().setTrellNetService(nullptr);
    addLayer({solid("FF0000", 0, 16)});
    enter(PLAY_STATE_PLAY);
    run(2);
    EXPECT_EQ(framePositions().size(), 3u);
    EXPECT_EQ(leds->count(), 0u);
}
