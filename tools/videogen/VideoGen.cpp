// Writes the short videos the program ships in its resources archive: colour
// bars, a moving colour gradient and a countdown, as MPEG-4 part 2 in MP4,
// which the video plug-in plays. Usage: lumivane_videogen bars|gradient|countdown <output.mp4>
//
// Everything is computed here, frame by frame, so the files are our own and
// the same on every build (bit-exact encoding, no time stamps of the day).

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "VideoMuxer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr int kFramesPerSecond = 25;

struct Rgb {
    double r, g, b;  // 0..1
};

// A picture: the colour of pixel (x, y) in frame number `frame`.
using Painter = std::function<Rgb(int frame, int x, int y)>;

Rgb hue(double h) {
    h = h - std::floor(h);
    double k = h * 6.0;
    auto part = [k](double n) {
        double v = std::fmod(n + k, 6.0);
        return 1.0 - std::max(0.0, std::min({v, 4.0 - v, 1.0}));
    };
    return {part(5), part(3), part(1)};
}

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// SMPTE-like bars: seven colours at 75 %, a strip of their complements and a
// grey ramp below; a white marker runs along the bottom so the picture visibly plays.
Rgb bars(int frame, int x, int y) {
    static const Rgb top[7] = {{.75, .75, .75}, {.75, .75, 0}, {0, .75, .75}, {0, .75, 0},
                               {.75, 0, .75},   {.75, 0, 0},   {0, 0, .75}};
    static const Rgb middle[7] = {{0, 0, .75}, {0, 0, 0}, {.75, 0, .75}, {0, 0, 0},
                                  {0, .75, .75}, {0, 0, 0}, {.75, .75, .75}};
    int column = std::min(6, x * 7 / kWidth);
    if (y < kHeight * 2 / 3) return top[column];
    if (y < kHeight * 3 / 4) return middle[column];
    int marker = (frame * 4) % kWidth;
    if (y >= kHeight - 6 && x >= marker && x < marker + 16) return {1, 1, 1};
    double level = static_cast<double>(x) / (kWidth - 1);
    return {level, level, level};
}

// A rainbow that scrolls one width per loop, diagonally tilted, with a soft
// brightness wave: the first and last frames join, so it loops seamlessly.
constexpr int kGradientFrames = 8 * kFramesPerSecond;
Rgb gradient(int frame, int x, int y) {
    double phase = static_cast<double>(frame) / kGradientFrames;
    double h = static_cast<double>(x + y / 2) / kWidth - phase;
    double wave = 0.75 + 0.25 * std::sin(2 * M_PI * (static_cast<double>(y) / kHeight + phase));
    Rgb c = hue(h);
    return {c.r * wave, c.g * wave, c.b * wave};
}

// Seven-segment digits: which segments (a..g as bits 0..6) light each figure.
constexpr uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

bool segmentLit(int digit, double u, double v) {
    // u, v in the digit's box, 0..1 each; segment thickness t.
    const double t = 0.14;
    uint8_t lit = kSegments[digit];
    auto horizontal = [&](double centre) { return u > t && u < 1 - t && std::fabs(v - centre) < t / 2; };
    auto vertical = [&](double left, double from, double to) {
        return std::fabs(u - left) < t / 2 + 0.02 && v > from && v < to;
    };
    if ((lit & 0x01) && horizontal(t / 2)) return true;
    if ((lit & 0x02) && vertical(1 - t / 2, t / 2, 0.5)) return true;
    if ((lit & 0x04) && vertical(1 - t / 2, 0.5, 1 - t / 2)) return true;
    if ((lit & 0x08) && horizontal(1 - t / 2)) return true;
    if ((lit & 0x10) && vertical(t / 2, 0.5, 1 - t / 2)) return true;
    if ((lit & 0x20) && vertical(t / 2, t / 2, 0.5)) return true;
    if ((lit & 0x40) && horizontal(0.5)) return true;
    return false;
}

