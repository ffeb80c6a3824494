// Key curves (seen through generated masks), keyed blits, mask generation and
// the single-pixel keyed blend.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Reference.h"
#include "RastrixHost.h"

namespace {

// A 32-bit pixel from the top seven bits of each channel.
uint32_t pixel21(int r7, int g7, int b7) {
    // Each 7-bit channel lands in the top seven bits of its byte, with the low bit 0: pixel21(127,
    // 0, 0) is 0x00FE0000.
    return (static_cast<uint32_t>(r7) << 17) | (static_cast<uint32_t>(g7) << 9) | (static_cast<uint32_t>(b7) << 1);
}

// A pixel of each luma (0..2048) on the 21-bit luma scale, where one exists.
const std::vector<int64_t>& pixelOfLuma() {
    // Built once, on first use, by trying all 128 cubed 7-bit colours. The first colour that
    // reaches a luma is kept, and lumas that no colour reaches stay -1. The factor lets full
    // white, 127 * 16.125985, truncate to 2048.
    static const std::vector<int64_t> table = [] {
        std::vector<int64_t> t(2049, -1);
        for (int r = 0; r < 128; ++r)
            for (int g = 0; g < 128; ++g)
                for (int b = 0; b < 128; ++b) {
                    const int l = static_cast<int>(16.125985 * (0.114 * b + (0.587 * g + 0.299 * r)));
                    if (t[l] < 0) t[l] = pixel21(r, g, b);
                }
        return t;
    }();
    return table;
}

// Hue (0..254) x 128 + saturation (0..127) of a 7-bit colour, 0 for greys.
int hueSaturation(int r7, int g7, int b7) {
    // Channels scaled to 0..1; v is the largest and m the smallest.
    const float r = r7 / 127.0f, g = g7 / 127.0f, b = b7 / 127.0f;
    const float v = std::max(r, std::max(g, b)), m = std::min(r, std::min(g, b));
    // Black and greys have no hue and return 0, the same index as hue 0 at saturation 0.
    if (v == 0.0f || v - m == 0.0f) return 0;
    const float delta = v - m;
    float h = v == r ? (g - b) / delta : v == g ? (b - r) / delta + 2.0f : (r - g) / delta + 4.0f;
    h = h / 6.0f;
    if (h < 0.0f) h = h + 1.0f;
    // Since h stays below 1, hue times 255 is at most 254, and delta / v times 127 is 0..127, so
    // the index stays below 32768. Pure red gives h 0 and saturation 127, which is index 127.
    return static_cast<int>(h * 255.0f) * 128 + static_cast<int>((delta / v) * 127.0f);
}

const std::vector<int64_t>& pixelOfHueSaturation() {
    static const std::vector<int64_t> table = [] {
        // Same scan as pixelOfLuma, over hue x 128 + saturation indexes; any index no colour
        // reaches stays -1.
        std::vector<int64_t> t(32768, -1);
        for (int r = 0; r < 128; ++r)
            for (int g = 0; g < 128; ++g)
                for (int b = 0; b < 128; ++b) {
                    const int e = hueSaturation(r, g, b);
                    if (t[e] < 0) t[e] = pixel21(r, g, b);
                }
        return t;
    }();
    return table;
}

// The A8 mask of a row of pixels under a block.
std::vector<int> maskOf(const std::vector<uint32_t>& pixels, BlitParameters p) {
    // Lays the pixels out as one RGB32 row and generates an 8-bit, format 0 mask of the same
    // width, so mask byte i is the key value of pixel i. The block is taken by value because
    // GenerateMask takes a non-const pointer.
    TestBitmap src(static_cast<int>(pixels.size()), 1, 32, BLIT_FORMAT_RGB32);
    for (size_t i = 0; i < pixels.size(); ++i) src.set32(static_cast<int>(i), 0, pixels[i]);
    TestBitmap mask(static_cast<int>(pixels.size()), 1, 8, 0);
    blitter().GenerateMask(&src.bm, &mask.bm, &p);
    std::vector<int> out;
    for (size_t i = 0; i < pixels.size(); ++i) out.push_back(mask.row(0)[i]);
    return out;
}

struct EntryCase {
    int index;  // luma, or hue x 128 + saturation
    int expected;
};

// Maps each key index to a colour that produces it, generates the mask of all those colours as one
// row, and checks each byte against its expected key value.
void checkCurve(const char* name, const BlitParameters& p, const std::vector<EntryCase>& cases, bool chroma) {
    const std::vector<int64_t>& pixels = chroma ? pixelOfHueSaturation() : pixelOfLuma();
    std::vector<uint32_t> row;
    std::vector<EntryCase> used;
    for (const EntryCase& c : cases) {
        if (pixels[c.index] < 0) continue;  // no 21-bit colour has this key index
        row.push_back(static_cast<uint32_t>(pixels[c.index]));
        used.push_back(c);
    }
    // At least half the listed indexes must map to a colour, so the curve is still checked at
    // enough points.
    ASSERT_GE(used.size() * 2, cases.size()) << name << ": too few key indexes reachable";
    const std::vector<int> mask = maskOf(row, p);
    for (size_t i = 0; i < used.size(); ++i)
        EXPECT_EQ(mask[i], used[i].expected) << name << ": key index " << used[i].index;
}

TEST(RastrixKey, LumaCurveWithRamps) {
    // In these cases the block's numbers show on the luma scale times 8: centre 128 sits at 1024,
    // the full key runs from 896 to 1152 (1024 ± 128), ramps 32 indexes wide lie outside that, and
    // the value is 0 from 864 down and from 1184 up.
    checkCurve("luma 128/16/4", lumaKey(128, 16, 4),
               {{864, 0}, {865, 7}, {895, 247}, {896, 255}, {1024, 255}, {1152, 255}, {1153, 247}, {1183, 7},
                {1184, 0}, {0, 0}, {2048, 0}},
               false);
}

TEST(RastrixKey, LumaCurveOfZeroWidthAndSlope) {
    // Width and slope 0 key one luma only, centre 100 at 800, with no ramp on either side.
    checkCurve("luma 100/0/0", lumaKey(100, 0, 0), {{799, 0}, {800, 255}, {801, 0}}, false);
}

TEST(RastrixKey, LumaCurveRejectAndTransparency) {
    // The fourth argument 1 rejects, which turns the same curve round: the flat middle gives 0,
    // far lumas give 255, and the ramp index 865 gives 247.
    BlitParameters p = lumaKey(128, 16, 4, 1);
    checkCurve("luma reject", p, {{865, 247}, {1024, 0}, {0, 255}}, false);
    p = lumaKey(128, 16, 4);
    // Transparency only counts under block mode 5; there, 128 scales the full key value of 255
    // down to 128.
    p.mode = 5;
    p.transparency = 128;
    checkCurve("luma at transparency 128", p, {{1024, 128}, {0, 0}}, false);
    p.transparency = 1000;  // taken as 255
    checkCurve("luma at transparency 1000", p, {{1024, 255}}, false);
}

TEST(RastrixKey, ChromaCurveProfileAndSaturationFade) {
    // At saturation 127 the full key runs from hue 95 to 160, with ramps down to 64 and up to 191
    // and 0 outside them; the ramp values match the luma curve's.
    const BlitParameters p = chromaKey(128, 64, 32);
    std::vector<EntryCase> cases = {{64 * 128 + 127, 7},   {94 * 128 + 127, 247}, {95 * 128 + 127, 255},
                                    {160 * 128 + 127, 255}, {161 * 128 + 127, 247}, {191 * 128 + 127, 7},
                                    {63 * 128 + 127, 0},    {192 * 128 + 127, 0}};
    checkCurve("chroma profile", p, cases, true);
    // Key value by saturation 0 to 13: nothing below 6, then steps of 51 up to full at 10.
    const int fade[14] = {0, 0, 0, 0, 0, 0, 51, 102, 153, 204, 255, 255, 255, 255};
    // Any hue inside the window shows the fade over the low saturations.
    std::vector<EntryCase> saturations;
    // For each saturation from 1 to 13, the first hue in the full-key window that has a reachable
    // colour is used, and then the loop breaks.
    for (int q = 1; q < 14; ++q)
        for (int hue = 95; hue <= 160; ++hue)
            if (pixelOfHueSaturation()[hue * 128 + q] >= 0) {
                saturations.push_back({hue * 128 + q, fade[q]});
                break;
            }
    checkCurve("chroma saturation fade", p, saturations, true);
}

TEST(RastrixKey, ChromaCurveWrapsAroundTheHueCircle) {
    const BlitParameters p = chromaKey(10, 40, 32);
    // Centre 10 covers hues 246 through 254, wraps to 0 and goes on to 30. The ramps run 214 to
    // 245 and 31 to 61, and the value is 0 beyond them, as at hue 128.
    checkCurve("chroma wrap", p,
               {{0 * 128 + 127, 255}, {30 * 128 + 127, 255}, {246 * 128 + 127, 255}, {254 * 128 + 127, 255},
                {214 * 128 + 127, 7}, {245 * 128 + 127, 255}, {31 * 128 + 127, 247}, {61 * 128 + 127, 7},
                {62 * 128 + 127, 0}, {213 * 128 + 127, 0}, {128 * 128 + 127, 0}},
               true);
}

TEST(RastrixKey, PrimariesAndGreysInTheKeyTables) {
    // Pure red, green and blue key to hues 0, 85 and 170 at full saturation.
    BlitParameters p = chromaKey(85, 2, 1);
    // The narrow window at hue 85 takes only green; red, blue, white and black stay 0.
    EXPECT_EQ(maskOf({0x0000FF00, 0x00FF0000, 0x000000FF, 0x00FFFFFF, 0}, p), (std::vector<int>{255, 0, 0, 0, 0}));
    p = chromaKey(170, 2, 1);
    EXPECT_EQ(maskOf({0x000000FF, 0x0000FF00}, p), (std::vector<int>{255, 0}));
    p = chromaKey(0, 2, 1);
    EXPECT_EQ(maskOf({0x00FF0000, 0x000000FF}, p), (std::vector<int>{255, 0}));
    // Greys are never taken by a passing chroma key and always by a rejecting one.
    EXPECT_EQ(maskOf({0x00808080, 0, 0x00FFFFFF}, chromaKey(0, 60, 4, 0)), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(maskOf({0x00808080, 0, 0x00FFFFFF}, chromaKey(0, 60, 4, 1)), (std::vector<int>{255, 255, 255}));
    // White is luma 2048 on the 32-bit scale.
    EXPECT_EQ(maskOf({0x00FFFFFF, 0x00FEFEFE}, lumaKey(256, 0, 0)), (std::vector<int>{255, 255}));
}

TEST(RastrixKey, MaskFormatsWriteOnlyTheirByte) {
    TestBitmap src(3, 2, 32, BLIT_FORMAT_RGB32);
    src.fill32(0x00FFFFFF);
    src.set32(1, 1, 0);
    const BlitParameters key = lumaKey(256, 0, 0);  // only white keys
    struct Case {
        const char* name;
        int bitsPerPixel, pixelFormat, bytes, offset;
    };
    // Bytes per mask pixel, and which one of them the generator writes: the only byte for A8, the
    // second for AL88, the fourth for RGB32. An 8-bit mask with format 3 is still written as A8.
    const Case cases[] = {{"A8", 8, 0, 1, 0},
                          {"8 bits with format 3 is A8", 8, 3, 1, 0},
                          {"AL88", 16, 6, 2, 1},
                          {"RGB32", 32, 3, 4, 3}};
    for (const Case& c : cases) {
        TestBitmap mask(3, 2, c.bitsPerPixel, c.pixelFormat);
        std::fill(mask.bytes.begin(), mask.bytes.end(), 0x5A);
        BlitParameters p = key;
        blitter().GenerateMask(&src.bm, &mask.bm, &p);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                for (int b = 0; b < c.bytes; ++b) {
                    // Bytes other than the written one keep the 0x5A fill; the written byte is 0
                    // at the black pixel (1, 1) and 255 at the white ones.
                    const int expected = b != c.offset ? 0x5A : (x == 1 && y == 1) ? 0 : 255;
                    EXPECT_EQ(mask.row(y)[x * c.bytes + b], expected)
                        << c.name << " pixel (" << x << ", " << y << ") byte " << b;
                }
    }
    // A mask format the generators do not know is left alone.
    TestBitmap other(3, 2, 16, 1);
    std::fill(other.bytes.begin(), other.bytes.end(), 0x5A);
    BlitParameters p = key;
    blitter().GenerateMask(&src.bm, &other.bm, &p);
    for (uint8_t b : other.bytes) EXPECT_EQ(b, 0x5A);
}

TEST(RastrixKey, ScaledMasksSampleTheNearestPixel) {
    TestBitmap src(4, 4, 32, BLIT_FORMAT_RGB32);
    src.fill32(0);
    // White on the diagonal at (0, 0), (1, 1) and (2, 2); (3, 3) stays black.
    src.set32(0, 0, 0x00FFFFFF);
    src.set32(2, 2, 0x00FFFFFF);
    src.set32(1, 1, 0x00FFFFFF);
    const BlitParameters key = lumaKey(256, 0, 0);
    TestBitmap big(8, 8, 8, 0);
    BlitParameters p = key;
    blitter().GenerateMask(&src.bm, &big.bm, &p);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Doubling makes each source pixel a 2 x 2 block, so mask (x, y) is white when x / 2
            // and y / 2 name the same diagonal pixel and that pixel is below 3.
            const bool white = (x / 2 == y / 2) && (x / 2 < 3);
            EXPECT_EQ(big.row(y)[x], white ? 255 : 0) << "2x mask at (" << x << ", " << y << ")";
        }
    // Halving takes every second source pixel from 0: (0, 0) and (2, 2) are white, (2, 0) and (0,
    // 2) are black, and source (1, 1) is skipped.
    TestBitmap small(2, 2, 8, 0);
    blitter().GenerateMask(&src.bm, &small.bm, &p);
    EXPECT_EQ(small.row(0)[0], 255);
    EXPECT_EQ(small.row(1)[1], 255) << "samples source (2, 2)";
    EXPECT_EQ(small.row(0)[1], 0);
    EXPECT_EQ(small.row(1)[0], 0);
}

TEST(RastrixKey, SixteenBitSourcesKeyOnTheirColourBits) {
    const BlitParameters key = chromaKey(0, 4, 1);  // red
    // RGB555 red with and without the unused top bit, RGB565 red, and green.
    TestBitmap s555(3, 1, 16, BLIT_FORMAT_RGB555);
    // The red bits of 0x7C00 with bit 15 also set.
    s555.set16(0, 0, 0x7C00);
    s555.set16(1, 0, 0xFC00);
    s555.set16(2, 0, 0x03E0);
    TestBitmap s565(2, 1, 16, BLIT_FORMAT_RGB565);
    s565.set16(0, 0, 0xF800);
    s565.set16(1, 0, 0x07E0);
    TestBitmap m1(3, 1, 8, 0), m2(2, 1, 8, 0);
    BlitParameters p = key;
    blitter().GenerateMask(&s555.bm, &m1.bm, &p);
    blitter().GenerateMask(&s565.bm, &m2.bm, &p);
    EXPECT_EQ(m1.row(0)[0], 255);
    EXPECT_EQ(m1.row(0)[1], 255) << "bit 15 is not a colour bit";
    EXPECT_EQ(m1.row(0)[2], 0);
    EXPECT_EQ(m2.row(0)[0], 255);
    EXPECT_EQ(m2.row(0)[1], 0);
}

TEST(RastrixKey, MaskGenerationRefusesBadInput) {
    TestBitmap src(4, 4, 32, BLIT_FORMAT_RGB32);
    src.fill32(0x00FFFFFF);
    TestBitmap mask(4, 4, 8, 0);
    std::fill(mask.bytes.begin(), mask.bytes.end(), 0x5A);
    // Each of the four calls breaks one rule: no block, a source 0 pixels wide, mask rows of 2
    // bytes for 4 pixels, or a YUY2 source. All four share one mask, which is checked once at the
    // end.
    blitter().GenerateMask(&src.bm, &mask.bm, nullptr);
    TestBitmap empty(0, 4, 32, BLIT_FORMAT_RGB32);
    BlitParameters p = lumaKey(256, 0, 0);
    blitter().GenerateMask(&empty.bm, &mask.bm, &p);
    TestBitmap narrow(4, 4, 8, 0, 2);  // rows shorter than the width
    blitter().GenerateMask(&src.bm, &narrow.bm, &p);
    TestBitmap yuv(4, 4, 16, BLIT_FORMAT_YUY2);
    blitter().GenerateMask(&yuv.bm, &mask.bm, &p);
    for (uint8_t b : mask.bytes) EXPECT_EQ(b, 0x5A);
}

// Keyed blits: the source's key value (from its mask) weights the operation.
struct KeyedCase {
    // The blit mode passed to BlitExtended; op is the operation the reference applies, and p is
    // the key block.
    int mode;
    int op;
    BlitParameters p;
};

std::vector<KeyedCase> keyedCases() {
    std::vector<KeyedCase> cases;
    // Mode 32 + op keys on luma and 48 + op on chroma, with the block's mode set to the blit mode.
    // Op 5 is checked against reference operation 1.
    const int ops[] = {1, 5, 7, 8, 9, 10, 11};
    for (int op : ops) {
        BlitParameters luma = lumaKey(120, 30, 12);
        luma.mode = 32 + op;
        BlitParameters chroma = chromaKey(100, 90, 20);
        chroma.mode = 48 + op;
        cases.push_back({32 + op, op == 5 ? 1 : op, luma});
        cases.push_back({48 + op, op == 5 ? 1 : op, chroma});
    }
    return cases;
}

// Blits the whole source over the whole destination and checks every destination pixel against the
// reference, applied with the mask byte of its nearest source pixel.
void checkKeyed(const KeyedCase& c, int srcW, int srcH, int dstW, int dstH, const char* what) {
    TestBitmap src(srcW, srcH, 32, BLIT_FORMAT_RGB32);
    // Seeds depend on mode and width, so each size gets its own picture; the source is checked
    // afterwards for unchanged bytes.
    src.randomize(c.mode + 3 * srcW);
    const TestBitmap original = src;
    TestBitmap mask(srcW, srcH, 8, 0);
    BlitParameters mp = c.p;
    // The mask comes from the same block, so its bytes are the key values the blit must apply.
    blitter().GenerateMask(&src.bm, &mask.bm, &mp);
    TestBitmap dst(dstW, dstH, 32, BLIT_FORMAT_RGB32);
    dst.randomize(c.mode * 5 + dstW);
    const TestBitmap before = dst;
    BlitParameters p = c.p;
    blitter().BlitExtended(&src.bm, &dst.bm, nullptr, nullptr, c.mode, &p);
    EXPECT_EQ(src.bytes, original.bytes) << what << " mode " << c.mode << ": the source was written";
    // Steps are 16.16 fixed point: 24 to 48 gives 0x8000, so destination x reads source x / 2, and
    // 48 to 24 gives 0x20000, which reads every second pixel.
    const int64_t xStep = (static_cast<int64_t>(srcW) << 16) / dstW, yStep = (static_cast<int64_t>(srcH) << 16) / dstH;
    int mismatches = 0, partial = 0;
    for (int y = 0; y < dstH; ++y)
        for (int x = 0; x < dstW; ++x) {
            const int sx = static_cast<int>((x * xStep) >> 16), sy = static_cast<int>((y * yStep) >> 16);
            const int a = mask.row(sy)[sx];
            partial += a > 0 && a < 255;
            // The source alpha is dropped before the reference sees it, and a is the key value at
            // the nearest source pixel.
            const uint32_t expected = ref::weighted(c.op, src.get32(sx, sy) & 0xFFFFFF, before.get32(x, y), a);
            // Only the first three mismatches are printed; the total is checked after the loop.
            if (dst.get32(x, y) != expected && ++mismatches <= 3)
                ADD_FAILURE() << what << " mode " << c.mode << " at (" << x << ", " << y << ") a=" << a
                              << ": expected " << hex(expected) << ", got " << hex(dst.get32(x, y));
        }
    EXPECT_EQ(mismatches, 0) << what << " mode " << c.mode;
    // At least one partial key value must occur, or the ramps would go unchecked.
    EXPECT_GT(partial, 0) << what << " mode " << c.mode << ": the key should have ramps in this picture";
}

TEST(RastrixKey, KeyedBlitsWeightEveryOperation) {
    for (const KeyedCase& c : keyedCases()) {
        checkKeyed(c, 48, 40, 48, 40, "same size");
        checkKeyed(c, 24, 20, 48, 40, "2x up");
        checkKeyed(c, 48, 40, 24, 20, "1/2 down");
    }
}

// A thread keeps the key values of the last few curves it used again in
// tables of its own: keys used again, taken turn about, changed by one
// setting, swapped for the other kind, or pushed out by others and used again
// must all still weigh as their own curve does.
TEST(RastrixKey, KeysUsedAgainOrInTurnKeepTheirOwnCurve) {
    // Every turn uses operation 7, so only the key differs from turn to turn.
    auto keyed = [](int mode, BlitParameters p) {
        p.mode = mode;
        return KeyedCase{mode, 7, p};
    };
    // changed differs from a only by slope 13 instead of 12; rejecting is a chroma key with reject
    // set.
    const KeyedCase a = keyed(39, lumaKey(120, 30, 12)), changed = keyed(39, lumaKey(120, 30, 13));
    const KeyedCase chroma = keyed(55, chromaKey(100, 90, 20)), rejecting = keyed(55, chromaKey(30, 60, 8, 1));
    // The chroma key's numbers on a luma key.
    const KeyedCase lumaLikeChroma = keyed(39, lumaKey(100, 90, 20));
    const KeyedCase wide = keyed(39, lumaKey(180, 60, 25));
    // The order repeats keys, alternates the two kinds, changes one setting, brings in a luma key
    // with the chroma key's numbers, and returns to a and changed after others have been used.
    const KeyedCase* turns[] = {&a,      &a,         &a,      &chroma,         &chroma,        &a,
                                &chroma, &changed,   &changed, &a,             &lumaLikeChroma, &lumaLikeChroma,
                                &chroma, &rejecting, &rejecting, &wide,        &wide,           &a,
                                &a,      &changed,   &chroma};
    int turn = 0;
    for (const KeyedCase* c : turns) {
        const std::string what = "turn " + std::to_string(++turn);
        checkKeyed(*c, 300, 6, 300, 6, what.c_str());
    }
}

// The 16-bit keyed loops, reached when the table says 16 bits per pixel.
namespace ref555 {
// RGB555 fields: red in bits 10 to 14, green in 5 to 9, blue in 0 to 4; bit 15 is read by none of
// them.
int r(uint32_t p) { return (p >> 10) & 31; }
int g(uint32_t p) { return (p >> 5) & 31; }
int b(uint32_t p) { return p & 31; }
uint32_t pack(int r, int g, int b) { return static_cast<uint32_t>((r << 10) | (g << 5) | b); }
// Integer r + 1.5 g + b / 2; white gives 31 + 31 + 15 + 15 = 92.
int luma(uint32_t p) { return r(p) + g(p) + (g(p) >> 1) + (b(p) >> 1); }
template <class Fn>
uint32_t each(uint32_t s, uint32_t d, Fn fn) {
    return pack(fn(r(s), r(d)), fn(g(s), g(d)), fn(b(s), b(d)));
}
// Reference for the 16-bit keyed loops. a = 0 returns the destination unchanged, a = 255 applies
// the operation unweighted, and partial values scale the source's share by a / 256.
uint32_t weighted(int op, uint32_t s, uint32_t d, int a) {
    if (a == 0) return d;
    const bool all = a == 255;
    switch (op) {
    case 1: return all ? s : each(s, d, [a](int x, int y) { return (x * a + y * (255 - a)) >> 8; });
    case 7:
        // Adds the weighted source and clamps at 31: with a = 128, source 20 and destination 25
        // give 25 + (20 * 128 >> 8) = 35, clamped to 31.
        return each(s, d, [a, all](int x, int y) { return std::min(y + (all ? x : (x * a) >> 8), 31); });
    case 8:
        // Subtracts the weighted source, clamped at 0.
        return each(s, d, [a, all](int x, int y) { return std::max(y - (all ? x : (x * a) >> 8), 0); });
    case 9:
        return each(s, d, [a, all](int x, int y) {
            // Per-channel product scaled back by 32; when a is partial it is blended with the
            // destination by a.
            return all ? (x * y) >> 5 : (((x * a * y) >> 5) + y * (255 - a)) >> 8;
        });
    case 10: {
        if (all) return luma(s) < luma(d) ? s : d;
        const uint32_t m = each(s, d, [a](int x, int y) { return (x * a + y * (255 - a)) >> 8; });
        // The darker of the weighted blend and the destination by luma; when the destination wins
        // on this path its bit 15 is cleared, unlike at a = 255.
        return luma(m) < luma(d) ? m : (d & 0x7FFF);
    }
    case 11: {
        if (all) return luma(s) > luma(d) ? s : d;
        const uint32_t t = each(s, d, [a](int x, int) { return (x * a) >> 8; });
        // The lighter of the weighted source and the destination; here too bit 15 is cleared only
        // on the partial path.
        return luma(t) > luma(d) ? t : (d & 0x7FFF);
    }
    }
    return d;
}
}  // namespace ref555

TEST(RastrixKey, SixteenBitKeyedBlits) {
    BlitterServices& table = blitter();
    const int ops[] = {1, 7, 8, 9, 10, 11};
    for (int op : ops) {
        for (int chroma = 0; chroma < 2; ++chroma) {
            BlitParameters key = chroma ? chromaKey(100, 90, 20) : lumaKey(64, 12, 6);
            const int mode = (chroma ? 48 : 32) + op;
            key.mode = mode;
            TestBitmap src(40, 6, 16, BLIT_FORMAT_RGB555), dst(40, 6, 16, BLIT_FORMAT_RGB555);
            src.randomize(op * 3 + chroma);
            dst.randomize(op * 7 + chroma);
            const TestBitmap before = dst, original = src;
            TestBitmap mask(40, 6, 8, 0);
            BlitParameters mp = key;
            table.GenerateMask(&src.bm, &mask.bm, &mp);
            // The shared table is switched to 16 bits per pixel for this one blit and set back
            // right after, before any assertion can end the test with it changed.
            table.bitsPerPixel = 16;
            table.pixelSizeShift = 1;
            BlitParameters p = key;
            table.BlitExtended(&src.bm, &dst.bm, nullptr, nullptr, mode, &p);
            table.bitsPerPixel = 32;
            table.pixelSizeShift = 2;
            EXPECT_EQ(src.bytes, original.bytes) << "mode " << mode << ": the source was written";
            int partial = 0;
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 40; ++x) {
                    const int a = mask.row(y)[x];
                    partial += a > 0 && a < 255;
                    // The mask was generated from the 16-bit source under the 32-bit table
                    // settings; its bytes are the a values the reference uses.
                    const uint32_t expected = ref555::weighted(op, src.get16(x, y), before.get16(x, y), a);
                    ASSERT_EQ(dst.get16(x, y), expected)
                        << "mode " << mode << " at (" << x << ", " << y << ") a=" << a;
                }
            EXPECT_GT(partial, 0) << "mode " << mode;
        }
    }
}

