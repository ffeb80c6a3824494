// A deck's pattern leaf when the deck's output is resized between two frames:
// the script context gets a new drawing surface, and the frames handed to the
// deck's mixer must show that one, never the surface the resize freed.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ControllerWorld.h"
#include "model/PatternFile.h"
#include "playback/PatternPlayback.h"
#include "playback/ZoneDestinationRectangleCalculator.h"

namespace {

class PatternSurfaceTest : public ControllerTest {
protected:
    // A 64-cell solid pattern on a 300 x 200 deck output over a 64 x 32 canvas.
    std::unique_ptr<PatternPlayback> makeLeaf() {
        attributes = std::make_shared<PlaybackAttributes>(300, 200, 500);
        attributes->setCanvasSize(64, 32);
        PatternFile element("solid-FF0000");
        element.setStartCell(0);
        element.setDurationInCells(64);
        return std::make_unique<PatternPlayback>(
            &element, attributes, std::make_shared<ZoneDestinationRectangleCalculator>(attributes));
    }

    std::shared_ptr<PlaybackAttributes> attributes;
};

TEST_F(PatternSurfaceTest, FramesShowTheSurfaceOfTheLatestSize) {
    std::unique_ptr<PatternPlayback> leaf = makeLeaf();
    // Positions whose script time is still 0 (the script runs at a quarter of
    // the clip's pace), then later ones, each with a resize just before it.
    struct Case {
        double position;
        int width;
        int height;
        const char* name;
    } cases[] = {{0.0, 300, 200, "first frame"},
                 {2.0, 64, 32, "resized while the script is still at its start"},
                 {3.0, 300, 200, "resized back, still at the start"},
                 {3.5, 300, 200, "still at the start, no resize"},
                 {400.0, 120, 80, "resized once the script runs"},
                 {402.0, 120, 80, "running, no resize"}};
    for (const Case& c : cases) {
        attributes->setSize(c.width, c.height);
        leaf->jumpTo(c.position);
        std::shared_ptr<Frame> frame = leaf->getFrame();
        ASSERT_TRUE(frame) << c.name;
        ASSERT_TRUE(leaf->hasContext()) << c.name;
        EXPECT_TRUE(scripts->isCurrentBitmap(frame->getBitMap()))
            << c.name << ": expected the context's current surface, got a stale bitmap " << frame->getBitMap();
        if (!scripts->isCurrentBitmap(frame->getBitMap())) continue;
        const CRect& place = frame->getDestinationRectangle();
        EXPECT_EQ(bitmapWidth(*frame->getBitMap()), place.right - place.left) << c.name;
        EXPECT_EQ(bitmapHeight(*frame->getBitMap()), place.bottom - place.top) << c.name;
    }
}

}  // namespace
