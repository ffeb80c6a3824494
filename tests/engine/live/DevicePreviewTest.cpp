// The selected device's preview: the crop under the device, its rotation and
// flips, the fit into the preview, and the grey placeholder.

#include <gtest/gtest.h>

#include <functional>

#include "LiveWorld.h"
#include "playback/FrameReadyEvent.h"
#include "core/HostFunctions.h"
#include "core/ServiceManager.h"

namespace {

// The grey the placeholder carries; lastIsPlaceholder checks it at both ends of the 4 x 1 picture.
const uint32_t kGrey = 0x38383838;

// Pixel (x, y) of the test pictures carries its own coordinates.
uint32_t code(int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x) << 8 | static_cast<uint32_t>(y); }

// Writes each pixel through rowBytes, so row padding is respected. The low byte holds y, so the
// codes stay distinct only while heights stay below 256, which every picture here does.
std::shared_ptr<CBitMap> codedPicture(int width, int height) {
    auto picture = solidBitmap(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(picture->data) + y * picture->rowBytes)[x] = code(x, y);
    return picture;
}

int widthOf(const CBitMap* b) { return b->bounds.right - b->bounds.left; }
int heightOf(const CBitMap* b) { return b->bounds.bottom - b->bounds.top; }

// Hands out only the 4 x 1 placeholder.
class PlaceholderOnlyVideo : public AllocatorVideoService {
public:
    // Any size but 4 x 1 gets nullptr, so the crop cannot be allocated while the placeholder still
    // can.
    CBitMap* allocateBitMap(int width, int height) override {
        return width == 4 && height == 1 ? AllocBitmap(width, height, 32, 0) : nullptr;
    }
};

// A lone preview controller of 200 x 100, fed directly through send; the recorder keeps only
// SelectedDevicePreviewFrame events, which is what last reads.
class DevicePreviewTest : public LiveTest {
public:  // the case tables reach in through lambdas
    void SetUp() override {
        LiveTest::SetUp();
        recorder = std::make_shared<SignalRecorder>(std::vector<Signal>{SelectedDevicePreviewFrame});
        recorder->attach();
        preview = std::make_shared<MappingSelectedDeviceMappingController>(200, 100);
        // Device coordinates are canvas coordinates: against this 800 x 400 canvas a 400 x 200
        // picture is scaled by half, as the crop test traces.
        send(std::make_shared<GenericIdEvent<SizeF>>(CanvasResized, 0, SizeF(800, 400)));
    }
    void TearDown() override {
        preview.reset();
        recorder->detach();
        LiveTest::TearDown();
    }
    void send(const std::shared_ptr<Event>& event) { preview->receiveEvent(event); }
    // Takes the top-left corner and converts it to the centre the device stores. The event carries
    // a pointer to the fixture's own device, so later changes such as setMapped(false) act on that
    // same object.
    void select(double x, double y, double width, double height, int rotation = 0) {
        device.setCenter(CoordinateF(x + width / 2, y + height / 2));
        device.setSize(SizeF(width, height));
        device.setRotation(rotation);
        device.setMapped(true);
        send(std::make_shared<GenericPEvent<Device>>(SelectedDeviceChanged, &device));
    }
    void showOutput(const std::shared_ptr<CBitMap>& picture) {
        send(std::make_shared<FrameReadyEvent>(SelectedDeviceOutputFrame, picture, 0, 0, 1, 0));
    }
    // Returns the newest preview frame's bitmap, or null when none has been posted since the
    // recorder was last cleared.
    std::shared_ptr<CBitMap> last() {
        auto events = recorder->events(SelectedDevicePreviewFrame);
        if (events.empty()) return nullptr;
        return std::static_pointer_cast<FrameReadyEvent>(events.back())->getBitMap();
    }
    bool lastIsPlaceholder() {
        auto bitmap = last();
        return bitmap && widthOf(bitmap.get()) == 4 && heightOf(bitmap.get()) == 1 && pixelAt(bitmap.get(), 0, 0) == kGrey &&
               pixelAt(bitmap.get(), 3, 0) == kGrey;
    }

    Device device;
    std::shared_ptr<MappingSelectedDeviceMappingController> preview;
    std::shared_ptr<SignalRecorder> recorder;
};

// The 100 x 5 crop fits 200 x 100 by a factor of 2 (the height alone would allow 20), giving 200 x
// 10. Preview pixel (199, 9) therefore comes from (50 + 99, 25 + 4), the crop's last pixel.
TEST_F(DevicePreviewTest, CropsThePictureUnderTheDevice) {
    // 400 x 200 picture on an 800 x 400 canvas; device (100, 50), 202 x 10:
    // source left 50, top 25, right 150 (101 rounded down to 100), bottom 30.
    select(100, 50, 202, 10);
    showOutput(codedPicture(400, 200));
    auto bitmap = last();
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(widthOf(bitmap.get()), 200) << "100 x 5 fitted into 200 x 100";
    EXPECT_EQ(heightOf(bitmap.get()), 10);
    EXPECT_EQ(pixelAt(bitmap.get(), 0, 0), code(50, 25));
    EXPECT_EQ(pixelAt(bitmap.get(), 199, 9), code(149, 29));
}