TEST(RastrixKey, KeyFollowsKeyKindNotTheMode) {
    TestBitmap src(32, 8, 32, BLIT_FORMAT_RGB32);
    src.randomize(5);
    // Each draw starts from the same grey destination, so the results compare byte for byte.
    auto draw = [&](int mode, BlitParameters p) {
        TestBitmap dst = bitmap32(32, 8, 0x00404040);
        blitter().BlitExtended(&src.bm, &dst.bm, nullptr, nullptr, mode, &p);
        return dst.bytes;
    };
    BlitParameters luma = lumaKey(100, 20, 4);
    // Both modes give the same bytes under one block, so the kind of key comes from keyKind.
    EXPECT_EQ(draw(33, luma), draw(49, luma)) << "mode 49 with a luma block keys on luma";
    BlitParameters chroma = chromaKey(60, 40, 8);
    EXPECT_EQ(draw(33, chroma), draw(49, chroma)) << "mode 33 with a chroma block keys on hue";
    // The two blocks must give different bytes, so the equalities above are not met trivially.
    EXPECT_NE(draw(33, luma), draw(33, chroma));
}

TEST(RastrixKey, KeyedTransFoldsTransparencyIntoTheCurve) {
    TestBitmap src = bitmap32(4, 4, 0x00FFFFFF);
    BlitParameters p = lumaKey(256, 0, 0);
    // The blit mode is 37 throughout; only the block's mode changes between the two draws.
    p.mode = 5;
    p.transparency = 0;
    TestBitmap dst = bitmap32(4, 4, 0x00102030);
    blitter().BlitExtended(&src.bm, &dst.bm, nullptr, nullptr, 37, &p);
    EXPECT_EQ(dst.get32(1, 1), 0x00102030u) << "block mode 5 with transparency 0 draws nothing";
    p.mode = 37;
    blitter().BlitExtended(&src.bm, &dst.bm, nullptr, nullptr, 37, &p);
    EXPECT_EQ(dst.get32(1, 1), 0x00FFFFFFu) << "with block mode 37 the transparency has no effect";
}

