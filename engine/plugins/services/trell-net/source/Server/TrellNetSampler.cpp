/*
 * Turns a 24- or 32-bit frame into the pixel buffer a node expects, at 1 to 4 bytes per node
 * pixel. updateSimpleBuffer zeroes the buffer, then handles each window in one of three ways. It
 * fills the window's share with the selection colour, or samples a window with no turn row by row
 * through clipped runs, or samples a turned window pixel by pixel between its four corners. It may
 * then blend the selection colour over the result. Window corners carry 8 fractional bits and
 * reach frame pixels through frameX and frameY, which scale by the size setMappingSize records.
 * update2DBuffer samples a list of points instead of a grid. Every sample goes through storePixel,
 * which applies the node's white mode, channel map and byte count.
 */
#include "Server/TrellNetSampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The pixel format of a node as the conversions need it.
struct NodeFormat {
    int white;
    int channels;
    int m[4];
    explicit NodeFormat(const BufferGeometry& g) : white(g.white_mode), channels(g.num_channels) {
        // Map entries outside 0..3 become 0, so indexing a four-int sample by m[i] always stays in
        // bounds.
        for (int i = 0; i < 4; ++i) m[i] = (g.channel_map[i] >= 0 && g.channel_map[i] < 4) ? g.channel_map[i] : 0;
    }
};

// Byte positions of the colours in a frame pixel of FB bytes.
template <int FB>
struct FrameLayout {
    // A four-byte frame keeps red at byte 2 and blue at byte 0, a three-byte frame the reverse.
    // Green is byte 1 in both.
    static constexpr int red = FB == 4 ? 2 : 0;
    static constexpr int green = 1;
    static constexpr int blue = FB == 4 ? 0 : 2;
};

// This is read in place of a frame pixel for samples outside the frame. It has four bytes so that
// a 32-bit frame read stays inside it.
const uint8_t kBlack[4] = {0, 0, 0, 0};

// The three colour bytes of a node pixel through the node's channel map,
// from a frame pixel of FB bytes (a 3-byte frame holds its colours the other
// way round).
template <int FB>
inline void storeColours(uint8_t* out, const int* x, const NodeFormat& f) {
    // With the identity map, a four-byte frame gives out = bytes 0, 1, 2 and a three-byte frame
    // gives bytes 2, 1, 0. Red and blue therefore land in the same places in both cases.
    for (int i = 0; i < 3; ++i) out[i] = (uint8_t)x[f.m[FB == 4 ? i : 2 - i]];
}

// One frame pixel (FB bytes) converted into one node pixel (NB bytes).
template <int FB, int NB>
inline void storePixel(uint8_t* out, const uint8_t* src, const NodeFormat& f) {
    using L = FrameLayout<FB>;
    if constexpr (NB == 2) {
        // Two-byte nodes get the first two frame bytes unconverted. Only the run paths reach this
        // case.
        out[0] = src[0];
        out[1] = src[1];
    } else {
        int x[4] = {src[0], src[1], src[2], FB == 4 ? src[3] : 0};
        if constexpr (NB == 4) {
            // White mode 1 adds a white channel equal to the smaller of red and green, and leaves
            // the colours as they are.
            if (f.white == 1) {
                x[3] = std::min(x[L::red], x[L::green]);
            } else if (f.white == 2) {
                // White mode 2 moves the part the three colours share into white. For example,
                // 200, 150, 100 becomes 100, 50, 0 with white 100.
                int w = std::min(x[0], std::min(x[1], x[2]));
                x[0] -= w;
                x[1] -= w;
                x[2] -= w;
                x[3] = w;
            }
            storeColours<FB>(out, x, f);
            // Any other white mode passes the frame's fourth byte through, which is 0 for a
            // three-byte frame.
            out[3] = (uint8_t)x[f.m[3]];
        } else if constexpr (NB == 3) {
            storeColours<FB>(out, x, f);
        } else {
            // With one channel this is a weighted grey whose weights sum to 254, so 255 on all
            // three colours gives 254. Otherwise the top 3 bits of red, 3 of green and 2 of blue
            // are packed into one byte, and white gives 0xFF.
            if (f.channels == 1)
                out[0] = (uint8_t)((x[L::red] * 54 + x[L::green] * 182 + x[L::blue] * 18) / 255);
            else
                out[0] = (uint8_t)((x[L::red] & 0xE0) | ((x[L::green] >> 3) & 0x1C) | (x[L::blue] >> 6));
        }
    }
}

