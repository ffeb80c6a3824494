// What scripts draw, checked on port 0's pixels: exact for axis-aligned
// shapes, by bounding box and ink for text.

#include <fstream>
#include <sstream>

#include "ScriptWorld.h"
#include "FileContents.h"
#include "XmlNestingCases.h"

namespace {

// Colours are 0xAARRGGBB, matching the gradient test, which reads red from bits 16-23 and blue
// from bits 0-7; kBlack is what ClearPort leaves with the background these scripts start with.
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kBlue = 0xFF0000FFu;

// One pixel position in port coordinates and the exact 32-bit value it must hold after the first
// frame.
struct Probe {
    int x, y;
    uint32_t expected;
};

// A named render() body plus the pixels that check it; the name labels every failure message from
// that case.
struct DrawCase {
    const char* name;
    const char* render;  // body of render()
    std::vector<Probe> probes;
};

}  // namespace

class DrawingTest : public ScriptTest {
protected:
    // Builds a script from the optional globals text followed by a render() wrapping body, loads
    // it as name + ".ks" at the given port size, runs start, and returns the bitmap of frame 1. It
    // returns nullptr when load fails, so callers must check before reading pixels. The globals go
    // first so that render() can use variables they declare.
    const CBitMap* draw(const std::string& name, const std::string& body, int width = 64, int height = 32,
                        const std::string& globals = "") {
        void* c = load(name + ".ks", globals + "void render() {" + body + "}", width, height);
        if (!c) return nullptr;
        start(c);
        return frame(c, 1);
    }
};