TEST(RastrixKey, ScaledKeyedBlitFromANegativeLeftEdge) {
    TestBitmap src(8, 1, 32, BLIT_FORMAT_RGB32);
    for (int x = 0; x < 8; ++x) src.set32(x, 0, x == 3 ? 0x00FFFFFF : 0);
    TestBitmap dst = bitmap32(8, 1, 0x00111111);
    // The destination spans 16 pixels from x = -6 for 8 source pixels, so xStep = (8 << 16) / 16 =
    // 0x8000, and only its offsets 6 to 13 land inside the bitmap.
    CRect s = rect(0, 0, 8, 1), d = rect(-6, 0, 10, 1);  // xStep 0x8000
    BlitParameters p = lumaKey(256, 0, 0);
    blitter().BlitExtended(&src.bm, &dst.bm, &s, &d, 33, &p);
    // Column 0 reads source column (6 x 0x8000) >> 16 = 3.
    EXPECT_EQ(dst.get32(0, 0), 0x00FFFFFFu);
    EXPECT_EQ(dst.get32(1, 0), 0x00FFFFFFu);
    // Column 1 reads (7 * 0x8000) >> 16 = 3, still white; column 2 reads source 4, which is black,
    // and its key value of 0 leaves 0x00111111.
    EXPECT_EQ(dst.get32(2, 0), 0x00111111u);
}

