// The sampler on tiny frames: plain, flipped, clipped, rotated and 2D-geometry
// windows, channel maps, white modes, pixel depths and the selection overlay.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "Server/TrellNetSampler.h"
#include "TrellNetTestHelpers.h"

namespace {

// A frame of w x h pixels whose pixel (x, y) has red 10 x (x + 1) + y, green 100 + x,
// blue 200 + y and fourth byte 7, stored as 32 bits (blue, green, red, fourth) or
// 24 bits (red, green, blue).
struct TinyFrame {
    int w, h, bits;
    std::vector<uint8_t> bytes;
    CBitMap map{};
    // Every pixel gets the pattern, so each pixel of these small frames has its own red byte:
    // pixel (3, 1) gets red 41, green 103, blue 201.
    TinyFrame(int w_, int h_, int bits_ = 32) : w(w_), h(h_), bits(bits_) {
        const int bpp = bits / 8;
        bytes.assign((size_t)w * h * bpp, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) setPixel(x, y, (uint8_t)(10 * (x + 1) + y), (uint8_t)(100 + x), (uint8_t)(200 + y));
        map.data = bytes.data();
        map.bitsPerPixel = bits;
        map.bounds = {0, 0, (int16_t)h, (int16_t)w};
        map.rowBytes = w * bpp;
    }
    void setPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t fourth = 7) {
        // Rows have no padding, so the byte offset is (y × w + x) times the bytes per pixel.
        uint8_t* p = &bytes[((size_t)y * w + x) * (bits / 8)];
        if (bits == 32)
            p[0] = b, p[1] = g, p[2] = r, p[3] = fourth;
        else
            p[0] = r, p[1] = g, p[2] = b;
    }
    // Node bytes of pixel (x, y) for an RGB node of 24 bits: frame bytes blue, green, red.
    std::vector<uint8_t> bgr(int x, int y) const {
        // An RGB node with the identity channel map copies frame bytes in their stored order. Its
        // three bytes are therefore blue, green, red, and the expectations below are built from
        // this.
        return {(uint8_t)(200 + y), (uint8_t)(100 + x), (uint8_t)(10 * (x + 1) + y)};
    }
};

BufferGeometry rgbNode(int width, int height, int bits = 24, int windows = 1, int split = 1) {
    BufferGeometry g{};
    g.width = width;
    g.height = height;
    g.num_windows = windows;
    g.split = split;
    g.bits_per_pixel = bits;
    g.num_channels = bits / 8;
    g.channel_map[0] = 0, g.channel_map[1] = 1, g.channel_map[2] = 2, g.channel_map[3] = 3;
    return g;
}

// A window over frame pixels [left, right) x [top, bottom) with the mapping space equal to the frame.
TrellSamplingWindow windowOver(int left, int top, int right, int bottom) {
    // Corners are in 1/256 pixel, clockwise from the top-left: (left, top), (right, top), (right,
    // bottom), (left, bottom).
    TrellSamplingWindow w{};
    w.x0 = left * 256, w.y0 = top * 256;
    w.x1 = right * 256, w.y1 = top * 256;
    w.x2 = right * 256, w.y2 = bottom * 256;
    w.x3 = left * 256, w.y3 = bottom * 256;
    w.setup.template_id = -1;
    return w;
}

std::vector<uint8_t> concat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

const std::vector<uint8_t> kBlack3 = {0, 0, 0};

// Runs updateSimpleBuffer into an exact-size heap buffer.
std::vector<uint8_t> sample(const TinyFrame& f, const BufferGeometry& g, std::vector<TrellSamplingWindow> windows,
                            int selectionMode = 0, int mappingW = 0, int mappingH = 0) {
    TrellSampler s;
    // The mapping space defaults to the frame size, so window coordinates are frame pixels unless
    // a test passes another size.
    s.setMappingSize(mappingW ? mappingW : f.w, mappingH ? mappingH : f.h);
    const size_t n = (size_t)TrellSampler::bufferBytes(g);
    std::unique_ptr<uint8_t[]> exact(new uint8_t[n ? n : 1]);
    // Prefilling with 0xEE makes any byte the sampler leaves unwritten show up in the compared
    // hex.
    memset(exact.get(), 0xEE, n);
    // The sampler is handed a table of 32 windows; the added entries are zero-initialised.
    windows.resize(32);
    s.updateSimpleBuffer(exact.get(), windows.data(), g, &f.map, selectionMode);
    return std::vector<uint8_t>(exact.get(), exact.get() + n);
}

