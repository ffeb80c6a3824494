// Colour conversion between pixel formats, and HSV to RGB.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "RastrixHost.h"

namespace {

// One row of source bytes, the format pair of each bitmap, and the destination bytes that
// ConvertColor is expected to write; both format codes go straight to TestBitmap.
struct ConversionCase {
    const char* name;
    int srcBits, srcFormat;
    std::vector<uint8_t> srcPixels;  // one row
    int dstBits, dstFormat;
    std::vector<uint8_t> expected;  // the destination row
};

// Serialises 32-bit pixels low byte first, so 0x00FF0000 becomes 00 00 FF 00, the order in which
// the cases compare raw destination memory.
std::vector<uint8_t> bytes32(std::initializer_list<uint32_t> pixels) {
    std::vector<uint8_t> out;
    for (uint32_t p : pixels)
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(p >> (8 * i)));
    return out;
}

// Same byte order as bytes32 for 16-bit pixels: 0x7C1F becomes 1F 7C.
std::vector<uint8_t> bytes16(std::initializer_list<uint16_t> pixels) {
    std::vector<uint8_t> out;
    for (uint16_t p : pixels) {
        out.push_back(static_cast<uint8_t>(p));
        out.push_back(static_cast<uint8_t>(p >> 8));
    }
    return out;
}

// Hex listing for failure messages; each entry needs three characters plus the terminator, which
// fits the eight-byte buffer.
std::string dump(const std::vector<uint8_t>& v) {
    std::string s;
    char b[8];
    for (uint8_t x : v) {
        std::snprintf(b, sizeof b, "%02X ", x);
        s += b;
    }
    return s;
}