// A run of node pixels along one frame row; positions are 16.16 and already
// known to stay inside the row.
template <int FB, int NB>
void sampleRun(uint8_t* out, const uint8_t* row, int64_t pos, int64_t step, int count, const NodeFormat& f) {
    for (int i = 0; i < count; ++i) {
        // pos >> 16 is the frame column.
        storePixel<FB, NB>(out, row + (pos >> 16) * FB, f);
        out += NB;
        pos += step;
    }
}

typedef void (*RunFunc)(uint8_t*, const uint8_t*, int64_t, int64_t, int, const NodeFormat&);
typedef void (*StoreFunc)(uint8_t*, const uint8_t*, const NodeFormat&);

// [frame 24 or 32 bits][node 1..4 bytes]
const RunFunc kRuns[2][4] = {
    {sampleRun<3, 1>, sampleRun<3, 2>, sampleRun<3, 3>, sampleRun<3, 4>},
    {sampleRun<4, 1>, sampleRun<4, 2>, sampleRun<4, 3>, sampleRun<4, 4>},
};
// There is no single-pixel store for two-byte nodes. Every caller that indexes this table returns
// first when the node has two bytes a pixel.
const StoreFunc kStores[2][4] = {
    {storePixel<3, 1>, nullptr, storePixel<3, 3>, storePixel<3, 4>},
    {storePixel<4, 1>, nullptr, storePixel<4, 3>, storePixel<4, 4>},
};

// 24 bits give 3 and 32 bits give 4; isUsableFrame admits only those two.
int frameBytes(const CBitMap* frame) { return frame->bitsPerPixel / 8; }

// A window's share of the node buffer.
struct Share {
    int t;           // pixels per row
    int u;           // rows
    int64_t offset;  // bytes to its first pixel
    int64_t stride;  // bytes from one buffer row to the next
};

// Split 1 stacks the windows top to bottom over the full width; any other split places them side
// by side over the full height. For example, a 30 x 10 three-byte node with 3 side-by-side windows
// gives each a 10 x 10 share with stride 90, and window 2 starts at byte 60. Rows or columns left
// over by the division belong to no window.
Share shareOf(const BufferGeometry& g, int k) {
    const int nb = g.bits_per_pixel / 8;
    const int n = g.num_windows;
    Share s{};
    s.stride = (int64_t)g.width * nb;
    if (g.split == 1) {
        s.t = g.width;
        s.u = g.height / n;
        s.offset = (int64_t)k * s.u * s.stride;
    } else {
        s.t = g.width / n;
        s.u = g.height;
        s.offset = (int64_t)k * s.t * nb;
    }
    return s;
}

// Rounds up for a positive divisor: ceilDiv(7, 2) is 4 and ceilDiv(-7, 2) is -3, because C++
// division truncates toward zero.
int64_t ceilDiv(int64_t a, int64_t b) { return a >= 0 ? (a + b - 1) / b : -((-a) / b); }

// The indexes i in [0, count) whose position start + i x step lies in [0, limit).
void validRange(int64_t start, int64_t step, int count, int64_t limit, int& lo, int& hi) {
    int64_t l = 0, h = count;
    // Walking up, l is the first index at or above 0 and h is one past the last index below limit.
    // For example, start -3, step 2, count 10 and limit 10 give lo 2 (position 1) and hi 7
    // (position 9 at index 6).
    if (step > 0) {
        l = start >= 0 ? 0 : ceilDiv(-start, step);
        h = start >= limit ? 0 : ceilDiv(limit - start, step);
    } else if (step < 0) {
        // Walking down, l is the first index below limit and h is one past the last index not
        // below 0. For example, start 9, step -2 and limit 8 give lo 1 (position 7) and hi 5
        // (position 1).
        int64_t s = -step;
        l = start < limit ? 0 : (start - limit) / s + 1;
        h = start < 0 ? 0 : start / s + 1;
    } else if (start < 0 || start >= limit) {
        h = 0;
    }
    l = std::clamp<int64_t>(l, 0, count);
    h = std::clamp<int64_t>(h, 0, count);
    lo = (int)l;
    // hi never falls below lo, so lo >= hi always means an empty range.
    hi = (int)std::max(l, h);
}

}  // namespace