TEST_F(DrawingTest, AxisAlignedDrawingIsExact) {
    // DrawRect centres its box: DrawRect(10, 10, 5, 5) paints 8..12 on both axes and leaves 7 and
    // 13 black. The quarter turn reads Rotate(250) as 90 degrees, so the 20×2 bar at (32, 16)
    // stands upright, covering y 6..25 but not x 22 or 41. Scale 2 after Translate(10, 10) moves
    // DrawRect(2, 2, 2, 2) to centre 14 with size 4, giving 12..15. In the bad-port case
    // SetPort(4) and SetPort(-1) are ignored, so ClearPort clears port 1, and port 0 still reads 0
    // outside the red square at 1..2.
    const DrawCase cases[] = {
        {"clear only", "ClearPort();", {{0, 0, kBlack}, {63, 31, kBlack}, {30, 15, kBlack}}},
        {"DrawRect bounds",
         "ClearPort(); DrawRect(10, 10, 5, 5);",
         {{8, 8, kWhite}, {12, 12, kWhite}, {7, 8, kBlack}, {13, 12, kBlack}, {8, 7, kBlack}, {12, 13, kBlack}}},
        {"DrawRect replaces pixels",
         "ClearPort(); SetForegroundColor(0x00000000); DrawRect(10, 10, 4, 4);",
         {{10, 10, 0x00000000u}, {20, 20, kBlack}}},
        {"operator Over blends",
         "ClearPort(); SetOperation(Over); SetForegroundColor(0x00000000); DrawRect(10, 10, 4, 4);",
         {{10, 10, kBlack}}},
        {"bad ports leave the current one",
         "SetPort(1); SetPort(4); SetPort(-1); ClearPort(); SetPort(0); SetForegroundColor(0xFFFF0000);"
         "SetPort(-1); DrawRect(2, 2, 2, 2);",
         {{1, 1, kRed}, {5, 5, 0u}}},
        {"quarter turn",
         "ClearPort(); Translate(32, 16); Rotate(250); DrawRect(0, 0, 20, 2);",
         {{32, 6, kWhite}, {32, 25, kWhite}, {22, 16, kBlack}, {41, 16, kBlack}}},
        {"scale and translate",
         "ClearPort(); Translate(10, 10); Scale(2, 2); DrawRect(2, 2, 2, 2);",
         {{12, 12, kWhite}, {15, 15, kWhite}, {16, 16, kBlack}, {11, 11, kBlack}}},
        {"float and int colours",
         "SetForegroundColor(1.0, 0.0, 0.0, 1.0); DrawRect(2, 2, 2, 2);"
         "SetForegroundColorInt(0, 0, 300, 255); DrawRect(6, 2, 2, 2);",
         {{1, 1, kRed}, {5, 1, kBlue}}},
        {"port as paint outlasts a later colour",
         "SetPort(1); SetBackgroundColor(0xFF0000FF); ClearPort(); SetPort(0); ClearPort();"
         "SetForegroundColorFromPort(1); SetForegroundColor(0xFFFF0000); DrawRect(4, 4, 4, 4);",
         {{3, 3, kBlue}}},
        {"a pattern goes before the port paint",
         "SetPort(1); SetBackgroundColor(0xFF0000FF); ClearPort(); SetPort(0); ClearPort();"
         "SetForegroundColorFromPort(1); SetPattern(0, 0, 0, 0xFFFF0000, 64, 0, 0xFFFF0000);"
         "SetForegroundPattern(0); DrawRect(4, 4, 4, 4);",
         {{3, 3, kRed}}},
        {"port 0 is no paint source",
         "ClearPort(); SetForegroundColorFromPort(0); DrawRect(4, 4, 4, 4);",
         {{3, 3, kWhite}}},
        {"pattern slot 10 changes nothing",
         "ClearPort(); SetPattern(10, 0, 0, 0xFFFF0000, 64, 0, 0xFFFF0000); SetForegroundPattern(10);"
         "DrawRect(4, 4, 4, 4);",
         {{3, 3, kWhite}}},
        {"line", "ClearPort(); LineWidth(2); Line(0, 20, 63, 20);", {{30, 19, kWhite}, {30, 20, kWhite}, {30, 22, kBlack}}},
        {"path fill", "ClearPort(); NewPath(); PathMoveTo(0, 0); PathLineTo(20, 0); PathLineTo(20, 20); PathLineTo(0, 20);"
                      "ClosePath(); PathFill();",
         {{0, 0, kWhite}, {19, 19, kWhite}, {20, 20, kBlack}}},
        {"pie slice", "ClearPort(); ArcFill(32, 16, 10, 0, 90);", {{35, 19, kWhite}, {29, 13, kBlack}}},
    };
    // Each case loads its own script, so state such as operation, transform, port or pattern
    // cannot carry over from one case to the next.
    for (const DrawCase& c : cases) {
        const CBitMap* b = draw("draw", c.render);
        ASSERT_NE(b, nullptr) << c.name;
        for (const Probe& p : c.probes)
            EXPECT_EQ(hex(pixel(b, p.x, p.y)), hex(p.expected)) << c.name << " at " << p.x << "," << p.y;
        // Frees this case's context before the next case loads another one under the same script
        // name.
        release(contexts.back());
    }
}

