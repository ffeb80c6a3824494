#pragma once

#include <cstdint>

#include "Server/TrellNetTypes.h"
#include "bitmap.h"

// Turns an output frame into the pixel bytes of a node's pixel-data message.
// Positions are 16.16 fixed point; nothing is allocated. Every read of the frame
// is checked against its bounds, and a frame or node description it cannot
// sample (unknown depth, missing data, rows shorter than the width) leaves the
// buffer cleared.
class TrellSampler {
public:
    TrellSampler() = default;

    // The mapping space in pixels; values below 1 become 1.
    void setMappingSize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    void updateSimpleBuffer(uint8_t* pixels, const TrellSamplingWindow* windows, const BufferGeometry& node,
                            const CBitMap* frame, int selectionMode);
    void update2DBuffer(uint8_t* pixels, const TrellSamplingWindow* window, const BufferGeometry& node,
                        const Trell2DGeometry* geometry, const CBitMap* frame);

    void updateSimpleWindow(uint8_t* pixels, const BufferGeometry& geometry, int window, const CBitMap* frame);
    void updateSimpleWindowWithRotation(uint8_t* pixels, const BufferGeometry& geometry, int window,
                                        const CBitMap* frame);
    void updateBuffer(uint8_t* pixels, const BufferGeometry& geometry, int window, const uint8_t colour[4]);
    void updateBufferAdditive(uint8_t* pixels, const BufferGeometry& geometry, int window, float factor,
                              const uint8_t colour[4]);
    // Orders the corners P0..P3 by the flips of the geometry.
    static void FlipDisplayPoints(TrellPoint* points, const BufferGeometry& geometry);

    // Bilinear value of the point (u x width - 0.5, v x height - 0.5) from its four
    // neighbours, each clamped to the frame, for `channels` bytes (at most 4).
    static void getPixel(unsigned char* out, const CBitMap& frame, const unsigned& channels, float u, float v);
    // x = x0 + (x1 - x0) x (fraction >> 8) / 256, the same for y.
    static void Interpolate(unsigned fraction, int x0, int y0, int x1, int y1, int& x, int& y);
    // Clears w x h pixels of the node's depth.
    static void setBlackColor(unsigned char* pixels, const BufferGeometry& geometry, int w, int h);

    // Bytes of a node buffer: width x height x bytes per pixel (0 for a bad geometry).
    static int64_t bufferBytes(const BufferGeometry& node);
    static bool isUsableGeometry(const BufferGeometry& node);
    static bool isUsableFrame(const CBitMap* frame);

    static constexpr uint8_t kSelectionColour[4] = {0, 255, 0, 255};

private:
    int64_t frameX(int c, int frameWidth) const;
    int64_t frameY(int c, int frameHeight) const;

    int width_ = 256;
    int height_ = 196;
    int reserved_ = 0;
};
