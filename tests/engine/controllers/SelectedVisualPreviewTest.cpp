// The selected-visual preview: what it shows for a selection or a browsed
// visual, and how it resumes looping.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ControllerWorld.h"
#include "controllers/PlaybackEngineThread.h"
#include "controllers/SelectedVisualPlaybackController.h"
#include "core/FileSystemService.h"
#include "playback/FrameReadyEvent.h"
#include "core/ServiceManager.h"
#include "model/Application.h"
#include "model/Layer.h"
#include "model/PatternFile.h"
#include "model/Sequence.h"

namespace {

class SelectedVisualPreviewTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        // The clock is handed to the controller before ProgrammingModeEntered so that the engine
        // started by that event ticks only when the test steps it. waitForSleeps(1) holds SetUp
        // until the engine has slept once on that clock, so every test begins with a running
        // engine that is waiting for a tick.
        clock = std::make_shared<ManualEngineClock>();
        sequence = std::make_unique<Sequence>();
        // The layer and both patterns are handed to the sequence; first and second are kept only
        // for their ids and durations, and are used only while sequence is alive.
        auto* layer = new Layer(0);
        first = new PatternFile("solid-FF0000");
        first->setDurationInCells(8);
        second = new PatternFile("solid-00FF00");
        // second begins where first ends, so the layer holds two 8-cell patterns back to back,
        // over cells 0–8 and 8–16.
        second->setStartCell(8);
        second->setDurationInCells(8);
        layer->addElement(first);
        layer->addElement(second);
        sequence->addLayer(layer);
        application->setProgrammingCue(sequence.get());
        // The recorder is attached before the controller is made, so the frame sent on entering
        // programming mode is caught; StartsLoopingWithNothingShown relies on that frame.
        recorder = std::make_shared<SignalRecorder>(std::vector<Signal>{VisualPreviewFrame, VisualPreviewPlayState});
        recorder->attach();
        controller = std::make_shared<SelectedVisualPlaybackController>(280, 180);
        controller->setEngineClock(clock);
        controller->receiveEvent(std::make_shared<Event>(ProgrammingModeEntered));
        ASSERT_TRUE(clock->waitForSleeps(1));
    }
    void TearDown() override {
        // Leaving programming mode stops the engine before the controller is dropped. The
        // programming cue is cleared before the sequence it points to is destroyed.
        controller->receiveEvent(std::make_shared<Event>(ProgrammingModeLeft));
        controller.reset();
        recorder->detach();
        application->setProgrammingCue(nullptr);
        sequence.reset();
        ControllerTest::TearDown();
    }

    // A failed ASSERT here returns only from this helper, so the test goes on running with the
    // failure recorded.
    void run(int ticks = 1) { ASSERT_TRUE(clock->step(ticks)) << "the engine stopped ticking"; }
    // One tick after the event lets the engine take up the new selection before the test looks at
    // it; browse works the same way.
    void select(std::vector<long long> ids) {
        controller->receiveEvent(std::make_shared<GenericListEvent<long long>>(SelectedCuesChanged, ids));
        run();
    }
    void browse(Signal signal, const std::string& name) {
        controller->receiveEvent(std::make_shared<GenericEvent<std::string>>(signal, name));
        run();
    }
    // -1 means no playback tree at all, which keeps that case apart from a tree with a length of
    // zero cells.
    int shownCells() {
        auto tree = controller->getPlayback();
        return tree ? static_cast<int>(tree->getDurationInCells()) : -1;
    }
    int engineState() { return controller->getEngine()->getCurrentStateID(); }
    void command(PlayStates state) {
        controller->receiveEvent(
            std::make_shared<GenericPairEvent<PlayStates, short>>(VisualPreviewPlayCommand, state, -1));
    }
    // The play states reported to the preview's transport buttons.
    std::vector<PlayStates> reportedStates() {
        std::vector<PlayStates> out;
        // Each play-state event carries the reported state as the first of its pair.
        for (auto& e : recorder->events(VisualPreviewPlayState))
            out.push_back(std::static_pointer_cast<GenericPairEvent<PlayStates, short>>(e)->getFirst());
        return out;
    }

    std::shared_ptr<ManualEngineClock> clock;
    std::unique_ptr<Sequence> sequence;
    PatternFile* first = nullptr;
    PatternFile* second = nullptr;
    std::shared_ptr<SignalRecorder> recorder;
    std::shared_ptr<SelectedVisualPlaybackController> controller;
};

}  // namespace

