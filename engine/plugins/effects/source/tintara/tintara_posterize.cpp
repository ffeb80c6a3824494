#include "Pixels.h"
#include "tintara.h"

namespace {

// k becomes the multiple of `step` at or below k + offset; the last `offset`
// entries become the top value.
void staircase(uint8_t* curve, int size, int step, int offset) {
    const int top = size - 1;
    for (int k = 0; k < size; ++k)
        curve[k] = static_cast<uint8_t>(k > top - offset ? top : (k + offset) - (k + offset) % step);
}

}  // namespace

int Tintara::Posterize() {
    copyToWorkBitMapIfNecessary();
    int i;
    if (filterDatas.useParameter) {
        if (!parameterStrength(i)) {
            copyBlit();
            return 0;
        }
    } else {
        i = filterDatas.fixedIntensity * 127 / 100;
    }
    if ((8 * i) / 127 == 0) {
        copyBlit();
        return 0;
    }
    const bool deep = bitDepth == 32;
    uint8_t* curve = deep ? toneTable32 : toneTable16;
    const int size = deep ? 256 : 32;
    if (filterDatas.filterMode == 3) {
        int step = static_cast<int>(static_cast<float>(i - 1) * (deep ? 256.0f : 32.0f) / 127.0f);
        if (step < 1) step = 1;
        staircase(curve, size, step, step < 3 ? 0 : step / 2 - 1);
    } else {
        const int level = (8 * i) / 127 + (8 * i < 1016 ? 1 : 0);
        if (deep) {
            for (int k = 0; k < 256; ++k)
                curve[k] = static_cast<uint8_t>(k > 224 ? 255 : (63 * (level + (k + 31) / 63)) & 0xFF);
        } else {
            // Entries stay within the five-bit field so they cannot spill
            // into the neighbouring channel.
            const int base = 15 * ((5 * level) / 8);
            for (int k = 0; k < 32; ++k)
                curve[k] = static_cast<uint8_t>(k > 24 ? 31 : clampTo(base + 15 * ((k + 7) / 15), 0, 31));
        }
    }
    mapThroughToneTable();
    return 0;
}