struct WindowCase {
    const char* name;
    TrellSamplingWindow window;
    int hflip, vflip;
    std::vector<uint8_t> expected;
};

}  // namespace

TEST(TrellNetSampler, AxisAlignedWindows) {
    const TinyFrame f(4, 2);
    const BufferGeometry g = rgbNode(4, 2);
    // Clipping is per node pixel. When the window starts at frame x −1, the first node column lies
    // outside and is black; a flip moves that black column to the end of each row. Wholly outside
    // gives 4 × 2 × 3 = 24 zero bytes.
    const WindowCase cases[] = {
        {"plain", windowOver(0, 0, 4, 2), 0, 0,
         concat({f.bgr(0, 0), f.bgr(1, 0), f.bgr(2, 0), f.bgr(3, 0), f.bgr(0, 1), f.bgr(1, 1), f.bgr(2, 1), f.bgr(3, 1)})},
        {"horizontal flip", windowOver(0, 0, 4, 2), 1, 0,
         concat({f.bgr(3, 0), f.bgr(2, 0), f.bgr(1, 0), f.bgr(0, 0), f.bgr(3, 1), f.bgr(2, 1), f.bgr(1, 1), f.bgr(0, 1)})},
        {"vertical flip", windowOver(0, 0, 4, 2), 0, 1,
         concat({f.bgr(0, 1), f.bgr(1, 1), f.bgr(2, 1), f.bgr(3, 1), f.bgr(0, 0), f.bgr(1, 0), f.bgr(2, 0), f.bgr(3, 0)})},
        {"both flips", windowOver(0, 0, 4, 2), 1, 1,
         concat({f.bgr(3, 1), f.bgr(2, 1), f.bgr(1, 1), f.bgr(0, 1), f.bgr(3, 0), f.bgr(2, 0), f.bgr(1, 0), f.bgr(0, 0)})},
        {"clipped on the left", windowOver(-1, 0, 3, 2), 0, 0,
         concat({kBlack3, f.bgr(0, 0), f.bgr(1, 0), f.bgr(2, 0), kBlack3, f.bgr(0, 1), f.bgr(1, 1), f.bgr(2, 1)})},
        {"clipped on the right and below", windowOver(2, 1, 6, 3), 0, 0,
         concat({f.bgr(2, 1), f.bgr(3, 1), kBlack3, kBlack3, kBlack3, kBlack3, kBlack3, kBlack3})},
        {"wholly outside", windowOver(4, 0, 8, 2), 0, 0, std::vector<uint8_t>(24, 0)},
        {"flipped and clipped", windowOver(-1, 0, 3, 2), 1, 0,
         concat({f.bgr(2, 0), f.bgr(1, 0), f.bgr(0, 0), kBlack3, f.bgr(2, 1), f.bgr(1, 1), f.bgr(0, 1), kBlack3})},
    };
    for (const WindowCase& c : cases) {
        TrellSamplingWindow w = c.window;
        w.setup.horizontal_flip = c.hflip;
        w.setup.vertical_flip = c.vflip;
        EXPECT_EQ(toHex(c.expected), toHex(sample(f, g, {w}))) << c.name;
    }
}

TEST(TrellNetSampler, ScaledWindowSamplesNearestPixels) {
    const TinyFrame f(8, 4);
    // A 4 x 2 node over the whole 8 x 4 frame takes every second pixel.
    EXPECT_EQ(toHex(concat({f.bgr(0, 0), f.bgr(2, 0), f.bgr(4, 0), f.bgr(6, 0), f.bgr(0, 2), f.bgr(2, 2), f.bgr(4, 2),
                            f.bgr(6, 2)})),
              toHex(sample(f, rgbNode(4, 2), {windowOver(0, 0, 8, 4)})));
    // The mapping space is scaled onto the frame: a mapping of 4 x 2 over the same frame.
    TrellSamplingWindow half = windowOver(0, 0, 2, 1);  // left half of a 4 x 2 mapping
    // A 4 x 2 mapping on the 8 x 4 frame doubles every coordinate. The window over mapping [0,2) x
    // [0,1) therefore covers frame [0,4) x [0,2), and its 2 x 1 node reads frame x 0 and 2.
    EXPECT_EQ(toHex(concat({f.bgr(0, 0), f.bgr(2, 0)})), toHex(sample(f, rgbNode(2, 1), {half}, 0, 4, 2)));
}