// The library holds a triangle at (0,0), (1000,0), (1000,1000) in a 1000×1000 frame, then a
// Comment, then a Commands block that mixes a CurveTo missing p2y, an Arc with only x, and a bare
// two-point line. The count must be 2, so the Comment is skipped and not counted.
TEST_F(DrawingTest, ShapeLibraryTriangleFillsItsBox) {
    writeFile("shapes.xml",
              "<Shapes><Commands width=\"1000\" height=\"1000\"><MoveTo x=\"0\" y=\"0\"/><LineTo x=\"1000\" y=\"0\"/>"
              "<LineTo x=\"1000\" y=\"1000\"/><ClosePath/></Commands>"
              "<Comment/>"
              "<Commands width=\"1000\" height=\"1000\"><CurveTo x=\"1\" y=\"1\" p1x=\"1\" p1y=\"1\" p2x=\"1\"/>"
              "<Arc x=\"3\"/><MoveTo x=\"0\" y=\"0\"/><LineTo x=\"1000\" y=\"1000\"/></Commands></Shapes>");
    // PathShapeCreate(0, 50, 50, 100, 100) fits shape 0 into a 100×100 box centred at (50, 50).
    // The triangle's upper-right half is therefore lit, for example (90, 10) and (99, 1), while
    // (10, 90) below the diagonal and (105, 50) outside the box stay black.
    void* c = load("triangle.ks", "void render() { ClearPort(); NewPath(); PathShapeCreate(0, 50, 50, 100, 100); PathFill(); }",
                   120, 120);
    start(c);
    const CBitMap* b = frame(c, 1);
    EXPECT_EQ(t.ScriptGetNumberOfShapes(c), 2) << "a Comment between two Commands";
    EXPECT_EQ(hex(pixel(b, 90, 10)), hex(kWhite));
    EXPECT_EQ(hex(pixel(b, 99, 1)), hex(kWhite));
    EXPECT_EQ(hex(pixel(b, 10, 90)), hex(kBlack));
    EXPECT_EQ(hex(pixel(b, 105, 50)), hex(kBlack));
    // The 40×40 thumbnail is never cleared, so pixels outside the triangle read 0 and not opaque
    // black.
    CBitMap* thumb = t.ScriptGetShape(c, 0, 40, 40);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(hex(pixel(thumb, 36, 3)), hex(kWhite));
    EXPECT_EQ(hex(pixel(thumb, 3, 36)), hex(0));
    t.ScriptReleaseBitMap(thumb);
    CBitMap* odd = t.ScriptGetShape(c, 1, 40, 40);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(ink(odd, 0, 0, 40, 40), 0) << "slots of unknown or incomplete commands draw nothing";
    t.ScriptReleaseBitMap(odd);
    // Index 7 is past the two shapes, yet the call still returns a bitmap, only an empty one that
    // the caller must still release.
    CBitMap* outside = t.ScriptGetShape(c, 7, 40, 40);
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(ink(outside, 0, 0, 40, 40), 0);
    t.ScriptReleaseBitMap(outside);
    // Removes the library so that later tests load with no shape file.
    std::filesystem::remove(ScriptWorld::get().folder + "shapes.xml");
}

// Every case comes from xmlCasesBeyondLimits. Each one must leave the shape count at 0, log
// "shapes.xml: it " followed by the case's reason, and leave the file byte-for-byte as written.
TEST_F(DrawingTest, ShapeLibrariesBeyondTheReadersLimitsAreRefusedUntouched) {
    const std::vector<XmlRefusedCase> cases = xmlCasesBeyondLimits("Shapes");
    const std::string path = ScriptWorld::get().folder + "shapes.xml";
    for (size_t k = 0; k < cases.size(); ++k) {
        const XmlRefusedCase& c = cases[k];
        SCOPED_TRACE(c.name);
        writeFile("shapes.xml", c.text);
        // Log length before this load, so the search below only looks at lines this case added.
        const size_t before = log().size();
        void* context =
            load("wide" + std::to_string(k) + ".ks",
                 "void render() { ClearPort(); NewPath(); PathShapeCreate(0, 10, 10, 10, 10); PathFill(); }");
        ASSERT_NE(context, nullptr);
        start(context);
        frame(context, 1);
        EXPECT_EQ(t.ScriptGetNumberOfShapes(context), 0);
        EXPECT_NE(log().find("shapes.xml: it " + c.reason, before), std::string::npos) << log().substr(before);
        EXPECT_TRUE(readFile(path) == c.text) << "the refused file was changed";
    }
    // Marks that no parser reads as attributes leave the library read.
    for (const XmlAttributesCase& c : fewXmlAttributesManyMarks("Shapes")) {
        SCOPED_TRACE(c.name);
        std::string text = c.text;
        // Adds one minimal Commands block before the closing tag; a count of exactly 1 then shows
        // the library was read despite the extra marks.
        text.insert(text.rfind("</Shapes>"), "<Commands width=\"10\" height=\"10\"><ClosePath/></Commands>");
        writeFile("shapes.xml", text);
        void* context = load("marks.ks", "void render() { ClearPort(); }");
        ASSERT_NE(context, nullptr);
        start(context);
        EXPECT_EQ(t.ScriptGetNumberOfShapes(context), 1);
    }
    std::filesystem::remove(path);
}