TEST(RastrixConvert, SameSizeConversions) {
    // Expected bytes are worked from the inputs. For RGB32 to RGB565, 0xAAFF8040 keeps red FF >> 3
    // = 31, green 80 >> 2 = 32 and blue 40 >> 3 = 8, so 0xF800 | 0x0400 | 0x0008 = 0xFC08, and the
    // alpha byte is dropped. Widening leaves the low bits zero, so a 5-bit 31 becomes 0xF8 and 565
    // white becomes 0x00F8FCF8. The L8 values match a plain channel mean: (0x1E + 0x3C + 0x5A) / 3
    // = 60, and 565 green gives (0 + 248 + 0) / 3 = 82.
    const ConversionCase cases[] = {
        {"RGB32 white and black to YUY2", 32, 3, bytes32({0x00FFFFFF, 0x00FFFFFF, 0, 0}), 16, 50,
         {235, 128, 235, 128, 16, 128, 16, 128}},
        {"RGB32 to UYVY", 32, 3, bytes32({0x00FFFFFF, 0}), 16, 51, {128, 235, 128, 16}},
        {"RGB32 red to YUY2", 32, 3, bytes32({0x00FF0000, 0x00FF0000}), 16, 50, {82, 90, 82, 240}},
        {"RGB555 white to RGB32", 16, 1, bytes16({0x7FFF}), 32, 3, bytes32({0x00F8F8F8})},
        {"RGB555 to RGB24", 16, 1, bytes16({0x7C1F}), 24, 7, {0xF8, 0x00, 0xF8}},
        {"RGB565 to RGB32", 16, 2, bytes16({0xFFFF}), 32, 3, bytes32({0x00F8FCF8})},
        {"RGB32 to RGB565", 32, 3, bytes32({0xAAFF8040}), 16, 2, bytes16({0xFC08})},
        {"RGB32 to RGB555", 32, 3, bytes32({0xAAFF8040}), 16, 1, bytes16({(31 << 10) | (16 << 5) | 8})},
        {"RGB565 white to RGB555", 16, 2, bytes16({0xFFFF}), 16, 1, bytes16({0x7FFF})},
        {"RGB555 to RGB565", 16, 1, bytes16({0x7FFF}), 16, 2, bytes16({0xFFDF})},
        {"RGB32 to L8", 32, 3, bytes32({0x001E3C5A}), 8, 0, {60}},
        {"RGB555 to L8", 16, 1, bytes16({0x7FFF}), 8, 0, {248}},
        {"RGB565 to L8 uses five green bits", 16, 2, bytes16({0x07E0}), 8, 0, {82}},
        {"RGB24 to RGB32", 24, 7, {1, 2, 3}, 32, 3, bytes32({0x00030201})},
        {"RGB32 to RGB24", 32, 3, bytes32({0x99030201}), 24, 7, {1, 2, 3}},
        {"L8 to AL16", 8, 0, {0x37, 0xFF}, 16, 0, bytes16({0x3737, 0xFFFF})},
        {"YUY2 white and black to RGB32", 16, 50, {235, 128, 16, 128}, 32, 3, bytes32({0x00FFFFFF, 0})},
        {"UYVY red to RGB32", 16, 51, {90, 82, 240, 82}, 32, 3, bytes32({0x00FF0000, 0x00FF0000})},
        {"YUY2 to RGB565 has five green bits", 16, 50, {235, 128, 235, 128}, 16, 2, bytes16({0xFFDF, 0xFFDF})},
        {"YUY2 to RGB555", 16, 50, {235, 128, 235, 128}, 16, 1, bytes16({0x7FFF, 0x7FFF})},
        // Odd widths convert their last pixel.
        {"odd width RGB32 to RGB555", 32, 3, bytes32({0x00FFFFFF, 0, 0x00FFFFFF}), 16, 1,
         bytes16({0x7FFF, 0, 0x7FFF})},
        {"odd width RGB32 to YUY2", 32, 3, bytes32({0, 0, 0x00FFFFFF}), 16, 50, {16, 128, 16, 128, 235, 128}},
        {"odd width YUY2 to RGB32", 16, 50, {16, 128, 16, 128, 235, 128}, 32, 3, bytes32({0, 0, 0x00FFFFFF})},
        {"unsupported pair", 32, 3, bytes32({0x00FFFFFF}), 32, 3, bytes32({0xEEEEEEEE})},
        {"RGB24 to YUY2 is not converted", 24, 7, {1, 2, 3, 4, 5, 6}, 16, 50, {0xEE, 0xEE, 0xEE, 0xEE}},
    };
    for (const ConversionCase& c : cases) {
        // Width comes from the byte count: 8 bytes of RGB32 are 8 * 8 / 32 = 2 pixels, 4 bytes of
        // YUY2 are 2 pixels, and 3 bytes of RGB24 are 1. Source and destination share the width,
        // so every case here is a same-size conversion.
        const int width = static_cast<int>(c.srcPixels.size() * 8 / c.srcBits);
        TestBitmap src(width, 1, c.srcBits, c.srcFormat);
        // Only the case's bytes are copied in; the rest of the source buffer keeps what TestBitmap
        // put there.
        std::memcpy(src.bytes.data(), c.srcPixels.data(), c.srcPixels.size());
        TestBitmap dst(width, 1, c.dstBits, c.dstFormat);
        blitter().ConvertColor(&src.bm, &dst.bm);
        // Only as many destination bytes as the case lists are compared. For the two refused pairs
        // the expected 0xEE bytes are the fill the destination already had, so a destination left
        // untouched passes.
        const std::vector<uint8_t> actual(dst.bytes.begin(), dst.bytes.begin() + c.expected.size());
        EXPECT_EQ(actual, c.expected) << c.name << ": expected " << dump(c.expected) << ", got " << dump(actual);
    }
}