// Split 1 gives each of the two windows one row of the 4 x 2 buffer. Split 0 gives each window two
// of the four columns in every row.
TEST(TrellNetSampler, WindowsShareTheBufferByRowsOrColumns) {
    const TinyFrame f(4, 2);
    // Two windows in bands of rows: window 0 takes row 1 of the frame, window 1 row 0.
    EXPECT_EQ(toHex(concat({f.bgr(0, 1), f.bgr(1, 1), f.bgr(2, 1), f.bgr(3, 1), f.bgr(0, 0), f.bgr(1, 0), f.bgr(2, 0),
                            f.bgr(3, 0)})),
              toHex(sample(f, rgbNode(4, 2, 24, 2, 1), {windowOver(0, 1, 4, 2), windowOver(0, 0, 4, 1)})));
    // Two windows in blocks of columns: each row holds window 0's two pixels, then window 1's.
    EXPECT_EQ(toHex(concat({f.bgr(2, 0), f.bgr(3, 0), f.bgr(0, 0), f.bgr(1, 0), f.bgr(2, 1), f.bgr(3, 1), f.bgr(0, 1),
                            f.bgr(1, 1)})),
              toHex(sample(f, rgbNode(4, 2, 24, 2, 0), {windowOver(2, 0, 4, 2), windowOver(0, 0, 2, 2)})));
}

TEST(TrellNetSampler, RotatedWindowFollowsItsEdges) {
    const TinyFrame f(4, 4);
    // A 2 x 2 window over frame pixels [1,3) x [1,3) rotated by 90 degrees.
    TrellSamplingWindow w{};
    w.setup.rotation = 90;
    // In pixels the corners are (3, 1), (3, 3), (1, 3), (1, 1). The first node row follows the
    // edge from the first corner to the second, down frame column 3; the second row follows column
    // 1.
    w.x0 = 768, w.y0 = 256;
    w.x1 = 768, w.y1 = 768;
    w.x2 = 256, w.y2 = 768;
    w.x3 = 256, w.y3 = 256;
    EXPECT_EQ(toHex(concat({f.bgr(3, 1), f.bgr(3, 3), f.bgr(1, 1), f.bgr(1, 3)})),
              toHex(sample(f, rgbNode(2, 2), {w})));
    // Positions outside the frame give black.
    TrellSamplingWindow out = w;
    // Moving the first two corners to x 5, past the 4-pixel-wide frame, blackens the node row
    // along that edge and leaves the other row as before.
    out.x0 = out.x1 = 1024 + 256;
    EXPECT_EQ(toHex(concat({kBlack3, kBlack3, f.bgr(1, 1), f.bgr(1, 3)})), toHex(sample(f, rgbNode(2, 2), {out})));
    // A horizontal flip exchanges the left and right corners.
    TrellSamplingWindow flipped = w;
    flipped.setup.horizontal_flip = 1;
    EXPECT_EQ(toHex(concat({f.bgr(3, 3), f.bgr(3, 1), f.bgr(1, 3), f.bgr(1, 1)})),
              toHex(sample(f, rgbNode(2, 2), {flipped})));
}