TEST_F(DevicePreviewTest, PlaceholderCases) {
    struct Case {
        const char* name;
        std::function<void(DevicePreviewTest&)> arrange;
    } cases[] = {
        {"no device selected", [](DevicePreviewTest& t) { t.showOutput(codedPicture(400, 200)); }},
        {"device 2 pixels wide in the picture",
         [](DevicePreviewTest& t) {
             // A width of 4 canvas units is only 2 picture pixels.
             t.select(100, 50, 4, 10);
             t.showOutput(codedPicture(400, 200));
         }},
        {"device not mapped",
         [](DevicePreviewTest& t) {
             t.select(100, 50, 202, 10);
             // The device is unmapped and sent again before the frame arrives.
             t.device.setMapped(false);
             t.send(std::make_shared<GenericPEvent<Device>>(SelectedDeviceChanged, &t.device));
             t.showOutput(codedPicture(400, 200));
         }},
        {"no picture",
         [](DevicePreviewTest& t) {
             t.select(100, 50, 202, 10);
             t.showOutput(nullptr);
         }},
        {"no bitmap for the crop",
         [](DevicePreviewTest& t) {
             t.select(100, 50, 202, 10);
             auto picture = codedPicture(400, 200);
             // Only the crop allocation fails; the placeholder's 4 x 1 bitmap is still granted.
             T_StaticSingleton<ServiceManager>::Instance().setFFmpegService(std::make_shared<PlaceholderOnlyVideo>());
             t.showOutput(picture);
         }},
    };
    for (const Case& c : cases) {
        recorder->clear();
        // Each case starts with no recorded frames and the fixture's own video service, so no case
        // sees the allocator swapped in by an earlier one.
        T_StaticSingleton<ServiceManager>::Instance().setFFmpegService(video);
        c.arrange(*this);
        EXPECT_TRUE(lastIsPlaceholder()) << c.name << ": expected the grey 4 x 1 picture";
    }
}

TEST_F(DevicePreviewTest, PatternCopyRedrawsWhenAnotherDeviceIsSelected) {
    select(100, 50, 202, 10);
    auto pattern = codedPicture(400, 200);
    send(std::make_shared<FrameReadyEvent>(MappingOutputFrame, pattern, 0, 0, 1, 0));
    ASSERT_TRUE(preview->getPatternImage());
    // Pointer inequality shows that the controller copied the pattern; dropping the test's
    // reference next proves that the redraw uses that copy.
    EXPECT_NE(preview->getPatternImage(), pattern.get()) << "the controller keeps its own copy";
    pattern.reset();
    recorder->clear();
    select(0, 0, 80, 40);
    auto bitmap = last();
    ASSERT_TRUE(bitmap) << "a new selection redraws from the kept pattern";
    // The new device starts at (0, 0), so its first preview pixel is the picture's first pixel.
    EXPECT_EQ(pixelAt(bitmap.get(), 0, 0), code(0, 0));
    // A relayed performance frame drops the pattern.
    showOutput(codedPicture(400, 200));
    // A SelectedDeviceOutputFrame leaves the controller with no pattern image.
    EXPECT_EQ(preview->getPatternImage(), nullptr);
}

TEST_F(DevicePreviewTest, QuarterTurnShowsThePictureTurnedCounterClockwise) {
    // An 8 x 4 picture, the whole of it as source: centre (4, 2).
    auto picture = codedPicture(8, 4);
    // The crop is pre-filled with a distinctive colour so that pixels the rotation writes, black
    // ones included, can be told from untouched ones.
    auto crop = solidBitmap(8, 4, 0x12345678);
    // Going by the clipping cases' names, the braces run top, left, bottom, right: this is the
    // whole 8 x 4 picture on both sides.
    CRect source{0, 0, 4, 8};
    CRect destination{0, 0, 4, 8};
    preview->rotateDevicePreview(picture.get(), crop.get(), 90, source, destination);
    // Turning counterclockwise about (4, 2) moves the pixel one row below the centre to one column
    // right of it.
    EXPECT_EQ(pixelAt(crop.get(), 5, 2), code(4, 3)) << "the pixel below the centre lands right of it";
    EXPECT_EQ(pixelAt(crop.get(), 4, 2), code(4, 2)) << "the centre stays";
    EXPECT_EQ(pixelAt(crop.get(), 0, 0), 0u) << "outside the picture: black";
}

TEST_F(DevicePreviewTest, RotatedDeviceIsPreviewedThroughTheRotation) {
    select(100, 50, 202, 10, 180);
    showOutput(codedPicture(400, 200));
    auto bitmap = last();
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(widthOf(bitmap.get()), 200);
    // Half a turn keeps the 200-pixel width but must change the first pixel from the unrotated
    // crop's code(50, 25).
    EXPECT_NE(pixelAt(bitmap.get(), 0, 0), code(50, 25)) << "half a turn moves the first pixel";
}