// With no shapes.xml, PathShapeCreate adds nothing: all 64 × 32 = 2048 pixels keep the cleared
// black, and the thumbnail has no ink at all.
TEST_F(DrawingTest, WithoutAShapeFileThereAreNoShapes) {
    void* c = load("noshapes.ks", "void render() { ClearPort(); NewPath(); PathShapeCreate(0, 10, 10, 10, 10); PathFill(); }");
    start(c);
    const CBitMap* b = frame(c, 1);
    EXPECT_EQ(t.ScriptGetNumberOfShapes(c), 0);
    EXPECT_EQ(ink(b, 0, 0, 64, 32), 64 * 32) << "only the cleared black";
    EXPECT_EQ(hex(pixel(b, 10, 10)), hex(kBlack));
    CBitMap* thumb = t.ScriptGetShape(c, 0, 16, 16);
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(ink(thumb, 0, 0, 16, 16), 0);
    t.ScriptReleaseBitMap(thumb);
}

// render() never clears the port, so the background stays 0 and every inked pixel comes from the
// text. The box tolerances allow a few pixels of side bearing: left 9..14, right within 10 + width
// − 4 .. 10 + width + 2, top no higher than 30 − 20 for size 20. The last loop requires every
// pixel in the box to be either 0 or white, which means text is drawn without antialiasing.
TEST_F(DrawingTest, TextHasInkInsideItsMeasuredBox) {
    void* c = load("text.ks",
                   "void render() { SetTextSize(20); int w = GetTextWidth(\"Hello\"); Print(\"width=\" + w);"
                   "DrawText(10, 30, \"Hello\"); }",
                   120, 40);
    start(c);
    const CBitMap* b = frame(c, 1);
    // The script prints "width=" plus GetTextWidth; printed("width") returns that value as text.
    int width = std::atoi(printed("width").c_str());
    EXPECT_GT(width, 20);
    int left, top, right, bottom;
    ASSERT_TRUE(inkBounds(b, left, top, right, bottom)) << "no text drawn";
    EXPECT_GE(left, 9);
    EXPECT_LE(left, 14);
    EXPECT_LE(right, 10 + width + 2);
    EXPECT_GE(right, 10 + width - 4);
    EXPECT_LE(bottom, 30) << "Hello has nothing below the base line";
    EXPECT_GE(top, 30 - 20);
    EXPECT_GT(ink(b, 10, 10, 10 + width, 31), 40);
    for (int x = left; x <= right; ++x)
        for (int y = top; y <= bottom; ++y) {
            uint32_t p = pixel(b, x, y);
            ASSERT_TRUE(p == 0 || p == kWhite) << "antialiased pixel " << hex(p) << " at " << x << "," << y;
        }
}

// The result is clamped to the search range: "i" fits 100000 pixels at any size, so it reports the
// top, 511. Eight M's never fit in 1 pixel, so it reports the bottom, 5.
TEST_F(DrawingTest, TextSizeForWidthSearchesBetweenFiveAndFiveHundredEleven) {
    void* c = load("fit.ks",
                   "void render() { Print(\"fits=\" + SetTextSizeForWidth(\"i\", 100000));"
                   "Print(\"never=\" + SetTextSizeForWidth(\"MMMMMMMM\", 1)); }");
    start(c);
    frame(c, 1);
    EXPECT_EQ(printed("fits"), "511");
    EXPECT_EQ(printed("never"), "5");
}

