/*
 * Shared helpers for the effect playbacks: reading an effect's four parameters, and checking and
 * copying 32-bit pictures row by row.
 */
#include "playback/EffectBitmaps.h"

#include <algorithm>
#include <cstring>

namespace EffectBitmaps {

EffectParameters parametersOf(const VisualEffect& effect) {
    EffectParameters parameters{};
    for (int i = 0; i < 4; ++i) parameters.values[i] = effect.getParam(i);
    return parameters;
}

bool isReadable32(const CBitMap* bitmap) {
    if (!bitmap || !bitmap->data) return false;
    int width = bitmapWidth(*bitmap);
    int height = bitmapHeight(*bitmap);
    // Four bytes a pixel: a row must hold at least width * 4 bytes.
    return width > 0 && height > 0 && bitmap->rowBytes >= width * 4;
}

void copyPixels(const CBitMap* source, CBitMap* destination) {
    if (!source || !destination || !source->data || !destination->data) return;
    int rows = std::min(bitmapHeight(*source), bitmapHeight(*destination));
    int bytes = std::min(source->rowBytes, destination->rowBytes);
    if (rows <= 0 || bytes <= 0) return;
    const uint8_t* from = static_cast<const uint8_t*>(source->data);
    uint8_t* to = static_cast<uint8_t*>(destination->data);
    // Equal strides make the rows one contiguous block, copied at once.
    if (source->rowBytes == destination->rowBytes) {
        std::memcpy(to, from, static_cast<size_t>(rows) * static_cast<size_t>(bytes));
        return;
    }
    // Otherwise each row copies the smaller stride's bytes, padding included.
    for (int y = 0; y < rows; ++y)
        std::memcpy(to + static_cast<size_t>(y) * destination->rowBytes,
                    from + static_cast<size_t>(y) * source->rowBytes, static_cast<size_t>(bytes));
}

}  // namespace EffectBitmaps
