// The kaleidoscopes: every output pixel is a pixel of the input, the picture
// is mirror-symmetric about its centre, the cyclic names repeat, and 16-bit
// pictures get the geometry of 32-bit ones.

#include "PrismaticaWorld.h"

namespace {

// Four plain kaleidoscopes and their four cyclic forms; the cyclic ones take no parameters.
const char* const kKaleidoscopes[] = {"Triangle Kaleido", "Cyclic Triangle Kaleido", "Square Kaleido",
                                      "Square Kaleido Cyclic",   "Hexagon Kaleido", "Hexagon Kaleido Cyclic",
                                      "Lozenge Kaleido",  "Lozenge Kaleido Cyclic"};

// Every name without "Triangle" counts as the square family: square, hexagon and lozenge. Only
// this family is held to top-bottom symmetry.
bool squareFamily(const std::string& name) { return name.find("Triangle") == std::string::npos; }

// A source whose every pixel carries a mark the output can be checked for.
Picture markedSource(int width, int height, int bits) {
    Picture p(width, height, bits);
    // The seed depends on the size, so each size gets its own repeatable random picture.
    p.randomize(static_cast<uint32_t>(width * 31 + height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The random content stays in the low 24 bits (or 15 bits at 16-bit depth), and a mark
            // is forced into the rest: a top byte of 0x11, or the top bit of a 16-bit pixel.
            if (bits == 32)
                p.set32(x, y, (p.get32(x, y) & 0xFFFFFF) | 0x11000000u);
            else
                p.set16(x, y, p.get16(x, y) | 0x8000);
        }
    return p;
}

// Destinations are filled with 0 before each render, and 0 carries neither mark, so any pixel the
// effect never wrote fails this check.
bool marked(uint32_t pixel, int bits) { return bits == 32 ? (pixel >> 24) == 0x11 : (pixel & 0x8000) != 0; }

}  // namespace

TEST(PrismaticaKaleido, EveryPixelOfEverySizeComesFromTheInput) {
    struct Size {
        int sw, sh, dw, dh;
    } sizes[] = {{64, 48, 64, 48}, {48, 64, 48, 64}, {63, 47, 63, 47}, {8, 8, 8, 8}, {1, 9, 1, 9},
                 {9, 1, 9, 1},     {2, 2, 2, 2},     {1, 1, 1, 1},     {3, 200, 3, 200}, {40, 30, 17, 60}};
    for (int bits : {32, 16}) {
        for (const Size& s : sizes) {
            const Picture source = markedSource(s.sw, s.sh, bits);
            Picture input = source;
            for (const char* name : kKaleidoscopes) {
                Picture destination(s.dw, s.dh, bits);
                Running effect(name, input.bm(), destination.bm());
                ASSERT_TRUE(effect) << name;
                // Several times are rendered so that rotation and the cyclic motion cannot steer
                // any read outside the input.
                for (long time : {0L, 700L, 2100L}) {
                    destination.fill(0);
                    effect.render(params(90, 200, 40, 10), input.bm(), time);
                    int unwritten = 0;
                    for (int y = 0; y < s.dh; ++y)
                        for (int x = 0; x < s.dw; ++x) unwritten += marked(destination.at(x, y), bits) ? 0 : 1;
                    EXPECT_EQ(unwritten, 0) << name << " " << s.dw << "x" << s.dh << " at " << bits << " bits, t " << time;
                }
            }
        }
    }
}

TEST(PrismaticaKaleido, ThePatternIsMirroredAboutTheCentre) {
    const Picture source = markedSource(80, 60, 32);
    Picture input = source;
    for (const char* name : kKaleidoscopes) {
        Picture destination(96, 64);
        Running effect(name, input.bm(), destination.bm());
        effect.render(params(30, 100, 200), input.bm(), 1234);
        // Both sizes are even, so the centre falls between pixels and column cx-1-j mirrors column
        // cx+j.
        const int cx = 48, cy = 32;
        int leftRight = 0, topBottom = 0;
        for (int y = 0; y < 64; ++y)
            for (int j = 0; j < cx; ++j) leftRight += destination.get32(cx - 1 - j, y) != destination.get32(cx + j, y);
        for (int i = 0; i < cy; ++i)
            for (int x = 0; x < 96; ++x) topBottom += destination.get32(x, cy - 1 - i) != destination.get32(x, cy + i);
        EXPECT_EQ(leftRight, 0) << name;
        // Triangle kaleidoscopes are held only to left-right symmetry.
        if (squareFamily(name)) {
            EXPECT_EQ(topBottom, 0) << name;
        }
    }
}

TEST(PrismaticaKaleido, CyclicNamesRepeatEveryTwelveSeconds) {
    // Their waves start at the time of the latest render of any effect when
    // they are made: the test sets it first.
    auto renderAfter = [](const char* name, Picture& source, long elapsed) {
        Picture out(70, 50);
        {
            Picture any(1, 1), sink(1, 1);
            Running clock("RGBControl", any.bm(), sink.bm());
            clock.render(params(), any.bm(), 1000);
        }
        Running effect(name, source.bm(), out.bm());
        effect.render(params(), source.bm(), 1000 + elapsed);
        return out;
    };
    Picture source = markedSource(50, 40, 32);
    for (const char* name : {"Cyclic Triangle Kaleido", "Square Kaleido Cyclic", "Hexagon Kaleido Cyclic",
                             "Lozenge Kaleido Cyclic"}) {
        const Picture first = renderAfter(name, source, 700);
        // The renders at 700 and 12700 after the start are one full 12000 period apart; the render
        // at 2200 falls 1500 into the period.
        EXPECT_TRUE(first.samePixels(renderAfter(name, source, 12700))) << name;
        EXPECT_FALSE(first.samePixels(renderAfter(name, source, 2200))) << name << " moves in between";
    }
}

TEST(PrismaticaKaleido, SixteenBitPicturesGetTheSameGeometry) {
    Picture deep(128, 96), shallow(128, 96, 16, 1);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 128; ++x) {
            // The pixel index is masked to 15 bits so the same code fits a 16-bit 555 pixel and
            // the low bits of a 32-bit pixel. Any difference in where either depth samples then
            // shows up as an unequal code.
            const uint16_t code = static_cast<uint16_t>((y * 128 + x) & 0x7FFF);
            deep.set32(x, y, code);
            shallow.set16(x, y, code);
        }
    for (const char* name : kKaleidoscopes) {
        Picture out32(90, 70), out16(90, 70, 16, 1);
        Running a(name, deep.bm(), out32.bm());
        Running b(name, shallow.bm(), out16.bm());
        a.render(params(60, 180, 90), deep.bm(), 500);
        b.render(params(60, 180, 90), shallow.bm(), 500);
        int differences = 0;
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 90; ++x) differences += out32.get32(x, y) != out16.get16(x, y);
        EXPECT_EQ(differences, 0) << name;
    }
}