TEST(RastrixConvert, DestinationTooSmallIsNotWritten) {
    TestBitmap src(8, 4, 32, BLIT_FORMAT_RGB32);
    src.fill32(0x00FFFFFF);
    struct Case {
        const char* name;
        int width, height, bits, format, rowBytes;
    };
    // Each destination breaks one size rule for the 8 x 4 RGB32 source: 8 RGB555 pixels need 16
    // bytes a row, not 8; 4 pixels need 8, not 4; a doubled row needs 16 pixels, not 12; a doubled
    // picture needs 4 rows, not 2. The fifth number is the row length in bytes.
    const Case cases[] = {
        {"rows too short for RGB555", 8, 4, 16, 1, 8},
        {"16-bit bitmap named RGB24", 8, 4, 16, 7, 16},
        {"scaled, rows too short", 4, 2, 16, 1, 4},
        {"doubling into a bitmap narrower than twice", 12, 4, 32, 3, 48},
        {"doubling into too few rows", 16, 2, 32, 3, 64},
    };
    for (const Case& c : cases) {
        TestBitmap dst(c.width, c.height, c.bits, c.format, c.rowBytes);
        blitter().ConvertColor(&src.bm, &dst.bm);
        // A refused conversion must write nothing, so every byte still holds the 0xEE fill; ASSERT
        // stops at the first case that wrote.
        for (uint8_t b : dst.bytes) ASSERT_EQ(b, 0xEE) << c.name;
    }
    // A zero-sized source and a null source are both refused, and one check after both calls
    // covers the two.
    TestBitmap empty(0, 0, 32, BLIT_FORMAT_RGB32);
    TestBitmap dst(8, 4, 16, BLIT_FORMAT_RGB555);
    blitter().ConvertColor(&empty.bm, &dst.bm);
    blitter().ConvertColor(nullptr, &dst.bm);
    for (uint8_t b : dst.bytes) ASSERT_EQ(b, 0xEE) << "empty or null source";
}

TEST(RastrixConvert, ScaledConversions) {
    // RGB32 2 x 2 to RGB555 4 x 4: every source pixel fills a 2 x 2 block.
    TestBitmap src(2, 2, 32, BLIT_FORMAT_RGB32);
    src.set32(0, 0, 0x00FF0000);
    src.set32(1, 0, 0x0000FF00);
    src.set32(0, 1, 0x000000FF);
    src.set32(1, 1, 0x00FFFFFF);
    TestBitmap dst(4, 4, 16, BLIT_FORMAT_RGB555);
    blitter().ConvertColor(&src.bm, &dst.bm);
    // Full red, green and blue in RGB555, then white as 0x7FFF; destination (x, y) takes source (x
    // / 2, y / 2).
    const uint16_t expected[2][2] = {{0x7C00, 0x03E0}, {0x001F, 0x7FFF}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.get16(x, y), expected[y / 2][x / 2]) << x << ", " << y;

    // Three columns wide: the last pixel of the odd row is converted too.
    TestBitmap odd(3, 1, 16, BLIT_FORMAT_RGB555);
    blitter().ConvertColor(&src.bm, &odd.bm);
    // Column 2 of the three maps back to source column 1, the green pixel of the top row.
    EXPECT_EQ(odd.get16(2, 0), 0x03E0);

    // UYVY scaled takes the pair's second luma sample.
    TestBitmap uyvy(2, 1, 16, BLIT_FORMAT_UYVY);
    // Bytes in U, Y, V, Y order with neutral chroma: the first luma is 16, black, and the second
    // is 235, white. A white result at every pixel of the 4 x 2 destination means the first luma
    // was never used.
    const uint8_t pair[4] = {128, 16, 128, 235};
    std::memcpy(uyvy.bytes.data(), pair, 4);
    TestBitmap rgb(4, 2, 32, BLIT_FORMAT_RGB32);
    blitter().ConvertColor(&uyvy.bm, &rgb.bm);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(rgb.get32(x, y), 0x00FFFFFFu);

    // YUY2 is not converted scaled.
    TestBitmap yuy2(2, 1, 16, BLIT_FORMAT_YUY2);
    TestBitmap untouched(4, 2, 32, BLIT_FORMAT_RGB32);
    // The YUY2 source bytes are never set, but every destination byte is checked against the 0xEE
    // fill, so any write at all fails the test.
    blitter().ConvertColor(&yuy2.bm, &untouched.bm);
    for (uint8_t b : untouched.bytes) ASSERT_EQ(b, 0xEE);

    // L8 to AL16 scaled.
    TestBitmap grey(2, 1, 8, 0);
    grey.row(0)[0] = 0x10;
    grey.row(0)[1] = 0x20;
    // Doubling 2 pixels to 4: destination pixels 1 and 2 come from source pixels 0 and 1, and each
    // grey byte fills both halves of the 16-bit value.
    TestBitmap al(4, 1, 16, 0);
    blitter().ConvertColor(&grey.bm, &al.bm);
    EXPECT_EQ(al.get16(1, 0), 0x1010);
    EXPECT_EQ(al.get16(2, 0), 0x2020);
}