constexpr uint8_t TrellSampler::kSelectionColour[4];

void TrellSampler::setMappingSize(int width, int height) {
    // Sizes are kept at 1 or more, so frameX and frameY never divide by zero.
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

// For example, mapping width 100, frame width 640 and c = 50 x 256 give 12800 x 640 / 25600 = 320.
int64_t TrellSampler::frameX(int c, int frameWidth) const { return (int64_t)c * frameWidth / ((int64_t)width_ * 256); }
int64_t TrellSampler::frameY(int c, int frameHeight) const {
    return (int64_t)c * frameHeight / ((int64_t)height_ * 256);
}

bool TrellSampler::isUsableGeometry(const BufferGeometry& g) {
    if (!trellnet::isStreamableBitsPerPixel(g.bits_per_pixel)) return false;
    if (g.width < 0 || g.height < 0) return false;
    // The product is taken in 64 bits. A limit of 1 << 22 pixels keeps bufferBytes within 16 MiB.
    if ((uint64_t)g.width * (uint64_t)g.height > trellnet::kMaxNodePixels) return false;
    if (g.num_windows < 1 || g.num_windows > kTrellMaxWindows) return false;
    return g.split == 0 || g.split == 1;
}

bool TrellSampler::isUsableFrame(const CBitMap* frame) {
    if (!frame || !frame->data) return false;
    if (frame->bitsPerPixel != 24 && frame->bitsPerPixel != 32) return false;
    int w = bitmapWidth(*frame), h = bitmapHeight(*frame);
    if (w <= 0 || h <= 0) return false;
    // Each row must hold at least width x bytes-per-pixel bytes, which every row read below relies
    // on.
    return frame->rowBytes >= 0 && (int64_t)frame->rowBytes >= (int64_t)w * (frame->bitsPerPixel / 8);
}

int64_t TrellSampler::bufferBytes(const BufferGeometry& g) {
    // Answers zero for a geometry it cannot size.
    if (!trellnet::isStreamableBitsPerPixel(g.bits_per_pixel) || g.width < 0 || g.height < 0) return 0;
    return (int64_t)g.width * g.height * (g.bits_per_pixel / 8);
}

void TrellSampler::updateSimpleBuffer(uint8_t* pixels, const TrellSamplingWindow* windows, const BufferGeometry& node,
                                      const CBitMap* frame, int selectionMode) {
    if (!pixels || !isUsableGeometry(node)) return;
    // Zeroing first leaves black every pixel that a window skips, clips or does not own.
    memset(pixels, 0, (size_t)bufferBytes(node));
    if (!windows || width_ <= 0 || height_ <= 0) return;
    // A copy of the node geometry; each window's corners, turn, flips and selection state are
    // written into it in turn.
    BufferGeometry g = node;
    for (int k = 0; k < node.num_windows; ++k) {
        const TrellSamplingWindow& w = windows[k];
        g.rotation = w.setup.rotation;
        g.horizontal_flip = w.setup.horizontal_flip;
        g.vertical_flip = w.setup.vertical_flip;
        g.selected = w.selected;
        g.blink_counter = w.blink_counter;
        g.x0 = w.x0, g.y0 = w.y0, g.x1 = w.x1, g.y1 = w.y1;
        g.x2 = w.x2, g.y2 = w.y2, g.x3 = w.x3, g.y3 = w.y3;
        // In selection mode 1, a selected window's pixels are replaced by the selection colour and
        // no sampling is done.
        if (selectionMode == 1 && g.selected) {
            updateBuffer(pixels, g, k, kSelectionColour);
            continue;
        }
        if (g.rotation != 0)
            updateSimpleWindowWithRotation(pixels, g, k, frame);
        else
            updateSimpleWindow(pixels, g, k, frame);
        if (selectionMode == 2 && g.selected && g.blink_counter != 0) {
            // In selection mode 2, pixels are blended toward the colour by the factor 1 -
            // counter/20. A counter of 5 keeps 75% of the sampled value; 20 or more gives the
            // plain colour.
            float f = 1.0f - (float)std::min(g.blink_counter, 20) / 20.0f;
            updateBufferAdditive(pixels, g, k, f, kSelectionColour);
        }
    }
}

void TrellSampler::updateSimpleWindow(uint8_t* pixels, const BufferGeometry& g, int k, const CBitMap* frame) {
    if (!pixels || !isUsableGeometry(g) || !isUsableFrame(frame) || k < 0 || k >= g.num_windows) return;
    const Share s = shareOf(g, k);
    if (s.t < 1 || s.u < 1) return;
    const int fw = bitmapWidth(*frame), fh = bitmapHeight(*frame);
    const int64_t x0 = frameX(g.x0, fw), y0 = frameY(g.y0, fh);
    const int64_t x2 = frameX(g.x2, fw), y2 = frameY(g.y2, fh);
    // These are 16.16 steps in frame pixels per node pixel. For example, x0 0, x2 640 and 64
    // pixels per row give dx = 10 << 16.
    const int64_t dx = ((x2 - x0) * 65536) / s.t;
    const int64_t dy = ((y2 - y0) * 65536) / s.u;
    // A reversed or zero-width window draws nothing. A dy of 0 is allowed, and then every buffer
    // row samples the same frame row.
    if (dx <= 0 || dy < 0) return;

    // A flipped window walks its row (or its rows) from the far end; the positions
    // stay those of the unclipped window, so clipping never shifts the samples.
    const int64_t colStart = g.horizontal_flip ? x2 * 65536 - 1 : x0 * 65536;
    const int64_t colStep = g.horizontal_flip ? -dx : dx;
    // Starting one 16.16 unit below the far edge puts the first sample in the window's last row.
    // This is done only when dy > 0, because for a zero-height window it would sample the row
    // above.
    const int64_t rowStart = (g.vertical_flip && dy > 0) ? y2 * 65536 - 1 : y0 * 65536;
    const int64_t rowStep = g.vertical_flip ? -dy : dy;
    int clo, chi, rlo, rhi;
    // Only indexes whose positions fall inside the frame are sampled. The other pixels keep
    // whatever the buffer held, which is zero when called from updateSimpleBuffer.
    validRange(colStart, colStep, s.t, (int64_t)fw << 16, clo, chi);
    validRange(rowStart, rowStep, s.u, (int64_t)fh << 16, rlo, rhi);
    if (clo >= chi || rlo >= rhi) return;

    const int fb = frameBytes(frame), nb = g.bits_per_pixel / 8;
    // nb is 1 to 4, because the geometry has passed isUsableGeometry.
    const RunFunc run = kRuns[fb == 4][nb - 1];
    const NodeFormat f(g);
    const uint8_t* data = static_cast<const uint8_t*>(frame->data);
    for (int j = rlo; j < rhi; ++j) {
        // The row and the first position of the run come from the unclipped start plus the index,
        // so clipping never moves a sample.
        const int64_t fr = (rowStart + j * rowStep) >> 16;
        uint8_t* out = pixels + s.offset + j * s.stride + (int64_t)clo * nb;
        run(out, data + fr * frame->rowBytes, colStart + clo * colStep, colStep, chi - clo, f);
    }
}

void TrellSampler::FlipDisplayPoints(TrellPoint* p, const BufferGeometry& g) {
    const TrellPoint c[4] = {{(uint32_t)g.x0, (uint32_t)g.y0},
                             {(uint32_t)g.x1, (uint32_t)g.y1},
                             {(uint32_t)g.x2, (uint32_t)g.y2},
                             {(uint32_t)g.x3, (uint32_t)g.y3}};
    // Index 0 is unflipped. 1 is horizontal: it swaps P0 with P1 and P3 with P2. 2 is vertical: P0
    // with P3 and P1 with P2. 3 is both: P0 with P2 and P1 with P3.
    static const int kOrder[4][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}, {3, 2, 1, 0}, {2, 3, 0, 1}};
    const int* o = kOrder[(g.horizontal_flip ? 1 : 0) + (g.vertical_flip ? 2 : 0)];
    for (int i = 0; i < 4; ++i) p[i] = c[o[i]];
}