TEST_F(SelectedVisualPreviewTest, StartsLoopingWithNothingShown) {
    EXPECT_EQ(engineState(), PlaybackEngineThread::LOOP_STATE);
    EXPECT_FALSE(controller->getPlayback());
    auto frames = recorder->events(VisualPreviewFrame);
    ASSERT_FALSE(frames.empty());
    auto frame = std::static_pointer_cast<FrameReadyEvent>(frames.back());
    EXPECT_EQ(frame->getPosition(), 0);
    EXPECT_EQ(frame->getDuration(), 0);
    EXPECT_EQ(leds->count(), 0u) << "the preview never feeds the LEDs";
}

TEST_F(SelectedVisualPreviewTest, OneSelectedCueIsShownAndTwoClearThePreview) {
    // The pause is sent before anything is selected, so the following selection shows what a
    // paused preview does with a new visual.
    controller->receiveEvent(std::make_shared<GenericPairEvent<PlayStates, short>>(VisualPreviewPlayCommand,
                                                                                 PLAY_STATE_PAUSE, 0));
    select({first->getId()});
    EXPECT_EQ(shownCells(), 8);
    EXPECT_EQ(engineState(), PlaybackEngineThread::LOOP_STATE) << "a paused preview loops what is selected";

    select({first->getId(), second->getId()});
    EXPECT_FALSE(controller->getPlayback());
    // An id that is in no layer clears the preview just as two selected ids do.
    select({987654});  // not in the sequence: nothing to show
    EXPECT_FALSE(controller->getPlayback());
}

TEST_F(SelectedVisualPreviewTest, ResizingWithoutAPreviewDoesNothing) {
    // A size change with nothing shown must not create a preview. Only after first is selected
    // does lengthening it to 12 cells show up.
    controller->receiveEvent(
        std::make_shared<GenericListEvent<long long>>(CuesSizeChanged, std::vector<long long>{first->getId()}));
    run();
    EXPECT_FALSE(controller->getPlayback());
    select({first->getId()});
    first->setDurationInCells(12);
    controller->receiveEvent(
        std::make_shared<GenericListEvent<long long>>(CuesSizeChanged, std::vector<long long>{first->getId()}));
    run();
    EXPECT_EQ(shownCells(), 12);
}

TEST_F(SelectedVisualPreviewTest, BrowsedVisualsGetTheirLengthInCells) {
    std::string videos = T_StaticSingleton<ServiceManager>::Instance().getFileSystemService()->getVideosPathStr();
    // The test doubles key videos by their full path under the videos folder and scripts by name;
    // the lengths are in milliseconds.
    video->videos[videos + "ten-seconds.mov"] = 10000;
    images->images[videos + "still.png"] = true;
    scripts->lengths["solid-0000FF.ten"] = 10000;
    scripts->lengths["solid-0000FF.none"] = 0;
    struct Case {
        const char* name;
        Signal signal;
        std::string visual;
        int expectedCells;
    } cases[] = {
        {"a 10 s video", InternalVideoSelected, "ten-seconds.mov", 160},
        {"a still image (the shortest visual the model keeps)", InternalVideoSelected, "still.png", 1},
        {"a 10 s pattern", PatternSelected, "solid-0000FF.ten", 80},
        {"a pattern without a length", PatternSelected, "solid-0000FF.none", 32},
    };
    // Every case runs on the same controller, so each browse replaces the one before it. The last
    // case leaves 32 cells shown, and the unreadable-file check below relies on that.
    for (const Case& c : cases) {
        browse(c.signal, c.visual);
        EXPECT_EQ(shownCells(), c.expectedCells) << c.name;
    }
    browse(InternalVideoSelected, "neither-video-nor-image.txt");
    EXPECT_EQ(shownCells(), 32) << "an unreadable file leaves the previous preview";
}

std::string named(const std::vector<PlayStates>& states) {
    static const char* names[] = {"loop", "play", "play to last frame", "pause", "stop"};
    std::string text = "{";
    // The separator is added only once text holds more than its opening brace. Each name is looked
    // up by the state's numeric value.
    for (PlayStates state : states) text += std::string(text.size() > 1 ? ", " : "") + names[state];
    return text + "}";
}