TEST(TrellNetSampler, AUniformPictureLightsEveryLedWhateverTheTurnAndFlips) {
    // A red 64 x 32 frame (the mapping space) and a 16 x 8 RGB node whose window
    // is turned about its centre; a half turn puts its first corner on the
    // frame's far corner.
    TinyFrame f(64, 32);
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x) f.setPixel(x, y, 255, 0, 0);
    const BufferGeometry g = rgbNode(16, 8);
    struct Case {
        const char* name;
        double cx, cy, w, h;  // pixels of the mapping space
        int rotation;
    };
    const Case cases[] = {
        {"whole frame", 32, 16, 64, 32, 0},         {"whole frame, half turn", 32, 16, 64, 32, 180},
        {"whole frame, quarter turn", 32, 16, 32, 64, 90}, {"whole frame, three quarters", 32, 16, 32, 64, 270},
        {"right half, half turn", 48, 16, 32, 32, 180},    {"left half, quarter turn", 16, 16, 32, 32, 90},
        {"inside, odd angle", 32, 16, 24, 12, 33},
    };
    std::vector<uint8_t> red;
    // Red in frame byte order (blue, green, red) for each of the 16 × 8 LEDs.
    for (int k = 0; k < 16 * 8; ++k) red.insert(red.end(), {0, 0, 255});
    for (const Case& c : cases) {
        for (int flips = 0; flips < 4; ++flips) {
            TrellSamplingWindow w{};
            w.setup.rotation = c.rotation;
            w.setup.horizontal_flip = flips & 1;
            w.setup.vertical_flip = flips >> 1;
            // Corners top-left, top-right, bottom-right, bottom-left, turned about
            // the centre and rounded to 1/256 pixel.
            const double a = c.rotation * 3.141592653589793 / 180, hw = c.w * 128, hh = c.h * 128;
            const double dx[4] = {-hw, hw, hw, -hw}, dy[4] = {-hh, -hh, hh, hh};
            int* corner[4][2] = {{&w.x0, &w.y0}, {&w.x1, &w.y1}, {&w.x2, &w.y2}, {&w.x3, &w.y3}};
            for (int k = 0; k < 4; ++k) {
                *corner[k][0] = (int)std::floor(std::cos(a) * dx[k] - std::sin(a) * dy[k] + 0.5) + (int)(c.cx * 256);
                *corner[k][1] = (int)std::floor(std::sin(a) * dx[k] + std::cos(a) * dy[k] + 0.5) + (int)(c.cy * 256);
            }
            // Every LED must read red, so no sample from a window that touches the frame's far
            // edges may fall outside it and come back black.
            EXPECT_EQ(toHex(red), toHex(sample(f, g, {w})))
                << c.name << ", horizontal flip " << (flips & 1) << ", vertical flip " << (flips >> 1);
        }
    }
}

TEST(TrellNetSampler, TwoDGeometrySamplesEachReportedPoint) {
    const TinyFrame f(4, 2);
    struct Geometry {
        Trell2DGeometry head;
        TrellPoint points[4];
    } geo{{12 + 32, 8, 4}, {{0, 0}, {32768, 32768}, {65535, 65535}, {200000, 0}}};
    static_assert(sizeof(Geometry) == 12 + 32, "points follow the head");
    BufferGeometry g = rgbNode(4, 1);
    TrellSamplingWindow w = windowOver(0, 0, 4, 2);
    TrellSampler s;
    // Both rotations expect the same bytes, so the 2D path does not turn its points by the
    // window's rotation.
    for (int rotation : {0, 90}) {
        w.setup.rotation = rotation;
        std::unique_ptr<uint8_t[]> exact(new uint8_t[12]);
        s.update2DBuffer(exact.get(), &w, g, &geo.head, &f.map);
        EXPECT_EQ(toHex(concat({f.bgr(0, 0), f.bgr(2, 1), f.bgr(3, 1), kBlack3})), toHex(exact.get(), 12))
            << "rotation " << rotation;
    }
}