void TrellSampler::updateSimpleWindowWithRotation(uint8_t* pixels, const BufferGeometry& g, int k,
                                                  const CBitMap* frame) {
    if (!pixels || !isUsableGeometry(g) || !isUsableFrame(frame) || k < 0 || k >= g.num_windows) return;
    const int nb = g.bits_per_pixel / 8;
    // There is no single-pixel store for two-byte nodes, so they are left as they are.
    if (nb == 2) return;
    const Share s = shareOf(g, k);
    if (s.t < 1 || s.u < 1) return;
    const int fw = bitmapWidth(*frame), fh = bitmapHeight(*frame);
    TrellPoint p[4];
    FlipDisplayPoints(p, g);
    int64_t px[4], py[4];
    for (int c = 0; c < 4; ++c) px[c] = frameX((int32_t)p[c].x, fw), py[c] = frameY((int32_t)p[c].y, fh);
    // Rows run from the window's first edge (P0 to P3) to its opposite edge (P1
    // to P2), so that every sample lies within the window's own corners even
    // where the corners, rounded each on its own, are not quite a parallelogram.
    auto edgeStep = [&](const int64_t* v, int from, int to) {
        // Dividing by rows minus one makes the last row land exactly on P3 and P2. With one row,
        // only row 0 is sampled, so the step never matters.
        return s.u >= 2 ? ((v[to] - v[from]) * 65536) / (s.u - 1) : v[to] - v[from];
    };
    const int64_t vx = edgeStep(px, 0, 3), vy = edgeStep(py, 0, 3);
    const int64_t wx = edgeStep(px, 1, 2), wy = edgeStep(py, 1, 2);
    // A corner on the frame's right or bottom edge is a position of the frame
    // (a window that fills the frame has two such corners whatever its turn):
    // it takes the last column or row, not the black beyond it.
    const int64_t right = (int64_t)fw << 16, bottom = (int64_t)fh << 16;
    // For example, in a 640-wide frame, x = 640 << 16 maps to column 639.
    auto column = [&](int64_t x) { return (x == right ? x - 1 : x) >> 16; };
    auto row = [&](int64_t y) { return (y == bottom ? y - 1 : y) >> 16; };

    const int fb = frameBytes(frame);
    const StoreFunc store = kStores[fb == 4][nb - 1];
    const NodeFormat f(g);
    const uint8_t* data = static_cast<const uint8_t*>(frame->data);
    for (int j = 0; j < s.u; ++j) {
        const int64_t startX = px[0] * 65536 + j * vx, startY = py[0] * 65536 + j * vy;
        const int64_t endX = px[1] * 65536 + j * wx, endY = py[1] * 65536 + j * wy;
        // Dividing by pixels minus one likewise makes the last pixel land exactly on the row's
        // end.
        const int64_t hx = s.t > 1 ? (endX - startX) / (s.t - 1) : 0;
        const int64_t hy = s.t > 1 ? (endY - startY) / (s.t - 1) : 0;
        int64_t x = startX, y = startY;
        uint8_t* out = pixels + s.offset + j * s.stride;
        for (int i = 0; i < s.t; ++i, x += hx, y += hy, out += nb) {
            const int64_t ix = column(x), iy = row(y);
            // A sample outside the frame reads kBlack, which storePixel turns into zeros in every
            // format.
            const bool inside = ix >= 0 && ix < fw && iy >= 0 && iy < fh;
            store(out, inside ? data + iy * frame->rowBytes + ix * fb : kBlack, f);
        }
    }
}