// The buttons follow the preview as the output's and the decks' do: a visual
// played once that has ended shows Stop, once; the next one shown plays and
// shows Play again. Ends the user asked for show on their own buttons.
TEST_F(SelectedVisualPreviewTest, AVisualPlayedOnceShowsStopAtItsEndAndPlayWhenTheNextStarts) {
    // With 20 frames in the 8 cells, 30 ticks are 10 frames past first's end.
    const int pastTheEnd = 30;  // 8 cells of 62.5 ms are 20 frames of 25 ms
    struct Case {
        const char* name;
        PlayStates state;
        std::vector<PlayStates> atTheEnd;
        std::vector<PlayStates> atTheNext;
    } cases[] = {
        {"played once", PLAY_STATE_PLAY, {PLAY_STATE_STOP}, {PLAY_STATE_PLAY}},
        {"looped", PLAY_STATE_LOOP, {}, {}},
        {"played to its last frame", PLAY_STATE_PLAY_TO_LAST_FRAME, {}, {}},
        {"stopped by the user", PLAY_STATE_STOP, {}, {}},
        {"played once again", PLAY_STATE_PLAY, {PLAY_STATE_STOP}, {PLAY_STATE_PLAY}},
    };
    // The cases share one controller and run in order. The second "played once" case, coming after
    // "stopped by the user", checks that Play and Stop come back after a stop.
    for (const Case& c : cases) {
        command(c.state);
        select({first->getId()});
        // The recorder is cleared after selecting, so only the reports made while the visual runs
        // to its end are compared.
        recorder->clear();
        run(pastTheEnd);
        EXPECT_EQ(named(reportedStates()), named(c.atTheEnd)) << c.name << ": at the end";
        recorder->clear();
        select({second->getId()});
        EXPECT_EQ(named(reportedStates()), named(c.atTheNext)) << c.name << ": the next visual shown";
        recorder->clear();
        run(pastTheEnd);
        EXPECT_EQ(named(reportedStates()), named(c.atTheEnd)) << c.name << ": at the next one's end";
    }
}

TEST_F(SelectedVisualPreviewTest, APausedPreviewShowsLoopWhenItLoopsTheNextVisual) {
    command(PLAY_STATE_PAUSE);
    // A tick after the pause command, and a clear after it, leave only what the selection itself
    // reports.
    run();
    recorder->clear();
    select({first->getId()});
    EXPECT_EQ(engineState(), PlaybackEngineThread::LOOP_STATE);
    EXPECT_EQ(named(reportedStates()), named({PLAY_STATE_LOOP}));
}

TEST_F(SelectedVisualPreviewTest, AVisualThatEndedPlaysAgainOnReturnToProgrammingAndShowsPlay) {
    command(PLAY_STATE_PLAY);
    select({first->getId()});
    run(30);
    // ASSERT, because the rest of the test needs the visual to have ended and reported Stop.
    ASSERT_EQ(named(reportedStates()), named({PLAY_STATE_STOP}));
    controller->receiveEvent(std::make_shared<Event>(ProgrammingModeLeft));
    recorder->clear();
    controller->receiveEvent(std::make_shared<Event>(ProgrammingModeEntered));
    EXPECT_EQ(named(reportedStates()), named({PLAY_STATE_PLAY}));
}

// Choosing a visual in the browser clears the cue selection first; the report
// of that clearing comes after the choice and must not take it away. A cue's
// own preview goes with its selection.
TEST_F(SelectedVisualPreviewTest, ABrowsedVisualOutlivesTheSelectionClearedForIt) {
    scripts->lengths["solid-0000FF.ten"] = 10000;
    const Signal unselecting[] = {CueSelectionCleared, SequenceSelected, CuesRemovedFromSequence};
    // For each signal, a browsed visual shown over a cue's selection survives that signal (80
    // cells), while the cue's own preview (8 cells) is removed by it.
    for (Signal signal : unselecting) {
        select({first->getId()});
        ASSERT_EQ(shownCells(), 8);
        browse(PatternSelected, "solid-0000FF.ten");
        controller->receiveEvent(std::make_shared<Event>(signal));
        run();
        EXPECT_EQ(shownCells(), 80) << "signal " << signal;

        select({first->getId()});
        EXPECT_EQ(shownCells(), 8) << "signal " << signal;
        controller->receiveEvent(std::make_shared<Event>(signal));
        run();
        EXPECT_FALSE(controller->getPlayback()) << "signal " << signal;
    }
}

TEST_F(SelectedVisualPreviewTest, APatternPreviewKeepsOnlyTheScriptItPlays) {
    browse(PatternSelected, "solid-0000FF");
    ASSERT_TRUE(controller->getPlayback());
    // One live context is the one the preview plays; the one read to learn the length must already
    // be gone.
    EXPECT_EQ(scripts->liveContexts(), 1) << "the context read for the length is released";
    select({987654});  // a selection with nothing to show ends the preview
    EXPECT_FALSE(controller->getPlayback());
    EXPECT_EQ(scripts->liveContexts(), 0);
}