TEST(TrellNetSampler, ChannelMapsWhiteModesAndDepths) {
    struct Case {
        const char* name;
        int frameBits;
        int nodeBits;
        int channels;
        // Node byte i takes source byte map[i]. A 32-bit frame stores red 200, green 100, blue 50
        // as 50, 100, 200, 7, so the reversed map gives 200, 100, 50.
        int map[4];
        // White mode 2 takes the smallest colour, 50, as white and subtracts it, leaving 0, 50,
        // 150, 50, which map 2, 1, 0, 3 orders as 150, 50, 0, 50. Mode 1 keeps the colours and
        // puts 100 fourth, while mode 0 passes the frame's fourth byte 7.
        int white;
        uint8_t r, g, b;
        // Full red, green and blue grey to 54, 182 and 18, about 0.21, 0.72 and 0.07 of 255. In
        // 3-3-2, red 0xff gives 0xe0, green 0x80 gives 0x10 and blue 0xc0 gives 0x3. A 16-bit node
        // copies the first two stored bytes.
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {"32 from 32, white mode 2, map blue green red white", 32, 32, 4, {2, 1, 0, 3}, 2, 200, 100, 50, {150, 50, 0, 50}},
        {"32 from 32, white mode 1", 32, 32, 4, {0, 1, 2, 3}, 1, 200, 100, 50, {50, 100, 200, 100}},
        {"32 from 32, no white: fourth byte passes", 32, 32, 4, {0, 1, 2, 3}, 0, 200, 100, 50, {50, 100, 200, 7}},
        {"32 from 24, white mode 2", 24, 32, 4, {2, 1, 0, 3}, 2, 200, 100, 50, {150, 50, 0, 50}},
        {"24 from 32, RGB map", 32, 24, 3, {0, 1, 2, 0}, 0, 200, 100, 50, {50, 100, 200}},
        {"24 from 32, reversed map", 32, 24, 3, {2, 1, 0, 0}, 0, 200, 100, 50, {200, 100, 50}},
        {"24 from 24, RGB map", 24, 24, 3, {0, 1, 2, 0}, 0, 200, 100, 50, {50, 100, 200}},
        {"24 ignores white mode", 32, 24, 3, {0, 1, 2, 0}, 2, 200, 100, 50, {50, 100, 200}},
        {"8 grey of red", 32, 8, 1, {0, 0, 0, 0}, 0, 255, 0, 0, {54}},
        {"8 grey of green", 32, 8, 1, {0, 0, 0, 0}, 0, 0, 255, 0, {182}},
        {"8 grey from 24", 24, 8, 1, {0, 0, 0, 0}, 0, 0, 0, 255, {18}},
        {"8 as 3-3-2", 32, 8, 3, {0, 1, 2, 0}, 0, 0xff, 0x80, 0xc0, {0xe0 | 0x10 | 0x3}},
        {"16 copies the first two frame bytes", 32, 16, 2, {0, 1, 0, 0}, 0, 200, 100, 50, {50, 100}},
        {"16 from 24 reads one 3-byte pixel", 24, 16, 2, {0, 1, 0, 0}, 0, 200, 100, 50, {200, 100}},
    };
    for (const Case& c : cases) {
        TinyFrame f(1, 1, c.frameBits);
        f.setPixel(0, 0, c.r, c.g, c.b);
        BufferGeometry g = rgbNode(1, 1, c.nodeBits);
        g.num_channels = c.channels;
        g.white_mode = c.white;
        for (int i = 0; i < 4; ++i) g.channel_map[i] = c.map[i];
        EXPECT_EQ(toHex(c.expected), toHex(sample(f, g, {windowOver(0, 0, 1, 1)}))) << c.name;
    }
}

TEST(TrellNetSampler, SelectionOverlay) {
    const TinyFrame f(2, 1);
    TrellSamplingWindow w = windowOver(0, 0, 2, 1);
    w.selected = 1;
    struct Case {
        const char* name;
        int mode;
        int bits;
        int counter;
        std::vector<uint8_t> expected;
    };
    const std::vector<uint8_t> picture = concat({f.bgr(0, 0), f.bgr(1, 0)});
    // Half way (counter 10): each byte halfway between picture and colour, truncated.
    std::vector<uint8_t> half;
    const uint8_t colour[3] = {0, 255, 0};
    for (size_t i = 0; i < picture.size(); ++i)
        half.push_back((uint8_t)(int)((picture[i] - colour[i % 3]) * 0.5f + colour[i % 3]));
    // Solid mode paints a selected window green in node byte order. A 32-bit node also gets 255 in
    // its fourth byte and an 8-bit node gets 0x1c, green in 3-3-2. A 16-bit node is left zero
    // rather than 0xEE.
    const Case cases[] = {
        {"solid 24", 1, 24, 0, {0, 255, 0, 0, 255, 0}},
        {"solid 32", 1, 32, 0, {0, 255, 0, 255, 0, 255, 0, 255}},
        {"solid 8", 1, 8, 0, {0x1c, 0x1c}},
        {"solid 16 writes nothing", 1, 16, 0, {0, 0, 0, 0}},
        {"flashing at 20 shows the colour", 2, 24, 20, {0, 255, 0, 0, 255, 0}},
        {"flashing above 20 shows the colour", 2, 24, 22, {0, 255, 0, 0, 255, 0}},
        {"flashing at 10 is half way", 2, 24, 10, half},
        {"flashing at 0 shows the picture", 2, 24, 0, picture},
        {"mode 0 ignores the selection", 0, 24, 20, picture},
    };
    for (const Case& c : cases) {
        // In flashing mode the counter sets the blend: 20 or more gives the colour, 10 gives
        // halfway and 0 gives the picture.
        w.blink_counter = c.counter;
        EXPECT_EQ(toHex(c.expected), toHex(sample(f, rgbNode(2, 1, c.bits), {w}, c.mode))) << c.name;
    }
}