TEST_F(DrawingTest, FlameFilterCoolsASmallPort) {
    // init sets gWidth and gHeight to 2 to match the 2×2 port passed to load.
    void* c = load("flame.ks",
                   "void init() { gWidth = 2; gHeight = 2; }"
                   "void render() { SetBackgroundColor(0xFF808080); ClearPort(); Filter(0); }",
                   2, 2);
    start(c);
    const CBitMap* b = frame(c, 1);
    // 128 / 4 - 1 = 31 in every channel, alpha 0.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(hex(pixel(b, x, y)), hex(0x001F1F1Fu)) << x << "," << y;
}

// Both patterns run from red to blue across the 100-pixel port, and each is sampled at x = 50, the
// middle. With constant intensity the middle keeps red and blue both above 200, which is magenta.
// The plain gradient has both channels below 160 there.
TEST_F(DrawingTest, GradientOfEvenBrightnessGoesThroughMagenta) {
    void* c = load("hsv.ks",
                   "void render() { SetPatternWithConstantIntensity(0, 0, 0, 0xFFFF0000, 100, 0, 0xFF0000FF);"
                   "SetForegroundPattern(0); DrawRect(50, 2, 100, 4);"
                   "SetPattern(1, 0, 0, 0xFFFF0000, 100, 0, 0xFF0000FF); SetForegroundPattern(1); DrawRect(50, 8, 100, 4); }",
                   100, 10);
    start(c);
    const CBitMap* b = frame(c, 1);
    uint32_t even = pixel(b, 50, 2);
    uint32_t plain = pixel(b, 50, 8);
    auto r = [](uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); };
    auto bl = [](uint32_t p) { return static_cast<int>(p & 0xFF); };
    EXPECT_GT(r(even), 200) << hex(even);
    EXPECT_GT(bl(even), 200) << hex(even);
    EXPECT_LT(r(plain), 160) << hex(plain);
    EXPECT_LT(bl(plain), 160) << hex(plain);
}

// The cycle period is 1000. Frames at times 1 and 500 are about half a period apart, so the pixel
// at x = 30 must change.
TEST_F(DrawingTest, CyclingMovesTheGradient) {
    void* c = load("cycle.ks",
                   "void render() { SetPattern(0, 0, 0, 0xFFFF0000, 100, 0, 0xFF0000FF);"
                   "CyclePatternRGB(0, int(GetTime()), 1000); DrawRect(50, 2, 100, 4); }",
                   100, 4);
    start(c);
    uint32_t before = pixel(frame(c, 1), 30, 1);
    uint32_t after = pixel(frame(c, 500), 30, 1);
    EXPECT_NE(hex(before), hex(after));
}

// Resizing to the current 64×32 does nothing. A new size makes a new port and runs init again.
// Sizes are clamped: width 0 becomes 1 and height 100000 becomes 4096.
TEST_F(DrawingTest, ResizeMakesANewPortAndRunsInitAgain) {
    void* c = load("resize.ks", "int inits = 0; void init() { inits++; Print(\"inits=\" + inits); } void render() { ClearPort(); }");
    start(c);
    frame(c, 1);
    EXPECT_EQ(printed("inits"), "1");
    t.ScriptResize(c, 64, 32);
    EXPECT_EQ(printed("inits"), "1") << "same size: nothing happens";
    t.ScriptResize(c, 20, 10);
    EXPECT_EQ(printed("inits"), "2");
    const CBitMap* b = frame(c, 2);
    EXPECT_EQ(bitmapWidth(*b), 20);
    EXPECT_EQ(bitmapHeight(*b), 10);
    EXPECT_EQ(hex(pixel(b, 19, 9)), hex(kBlack));
    t.ScriptResize(c, 0, 100000);
    b = frame(c, 3);
    EXPECT_EQ(bitmapWidth(*b), 1);
    EXPECT_EQ(bitmapHeight(*b), 4096);
}
