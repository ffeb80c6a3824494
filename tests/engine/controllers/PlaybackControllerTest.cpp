// The shared steps of every playback controller: scaling frames, posting
// them, and counting frames per second.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "ControllerWorld.h"
#include "playback/FrameReadyEvent.h"
#include "core/HostFunctions.h"
#include "core/ServiceManager.h"
#include "services/BlitterServiceWrapper.h"

namespace {

class PlainController : public PlaybackController {
public:
    PlainController() : PlaybackController(40, 20, 0, 3) {}
};

// Counts the blits it passes on.
class CountingBlitter : public BlitterServiceWrapper {
public:
    explicit CountingBlitter(std::shared_ptr<BlitterServiceWrapper> real) : real(std::move(real)) {}
    // Counts the call, then passes it unchanged to the wrapped blitter.
    bool blit(CBitMap* source, CBitMap* destination, CRect* sourceRect, CRect* destinationRect,
              BlitParameters& parameters) override {
        ++blits;
        return real->blit(source, destination, sourceRect, destinationRect, parameters);
    }
    std::shared_ptr<BlitterServiceWrapper> real;
    int blits = 0;
};

// Fills every pixel with the colour and steps rows by rowBytes, since a row may be wider than
// width × 4 bytes. The whole-frame rectangle is written top, left, bottom, right.
std::shared_ptr<Frame> frameOf(int width, int height, uint32_t colour) {
    CBitMap* bitmap = AllocBitmap(width, height, 32, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            std::memcpy(static_cast<uint8_t*>(bitmap->data) + static_cast<size_t>(y) * bitmap->rowBytes + x * 4,
                        &colour, 4);
    CRect whole{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
    return std::make_shared<Frame>(bitmap, whole, TRANSFERT_COPY, MASK_NONE, 8, 3);
}

// Reads one 32-bit pixel and keeps only its low 24 bits, so the fourth byte never affects a
// comparison.
uint32_t pixel(const CBitMap* bitmap, int x, int y) {
    uint32_t value;
    std::memcpy(&value, static_cast<const uint8_t*>(bitmap->data) + static_cast<size_t>(y) * bitmap->rowBytes + x * 4, 4);
    return value & 0xFFFFFF;
}

}  // namespace

// The counting blitter is installed before the controller is made. Every case returns a 30 × 10
// bitmap. Only a frame with a non-empty bitmap is blitted, and then once; the other cases stay
// black with no blit.
TEST_F(ControllerTest, FramesAreScaledOntoAFreshBlackBitmap) {
    auto counting = std::make_shared<CountingBlitter>(BlitterWorld::get().blitter);
    T_StaticSingleton<ServiceManager>::Instance().setBlitterService(counting);
    PlainController controller;
    struct Case {
        const char* name;
        std::shared_ptr<Frame> frame;
        uint32_t expectedCentre;
        int expectedBlits;
    } cases[] = {
        {"a frame is scaled over the whole bitmap", frameOf(8, 4, 0x336699), 0x336699, 1},
        {"no frame gives black", nullptr, 0, 0},
        {"a frame without a bitmap gives black", std::make_shared<Frame>(), 0, 0},
        {"a bitmap 0 pixels wide is not blitted", frameOf(0, 4, 0xFFFFFF), 0, 0},
    };
    for (const Case& c : cases) {
        counting->blits = 0;
        std::shared_ptr<CBitMap> scaled = controller.scaleFrameBitMap(c.frame, 30, 10);
        ASSERT_TRUE(scaled) << c.name;
        EXPECT_EQ(bitmapWidth(*scaled), 30) << c.name;
        EXPECT_EQ(bitmapHeight(*scaled), 10) << c.name;
        EXPECT_EQ(pixel(scaled.get(), 15, 5), c.expectedCentre) << c.name;
        EXPECT_EQ(counting->blits, c.expectedBlits) << c.name;
    }
}

// The first event carries position and position cell 3, duration 8 and component id 3. A null
// frame still posts an event, with position and duration 0, step 1 and a black bitmap.
TEST_F(ControllerTest, PostedFramesCarryThePositionInCellsAndTheComponent) {
    auto recorder = std::make_shared<SignalRecorder>(std::vector<Signal>{OutputPreviewFrame});
    recorder->attach();
    PlainController controller;
    controller.sendFrameReadyEvent(OutputPreviewFrame, frameOf(8, 4, 0x102030), 16, 8);
    controller.sendFrameReadyEvent(OutputPreviewFrame, nullptr, 16, 8);
    auto events = recorder->events(OutputPreviewFrame);
    recorder->detach();
    ASSERT_EQ(events.size(), 2u);
    auto played = std::static_pointer_cast<FrameReadyEvent>(events[0]);
    EXPECT_EQ(played->getPosition(), 3);
    EXPECT_EQ(played->getPositionCell(), 3);
    EXPECT_EQ(played->getDuration(), 8);
    EXPECT_EQ(played->getComponentId(), 3);
    auto black = std::static_pointer_cast<FrameReadyEvent>(events[1]);
    EXPECT_EQ(black->getPosition(), 0);
    EXPECT_EQ(black->getDuration(), 0);
    EXPECT_EQ(black->getStep(), 1);
    ASSERT_TRUE(black->getBitMap());
    EXPECT_EQ(pixel(black->getBitMap().get(), 8, 4), 0u);
}

// 41 updates 24 ms apart fall at 0 to 960 ms, under a second, so nothing is posted. 20 ms more
// reaches 1004 ms, and the 42nd update posts 41, the updates counted before the second passed.
TEST_F(ControllerTest, TheFrameCounterReportsOncePerSecond) {
    auto recorder = std::make_shared<SignalRecorder>(std::vector<Signal>{FramesPerSecond});
    recorder->attach();
    auto clock = std::make_shared<ManualEngineClock>();
    PlainController controller;
    controller.setEngineClock(clock);
    for (int i = 0; i < 41; ++i) {
        controller.updateFps();
        clock->advance(24000);
    }
    EXPECT_TRUE(recorder->values(FramesPerSecond).empty());
    clock->advance(20000);
    controller.updateFps();
    EXPECT_EQ(recorder->values(FramesPerSecond), (std::vector<int>{41}));
    recorder->detach();
}