TEST(TrellNetSampler, UnusableFramesAndNodesLeaveTheBufferBlack) {
    TinyFrame f(2, 1);
    const TrellSamplingWindow w = windowOver(0, 0, 2, 1);
    struct Case {
        const char* name;
        CBitMap frame;
    };
    CBitMap noData = f.map;
    noData.data = nullptr;
    CBitMap depth16 = f.map;
    depth16.bitsPerPixel = 16;
    CBitMap shortRows = f.map;
    // Rows of 4 bytes are shorter than two 32-bit pixels.
    shortRows.rowBytes = 4;
    CBitMap empty = f.map;
    empty.bounds.right = 0;
    const Case cases[] = {{"no data", noData}, {"16-bit frame", depth16}, {"rows shorter than the width", shortRows},
                          {"no pixels", empty}};
    for (const Case& c : cases) {
        TinyFrame copy(2, 1);
        copy.map = c.frame;
        // Each unusable frame gives all zeros rather than the 0xEE fill, so the buffer is cleared
        // to black before anything else.
        EXPECT_EQ(toHex(std::vector<uint8_t>(6, 0)), toHex(sample(copy, rgbNode(2, 1), {w}))) << c.name;
    }
    // A node geometry the sampler cannot use is not written at all.
    for (int bits : {0, 12, 25, 40}) {
        BufferGeometry g = rgbNode(2, 1, 24);
        g.bits_per_pixel = bits;
        uint8_t sentinel[8];
        memset(sentinel, 0xEE, sizeof sentinel);
        TrellSampler s;
        std::vector<TrellSamplingWindow> windows(32, w);
        s.updateSimpleBuffer(sentinel, windows.data(), g, &f.map, 0);
        EXPECT_EQ(0xEE, sentinel[0]) << "bits " << bits;
    }
    // 33 windows, one more than the table of 32, is rejected the same way.
    BufferGeometry tooMany = rgbNode(2, 1, 24, 33);
    uint8_t sentinel[6];
    memset(sentinel, 0xEE, sizeof sentinel);
    TrellSampler s;
    std::vector<TrellSamplingWindow> windows(32, w);
    s.updateSimpleBuffer(sentinel, windows.data(), tooMany, &f.map, 0);
    EXPECT_EQ(0xEE, sentinel[0]) << "33 windows";
}

TEST(TrellNetSampler, BilinearValueAndInterpolation) {
    TinyFrame f(2, 1);
    f.setPixel(0, 0, 0, 0, 0, 0);
    f.setPixel(1, 0, 100, 200, 40, 8);
    struct Case {
        const char* name;
        float u, v;
        std::vector<uint8_t> expected;  // blue, green, red, fourth of a 32-bit frame
    };
    const Case cases[] = {
        {"centre of the left pixel", 0.25f, 0.5f, {0, 0, 0, 0}},
        {"between the two pixels", 0.5f, 0.5f, {20, 100, 50, 4}},
        {"beyond the right edge is clamped", 1.5f, 0.5f, {40, 200, 100, 8}},
        {"before the left edge is clamped", -1.0f, -1.0f, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        uint8_t out[4] = {};
        // 4u is the bytes per pixel of the 32-bit frame, and the result stays in frame byte order.
        TrellSampler::getPixel(out, f.map, 4u, c.u, c.v);
        EXPECT_EQ(toHex(c.expected), toHex(out, 4)) << c.name;
    }
    int x = 0, y = 0;
    // A fraction of 32768 out of 65536, one half, from (0, 100) towards (256, 300) gives x = 128
    // and y = 100 + 200 / 2 = 200.
    TrellSampler::Interpolate(32768, 0, 100, 256, 300, x, y);
    EXPECT_EQ(128, x);
    EXPECT_EQ(200, y);
}
