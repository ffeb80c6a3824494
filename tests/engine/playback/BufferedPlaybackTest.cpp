// A renderer thread ahead of the engine, through a one-slot buffer.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "playback/BufferedPlayback.h"
#include "playback/FrameBuffer.h"
#include "playback/PlaybackVisitor.h"

namespace {

// A source whose frames carry the position they were rendered at.
class ClockSource : public Playback {
public:
    // Id 42 goes to the base Playback, so the wrapper can be checked to report the same visual
    // element id.
    explicit ClockSource(std::shared_ptr<PlaybackAttributes> attributes) : Playback(42, std::move(attributes)) {}
    std::shared_ptr<Frame> getFrame() override {
        auto frame = std::make_shared<Frame>();
        // Each frame records, as an int, the position it was rendered at, so a test can tell which
        // time a buffered frame belongs to.
        frame->setPosition(static_cast<int32_t>(position));
        ++rendered;
        return frame;
    }
    // Times below the 10000 ms duration are valid. A jump at or past the end returns false, and
    // the buffered wrapper then starts the source again from 0.
    bool jumpTo(double ms) override {
        position = ms;
        return position < 10000;
    }
    bool jumpToNextFrame() override { return jumpTo(position + frameDistance()); }
    double getDuration() override { return 10000; }
    double getBeggining() override { return 0; }
    double getPosition() override { return position; }
    double getStartCell() override { return 0; }
    double getDurationInCells() override { return 160; }
    void acceptVisit(PlaybackVisitor*) override {}
    bool stop() override {
        stopped = true;
        return true;
    }

    double position = 0;
    std::atomic<int> rendered{0};
    std::atomic<bool> stopped{false};
};

}  // namespace

TEST(BufferedPlaybackTest, FramesComeInOrderAndAJumpDropsTheOneInFlight) {
    auto attributes = std::make_shared<PlaybackAttributes>(16, 16, 40);  // 25 ms frames
    // The wrapper gets the raw source; the test keeps the pointer only to read its fields and
    // never deletes it.
    auto* source = new ClockSource(attributes);
    BufferedPlayback buffered(source);
    EXPECT_EQ(buffered.getVisualElementId(), 42);

    std::shared_ptr<Frame> first = buffered.getFrame();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPosition(), 0);
    EXPECT_EQ(buffered.getFrame(), first) << "the same frame until the engine moves on";

    EXPECT_TRUE(buffered.jumpToNextFrame());
    EXPECT_EQ(buffered.getFrame()->getPosition(), 25);
    EXPECT_DOUBLE_EQ(buffered.getPosition(), 25.0);

    // Let the renderer get ahead, then jump.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The sleep lets the renderer make the 50 ms frame ahead of time. The jump must drop it, so
    // the next frame is rendered at 5000.
    EXPECT_TRUE(buffered.jumpTo(5000));
    EXPECT_EQ(buffered.getFrame()->getPosition(), 5000) << "the next frame is rendered at the new time";
    buffered.jumpToNextFrame();
    EXPECT_EQ(buffered.getFrame()->getPosition(), 5025);
    EXPECT_TRUE(buffered.jumpTo(5025)) << "a jump to the current position changes nothing";
    EXPECT_EQ(buffered.getFrame()->getPosition(), 5025);
}

// After 20 ms the renderer has filled the one slot and waits to push. stop must still return, stop
// the source and allow a second call.
TEST(BufferedPlaybackTest, StopReturnsWhileTheRendererWaitsToPush) {
    auto attributes = std::make_shared<PlaybackAttributes>(16, 16, 40);
    auto* source = new ClockSource(attributes);
    BufferedPlayback buffered(source);
    buffered.getFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the renderer now waits on a full slot
    EXPECT_TRUE(buffered.stop());
    EXPECT_TRUE(source->stopped);
    EXPECT_TRUE(buffered.stop()) << "a second stop is harmless";
}

TEST(BufferedPlaybackTest, SourceLoopsWhenItEnds) {
    auto attributes = std::make_shared<PlaybackAttributes>(16, 16, 40);
    auto* source = new ClockSource(attributes);
    // 9990 plus one 25 ms frame passes the 10000 ms end, so the source's jump fails and the next
    // frame comes from 0.
    source->position = 9990;
    BufferedPlayback buffered(source);
    buffered.getFrame();
    buffered.jumpToNextFrame();
    EXPECT_EQ(buffered.getFrame()->getPosition(), 0) << "after its end the source starts again";
}

// dismissNextFrame drops just the next push; the push after it arrives. A push tagged with an
// older generation is dropped too, so frames made before a new generation never come out after it.
TEST(FrameBufferTest, DismissedFrameIsDropped) {
    FrameBuffer buffer;
    EXPECT_EQ(buffer.popFrame(), nullptr);
    buffer.dismissNextFrame();
    buffer.pushFrame(std::make_shared<Frame>());
    EXPECT_EQ(buffer.popFrame(), nullptr) << "the dismissed frame never arrives";
    auto frame = std::make_shared<Frame>();
    buffer.pushFrame(frame);
    EXPECT_EQ(buffer.getFrame(), frame);
    EXPECT_EQ(buffer.popFrame(), frame);
    uint64_t old = buffer.getGeneration();
    buffer.startNewGeneration();
    buffer.pushFrame(std::make_shared<Frame>(), old);
    EXPECT_EQ(buffer.popFrame(), nullptr) << "a frame of an old generation is dropped";
}
