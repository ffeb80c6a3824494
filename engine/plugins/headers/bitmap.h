#ifndef LUMIVANE_PLUGIN_HEADERS_BITMAP_H
#define LUMIVANE_PLUGIN_HEADERS_BITMAP_H

// The bitmap record shared by the host and every plug-in. Its layout is part of
// the plug-in interface: both sides are built against this header.

#include <cstddef>
#include <cstdint>

struct CRect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

struct CBitMap {
    void* data;            // first byte of the first pixel row
    int32_t bitsPerPixel;  // 8, 16 or 32
    CRect bounds;          // width = right - left, height = bottom - top
    int32_t rowBytes;      // distance in bytes between two rows
    int32_t ownsData;      // 1 when the record frees data with itself
    int32_t pixelFormat;   // 3 for 32-bit pixels
    int64_t reserved0;
    int32_t reserved1;
    int32_t padding;
};

static_assert(sizeof(CRect) == 8, "CRect is 8 bytes");
static_assert(offsetof(CRect, top) == 0 && offsetof(CRect, left) == 2 &&
                  offsetof(CRect, bottom) == 4 && offsetof(CRect, right) == 6,
              "CRect field offsets");
static_assert(sizeof(CBitMap) == 48, "CBitMap is 48 bytes");
static_assert(offsetof(CBitMap, data) == 0, "CBitMap::data");
static_assert(offsetof(CBitMap, bitsPerPixel) == 8, "CBitMap::bitsPerPixel");
static_assert(offsetof(CBitMap, bounds) == 12, "CBitMap::bounds");
static_assert(offsetof(CBitMap, rowBytes) == 20, "CBitMap::rowBytes");
static_assert(offsetof(CBitMap, ownsData) == 24, "CBitMap::ownsData");
static_assert(offsetof(CBitMap, pixelFormat) == 28, "CBitMap::pixelFormat");
static_assert(offsetof(CBitMap, reserved0) == 32, "CBitMap::reserved0");
static_assert(offsetof(CBitMap, reserved1) == 40, "CBitMap::reserved1");

inline int bitmapWidth(const CBitMap& b) { return b.bounds.right - b.bounds.left; }
inline int bitmapHeight(const CBitMap& b) { return b.bounds.bottom - b.bounds.top; }
inline int rectWidth(const CRect& r) { return r.right - r.left; }
inline int rectHeight(const CRect& r) { return r.bottom - r.top; }

#endif