void TrellSampler::update2DBuffer(uint8_t* pixels, const TrellSamplingWindow* window, const BufferGeometry& node,
                                  const Trell2DGeometry* geometry, const CBitMap* frame) {
    if (!pixels || !window || !geometry) return;
    if (!trellnet::isStreamableBitsPerPixel(node.bits_per_pixel)) return;
    const int nb = node.bits_per_pixel / 8;
    // A count with the top bit set means no points. The buffer must hold count x nb bytes.
    const uint32_t count = (geometry->count & 0x80000000u) ? 0 : geometry->count;
    memset(pixels, 0, (size_t)count * nb);
    // Two-byte nodes and unusable frames get only the zeroed buffer.
    if (nb == 2 || !isUsableFrame(frame)) return;
    const int fw = bitmapWidth(*frame), fh = bitmapHeight(*frame);
    const int fb = frameBytes(frame);
    const StoreFunc store = kStores[fb == 4][nb - 1];
    const NodeFormat f(node);
    const uint8_t* data = static_cast<const uint8_t*>(frame->data);
    const TrellSamplingWindow& w = *window;
    const bool rotated = w.setup.rotation != 0;
    const TrellPoint* pts = geometry->points();
    uint8_t* out = pixels;
    for (uint32_t i = 0; i < count; ++i, out += nb) {
        // Point coordinates are fractions of the window in units of 1/65536.
        const int64_t fx = pts[i].x, fy = pts[i].y;
        int64_t x, y;
        if (!rotated) {
            // For example, x0 2560, x2 5120 and fx 32768 give 2560 + 1280 = 3840, which >> 8 turns
            // into 15.
            x = (w.x0 + ((fx * (w.x2 - w.x0)) >> 16)) >> 8;
            y = (w.y0 + ((fy * (w.y2 - w.y0)) >> 16)) >> 8;
        } else {
            // Turned windows use 8-bit fractions. h moves along the P0 to P1 and P3 to P2 edges,
            // and l moves between those two edges.
            const int64_t h = fx >> 8, l = fy / 256;
            int64_t top = w.x0 + (int64_t)(w.x1 - w.x0) * h / 256;
            int64_t bottom = w.x3 + h * (w.x2 - w.x3) / 256;
            x = (top + (bottom - top) * l / 256) / 256;
            top = w.y0 + (int64_t)(w.y1 - w.y0) * h / 256;
            bottom = w.y3 + h * (w.y2 - w.y3) / 256;
            y = (top + (bottom - top) * l / 256) / 256;
        }
        const bool inside = x >= 0 && x < fw && y >= 0 && y < fh;
        store(out, inside ? data + y * frame->rowBytes + x * fb : kBlack, f);
    }
}

