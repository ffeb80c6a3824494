#pragma once

// 3x3 neighbourhood filters over whole bitmaps, in 16.16 fixed point, through
// a rolling window of three unpacked rows (4 bytes a pixel: blue, green, red,
// fourth byte; 16-bit pictures keep five bits a channel).

#include <cstdint>

#include "PluginExport.h"
#include "bitmap.h"

PRISMATICA_EXPORT void RGB16To32(const uint16_t* source, uint8_t* destination, int count, int format);
PRISMATICA_EXPORT void RGB32To16(const uint8_t* source, uint16_t* destination, int count, int format);
PRISMATICA_EXPORT void RGB32To32(const uint32_t* source, uint32_t* destination, int count);
PRISMATICA_EXPORT void FilterBox(const uint8_t* above, const uint8_t* row, const uint8_t* below, uint8_t* out,
                                 int width, int centre, int neighbour, int limit, int limitValue, int clamp);
// Modes: 1 gain, 2 box, 3 3x3 kernel, 4 diagonal, 5 horizontal, 6 vertical
// relief. Source and destination may be the same bitmap. 1 done, -1 when the
// working memory is not available (the destination is then unchanged).
PRISMATICA_EXPORT int ZandrelFilterBitmap(CBitMap* source, CBitMap* destination, int mode, const float* kernel,
                                          int clamp, float amount, float gain);