TEST(RastrixConvert, DoublingToRGB32) {
    TestBitmap src(2, 2, 32, BLIT_FORMAT_RGB32);
    src.set32(0, 0, 0x80102030);
    src.set32(1, 0, 0x90305070);
    src.set32(0, 1, 0x11000000);
    src.set32(1, 1, 0x22FFFFFF);
    // Three destination rows for two source rows; only the first two are written.
    TestBitmap dst(4, 3, 32, BLIT_FORMAT_RGB32);
    blitter().ConvertColor(&src.bm, &dst.bm);
    EXPECT_EQ(dst.get32(0, 0), 0x80102030u);
    // Each channel is the mean of the two neighbours: (0x10 + 0x30) / 2 = 0x20, (0x20 + 0x50) / 2
    // = 0x38, (0x30 + 0x70) / 2 = 0x50, while the alpha byte is 0 rather than a mean.
    EXPECT_EQ(dst.get32(1, 0), 0x00203850u) << "mean of the pair, alpha 0";
    EXPECT_EQ(dst.get32(2, 0), 0x90305070u);
    EXPECT_EQ(dst.get32(3, 0), 0x90305070u) << "the last pixel twice";
    // Between black and white the mean truncates: 255 / 2 = 0x7F per channel.
    EXPECT_EQ(dst.get32(1, 1), 0x007F7F7Fu);
    EXPECT_EQ(dst.get32(0, 2), 0xEEEEEEEEu) << "as many rows as the source";

    TestBitmap src24(2, 1, 24, BLIT_FORMAT_RGB24);
    // RGB24 bytes run blue, green, red, so 30 20 10 reads as 0x00102030 once widened.
    const uint8_t px[6] = {0x30, 0x20, 0x10, 0x70, 0x50, 0x30};
    std::memcpy(src24.bytes.data(), px, 6);
    TestBitmap dst24(4, 2, 32, BLIT_FORMAT_RGB32);
    blitter().ConvertColor(&src24.bm, &dst24.bm);
    EXPECT_EQ(dst24.get32(0, 0), 0x00102030u);
    EXPECT_EQ(dst24.get32(3, 0), 0x00305070u);
}

TEST(RastrixConvert, HsvToRgb) {
    struct Case {
        int h, s, v;
        int r, g, b;
    };
    // Saturation 0 puts the value on all three channels. In these cases hues 0 and 255 both give
    // red, 85 gives green and 170 gives blue, and half saturation at value 200 gives 200, 99, 99.
    const Case cases[] = {
        {10, 0, 77, 77, 77, 77},     {0, 255, 255, 255, 0, 0},  {128, 255, 255, 0, 252, 255},
        {255, 255, 255, 255, 0, 0},  {85, 255, 255, 0, 255, 0}, {170, 255, 128, 0, 0, 128},
        {255, 128, 200, 200, 99, 99},
    };
    for (const Case& c : cases) {
        const uint8_t h = static_cast<uint8_t>(c.h), s = static_cast<uint8_t>(c.s), v = static_cast<uint8_t>(c.v);
        // Outputs start at 1, which no case expects, so a channel HSVTORGB leaves unwritten shows
        // up as a mismatch.
        uint8_t r = 1, g = 1, b = 1;
        blitter().HSVTORGB(h, s, v, r, g, b);
        EXPECT_EQ(r, c.r) << "h " << c.h << " s " << c.s << " v " << c.v;
        EXPECT_EQ(g, c.g) << "h " << c.h << " s " << c.s << " v " << c.v;
        EXPECT_EQ(b, c.b) << "h " << c.h << " s " << c.s << " v " << c.v;
    }
}

}  // namespace