void TrellSampler::updateBuffer(uint8_t* pixels, const BufferGeometry& g, int k, const uint8_t c[4]) {
    if (!pixels || !isUsableGeometry(g) || k < 0 || k >= g.num_windows) return;
    const int nb = g.bits_per_pixel / 8;
    if (nb == 2) return;
    uint8_t value[4];
    if (nb == 4) {
        // A four-byte node gets the colour bytes reversed with the fourth byte last. A three-byte
        // node gets them as given. A one-byte node packs the top 3 bits of c[2], 3 of c[1] and 2
        // of c[0]. The channel map is not applied.
        value[0] = c[2], value[1] = c[1], value[2] = c[0], value[3] = c[3];
    } else if (nb == 3) {
        value[0] = c[0], value[1] = c[1], value[2] = c[2];
    } else {
        value[0] = (uint8_t)((c[2] & 0xE0) | ((c[1] >> 3) & 0x1C) | (c[0] >> 6));
    }
    const Share s = shareOf(g, k);
    for (int j = 0; j < s.u; ++j) {
        uint8_t* out = pixels + s.offset + j * s.stride;
        // Fills the window's whole share, whatever the frame holds.
        for (int i = 0; i < s.t; ++i, out += nb) memcpy(out, value, nb);
    }
}

void TrellSampler::updateBufferAdditive(uint8_t* pixels, const BufferGeometry& g, int k, float factor,
                                        const uint8_t c[4]) {
    if (!pixels || !isUsableGeometry(g) || k < 0 || k >= g.num_windows) return;
    const int nb = g.bits_per_pixel / 8;
    int target[4];
    if (nb == 4) {
        target[0] = c[2], target[1] = c[1], target[2] = c[0], target[3] = c[3];
    } else if (nb == 3) {
        target[0] = c[0], target[1] = c[1], target[2] = c[2];
    } else {
        // One- and two-byte nodes are left as they are.
        return;
    }
    const Share s = shareOf(g, k);
    for (int j = 0; j < s.u; ++j) {
        uint8_t* out = pixels + s.offset + j * s.stride;
        for (int i = 0; i < s.t * nb; ++i) {
            const int t = target[i % nb];
            // Moves each byte toward its target by 1 - factor. For example, 200 toward 0 with
            // factor 0.75 gives 150.
            out[i] = (uint8_t)(int)((out[i] - t) * factor + t);
        }
    }
}