TEST(RastrixKey, ComputeAndBlendUsesTheLastCurve) {
    BlitterServices& table = blitter();
    BlitParameters p = lumaKey(128, 255, 1);  // everything keys
    // The blend reads the curve that InitLuminanceBlitter built last, so each build comes right
    // before its check. Width 255 and slope 1 around 128 key every luma.
    table.InitLuminanceBlitter(0, &p);
    EXPECT_EQ(table.computeAndBlendPixels888(0xAB123456, 0x00000000), 0xAB123456u) << "a = 255 returns the source";
    p = lumaKey(0, 0, 0);  // only black keys
    table.InitLuminanceBlitter(0, &p);
    EXPECT_EQ(table.computeAndBlendPixels888(0x00FFFFFF, 0x11223344), 0x11223344u) << "a = 0 returns the destination";
    // A ramp value: luma 865 on the curve of centre 128, width 16, slope 4 is 7.
    p = lumaKey(128, 16, 4);
    table.InitLuminanceBlitter(0, &p);
    // The colour of luma 865, with alpha 0xFF. The reference drops the alpha, and its result is
    // compared without the top byte.
    const uint32_t s = static_cast<uint32_t>(pixelOfLuma()[865]) | 0xFF000000;
    const uint32_t expected = ref::weighted(1, s & 0xFFFFFF, 0x80808080, 7) & 0xFFFFFF;
    EXPECT_EQ(table.computeAndBlendPixels888(s, 0x80808080), expected);
    // A chroma build without a block uses its defaults (reject, centre 128).
    table.InitLuminanceBlitter(1, nullptr);
    EXPECT_EQ(table.computeAndBlendPixels888(0x00808080, 0x00000000), 0x00808080u) << "grey is taken when rejecting";
    table.InitLuminanceBlitter(0, nullptr);  // nothing to build from: no change, no crash
}

}  // namespace