// Ten to one, a second each, with a ring that empties as the second runs out
// and a background that turns from blue to red.
constexpr int kCountdownSeconds = 10;
Rgb countdown(int frame, int x, int y) {
    int second = frame / kFramesPerSecond;
    double within = static_cast<double>(frame % kFramesPerSecond) / kFramesPerSecond;
    int number = kCountdownSeconds - second;
    Rgb background = mix({0.05, 0.1, 0.45}, {0.5, 0.05, 0.05}, static_cast<double>(second) / (kCountdownSeconds - 1));
    double cx = kWidth / 2.0, cy = kHeight / 2.0;
    double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
    double radius = std::sqrt(dx * dx + dy * dy);
    // Angle from twelve o'clock, clockwise, 0..1.
    double angle = std::atan2(dx, -dy) / (2 * M_PI);
    if (angle < 0) angle += 1;
    if (radius > 70 && radius < 82) return angle >= within ? Rgb{1, 0.85, 0.2} : mix(background, {0, 0, 0}, 0.5);
    // The figures, 40 x 70 each, centred.
    const double digitWidth = 40, digitHeight = 70, gap = 10;
    int digits = number >= 10 ? 2 : 1;
    double total = digits * digitWidth + (digits - 1) * gap;
    double left = cx - total / 2, top = cy - digitHeight / 2;
    for (int i = 0; i < digits; ++i) {
        int digit = digits == 2 ? (i == 0 ? number / 10 : number % 10) : number;
        double u = (x + 0.5 - (left + i * (digitWidth + gap))) / digitWidth;
        double v = (y + 0.5 - top) / digitHeight;
        if (u >= 0 && u <= 1 && v >= 0 && v <= 1 && segmentLit(digit, u, v)) return {1, 1, 1};
    }
    return background;
}

uint8_t clampByte(double value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }

// BT.601 studio range, chroma averaged over each 2 x 2 block.
void fill(AVFrame* frame, const Painter& paint, int index) {
    static Rgb picture[kHeight][kWidth];
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) picture[y][x] = paint(index, x, y);
    for (int y = 0; y < kHeight; ++y) {
        uint8_t* row = frame->data[0] + y * frame->linesize[0];
        for (int x = 0; x < kWidth; ++x) {
            const Rgb& c = picture[y][x];
            row[x] = clampByte(16 + 219 * (0.299 * c.r + 0.587 * c.g + 0.114 * c.b));
        }
    }
    for (int y = 0; y < kHeight / 2; ++y) {
        for (int x = 0; x < kWidth / 2; ++x) {
            Rgb sum{0, 0, 0};
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    const Rgb& c = picture[2 * y + j][2 * x + i];
                    sum.r += c.r / 4, sum.g += c.g / 4, sum.b += c.b / 4;
                }
            frame->data[1][y * frame->linesize[1] + x] =
                clampByte(128 + 224 * (-0.168736 * sum.r - 0.331264 * sum.g + 0.5 * sum.b));
            frame->data[2][y * frame->linesize[2] + x] =
                clampByte(128 + 224 * (0.5 * sum.r - 0.418688 * sum.g - 0.081312 * sum.b));
        }
    }
}

bool write(const std::string& path, const Painter& paint, int frameCount) {
    VideoMuxer m;
    if (!m.create(path, "mp4", avcodec_find_encoder(AV_CODEC_ID_MPEG4))) return false;
    m.format->flags |= AVFMT_FLAG_BITEXACT;
    m.configure(kWidth, kHeight, kFramesPerSecond, kFramesPerSecond, 0, 3);
    m.encoder->flags |= AV_CODEC_FLAG_BITEXACT;
    if (avcodec_open2(m.encoder, m.encoder->codec, nullptr) < 0 || !m.start(path)) return false;
    for (int i = 0; i < frameCount; ++i) {
        if (av_frame_make_writable(m.frame) < 0) return false;
        fill(m.frame, paint, i);
        m.frame->pts = i;
        if (!m.drain(m.frame)) return false;
    }
    return m.finish();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s bars|gradient|countdown <output.mp4>\n", argv[0]);
        return 2;
    }
    std::string kind = argv[1];
    bool ok = false;
    if (kind == "bars") {
        ok = write(argv[2], bars, 4 * kFramesPerSecond);
    } else if (kind == "gradient") {
        ok = write(argv[2], gradient, kGradientFrames);
    } else if (kind == "countdown") {
        ok = write(argv[2], countdown, kCountdownSeconds * kFramesPerSecond);
    } else {
        std::fprintf(stderr, "unknown video %s\n", kind.c_str());
        return 2;
    }
    if (!ok) {
        std::fprintf(stderr, "could not write %s\n", argv[2]);
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