void TrellSampler::getPixel(unsigned char* out, const CBitMap& frame, const unsigned& channels, float u, float v) {
    if (!out || !isUsableFrame(&frame)) return;
    const int fb = frame.bitsPerPixel / 8;
    // No more channels are written than the frame pixel has bytes.
    const unsigned n = channels > (unsigned)fb ? (unsigned)fb : channels;
    const int w = bitmapWidth(frame), h = bitmapHeight(frame);
    // Pixel centres sit at half-integers, so u = 0.5 on a 4-wide frame gives x = 1.5, halfway
    // between columns 1 and 2.
    const float x = u * w - 0.5f, y = v * h - 0.5f;
    const float fx = std::floor(x), fy = std::floor(y);
    const float ax = x - fx, ay = y - fy;
    // Clamping at the borders repeats the edge pixels instead of reading outside the frame.
    const int x0 = std::clamp((int)fx, 0, w - 1), x1 = std::clamp((int)fx + 1, 0, w - 1);
    const int y0 = std::clamp((int)fy, 0, h - 1), y1 = std::clamp((int)fy + 1, 0, h - 1);
    const uint8_t* data = static_cast<const uint8_t*>(frame.data);
    const uint8_t* p00 = data + (int64_t)y0 * frame.rowBytes + x0 * fb;
    const uint8_t* p01 = data + (int64_t)y0 * frame.rowBytes + x1 * fb;
    const uint8_t* p10 = data + (int64_t)y1 * frame.rowBytes + x0 * fb;
    const uint8_t* p11 = data + (int64_t)y1 * frame.rowBytes + x1 * fb;
    for (unsigned c = 0; c < n; ++c) {
        const float top = p00[c] + (p01[c] - p00[c]) * ax;
        const float bottom = p10[c] + (p11[c] - p10[c]) * ax;
        // Adding 0.5 before truncation rounds to the nearest value.
        out[c] = (uint8_t)(top + (bottom - top) * ay + 0.5f);
    }
}

void TrellSampler::Interpolate(unsigned fraction, int x0, int y0, int x1, int y1, int& x, int& y) {
    // Only the top 8 of the fraction's 16 fractional bits are used. For example, fraction 32768
    // between 0 and 100 gives 50.
    const int64_t f = fraction >> 8;
    x = (int)(x0 + (int64_t)(x1 - x0) * f / 256);
    y = (int)(y0 + (int64_t)(y1 - y0) * f / 256);
}

void TrellSampler::setBlackColor(unsigned char* pixels, const BufferGeometry& geometry, int w, int h) {
    if (!pixels || w <= 0 || h <= 0 || !trellnet::isStreamableBitsPerPixel(geometry.bits_per_pixel)) return;
    // The size comes from w and h, not from the geometry's own width and height.
    memset(pixels, 0, (size_t)w * h * (geometry.bits_per_pixel / 8));
}