// isRectIn clips the source to the 100 x 50 picture, moves the destination along with it, and
// reports false when nothing is left.
TEST_F(DevicePreviewTest, ClippingAtThePicturesEdges) {
    auto picture = codedPicture(100, 50);
    struct Case {
        const char* name;
        CRect source, destination;
        bool inside;
        CRect sourceAfter, destinationAfter;
    } cases[] = {
        {"10 pixels over the left edge", {0, -10, 5, 30}, {0, 0, 5, 40}, true, {0, 0, 5, 28}, {0, 12, 5, 40}},
        {"over the top edge", {-2, 10, 3, 30}, {0, 0, 5, 20}, true, {0, 10, 3, 30}, {2, 0, 5, 20}},
        {"over the right edge", {0, 90, 5, 110}, {0, 0, 5, 20}, true, {0, 90, 5, 98}, {0, 0, 5, 8}},
        {"over the bottom edge", {45, 0, 55, 8}, {0, 0, 10, 8}, true, {45, 0, 50, 8}, {0, 0, 5, 8}},
        {"wholly left", {0, -20, 5, -4}, {0, 0, 5, 16}, false, {}, {}},
        {"wholly below", {50, 0, 60, 8}, {0, 0, 10, 8}, false, {}, {}},
    };
    for (const Case& c : cases) {
        // Both rectangles are edited in place, hence the copies.
        CRect s = c.source, d = c.destination;
        // Over the bottom edge, rows 45 to 55 against a height of 50 lose 5 on both sides: source
        // bottom 55 becomes 50 and destination bottom 10 becomes 5. Wholly below starts at 50, the
        // height itself, and counts as outside.
        bool inside = preview->isRectIn(picture.get(), s, d);
        EXPECT_EQ(inside, c.inside) << c.name;
        // Rectangles are compared only when both the expected and the actual verdict say inside; a
        // wrong verdict has already failed above.
        if (!c.inside || !inside) continue;
        EXPECT_EQ((std::vector<int>{s.top, s.left, s.bottom, s.right}),
                  (std::vector<int>{c.sourceAfter.top, c.sourceAfter.left, c.sourceAfter.bottom, c.sourceAfter.right}))
            << c.name << ": source (top, left, bottom, right)";
        EXPECT_EQ((std::vector<int>{d.top, d.left, d.bottom, d.right}),
                  (std::vector<int>{c.destinationAfter.top, c.destinationAfter.left, c.destinationAfter.bottom,
                                    c.destinationAfter.right}))
            << c.name << ": destination (top, left, bottom, right)";
    }
}

TEST_F(DevicePreviewTest, FlipsMirrorRowsAndColumns) {
    auto bitmap = codedPicture(4, 3);
    // The vertical flip swaps rows 0 and 2 of the 4 x 3 picture. The horizontal flip then works on
    // that result, so (0, 0) ends up with the code from the opposite corner, (3, 2).
    preview->flipBitMapVerticaly(bitmap.get());
    EXPECT_EQ(pixelAt(bitmap.get(), 1, 0), code(1, 2));
    EXPECT_EQ(pixelAt(bitmap.get(), 1, 1), code(1, 1)) << "the middle row stays";
    preview->flipBitMapHorizontaly(bitmap.get());
    EXPECT_EQ(pixelAt(bitmap.get(), 0, 0), code(3, 2));
    EXPECT_EQ(pixelAt(bitmap.get(), 3, 2), code(0, 0));
}

TEST_F(DevicePreviewTest, FlippedDeviceShowsMirroredCrop) {
    // The flag is set before select, because select sends the device to the controller.
    device.setFlipHorizontal(1);
    select(0, 0, 80, 40);
    showOutput(codedPicture(400, 200));
    auto bitmap = last();
    ASSERT_TRUE(bitmap);
    // Crop 40 x 20 from (0, 0), mirrored: its first column is picture column 39.
    EXPECT_EQ(pixelAt(bitmap.get(), 0, 0), code(39, 0));
}

// Each case is crop w x h, limit maxW x maxH, then the expected size. 100 x 10 scales by 2 to 200
// x 20, but 10 x 100 gets width 8 rather than 10. The thin extremes keep a floor: 1 x 1000 expects
// width 4, and 1000 x 1 expects height 1.
TEST(DevicePreviewFit, KeepsTheCropsProportions) {
    struct Case {
        int w, h, maxW, maxH, width, height;
    } cases[] = {{100, 10, 200, 100, 200, 20}, {10, 100, 200, 100, 8, 100}, {100, 5, 200, 100, 200, 10},
                 {1, 1000, 200, 100, 4, 100},  {1000, 1, 200, 100, 200, 1}};
    for (const Case& c : cases) {
        int width = 0, height = 0;
        MappingSelectedDeviceMappingController::calculateApectRatioPreservingSize(c.w, c.h, c.maxW, c.maxH, width,
                                                                                  height);
        EXPECT_EQ(width, c.width) << c.w << "x" << c.h << " into " << c.maxW << "x" << c.maxH;
        EXPECT_EQ(height, c.height) << c.w << "x" << c.h << " into " << c.maxW << "x" << c.maxH;
    }
}

}  // namespace
