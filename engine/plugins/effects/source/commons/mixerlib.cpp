/*
 * Holds the effect table and the exported library calls that the service table forwards to.
 * Starting an effect looks the name up in the catalogue, builds an object bound to the one shared
 * context gEffectCom, and returns it as an opaque handle. Each render writes the time and four
 * clamped parameters into that context, swaps in a new input when one is given, and calls the
 * object's Render; ending deletes the object. Mixer_Blit and Mixer_BlitExtended pass 32-bit
 * pictures to the blitter and copy other depths with a nearest-pixel scaler. The file also logs to
 * the host console and makes and clears bitmaps.
 */
#include "mixerlib.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "FxMemory.h"
#include "Pixels.h"
#include "RenderInterface.h"
#include "EffectCatalogue.h"

// Every effect object reads this one context, so the parameters, time and source set for one
// render are what the next render starts from.
CEffectBase gEffectCom{};

// Each row holds the display name, up to four parameter names and the values
// Lib_GetDefaultParameters hands out; a name shorter than two characters marks an unused slot.
const EffectDefinition gEffectsDefinitions[kNumEffects] = {
    {"RGBControl", {"red", "green", "blue", ""}, {255, 255, 255, 255}},
    {"Brightness Contrast", {"brightness", "contrast", "", ""}, {128, 128, 255, 255}},
    {"RGBControl Inverse", {"red", "green", "blue", ""}, {255, 255, 255, 255}},
    {"Brightness Contrast Inverse", {"brightness", "contrast", "", ""}, {128, 128, 255, 255}},
    {"Brightness Contrast XT", {"Low", "Medium", "High", ""}, {0, 255, 128, 255}},
    {"Contrast Brightness XT Inverse", {"Low", "Medium", "High", ""}, {0, 255, 128, 255}},
    {"Stroboscope", {"Speed", "Hue", "Softness", ""}, {52, 0, 255, 255}},
    {"RGB Cycling Slow", {"Red", "Green", "Blue", ""}, {128, 128, 128, 255}},
    {"RGB Cycling Fast", {"Red", "Green", "Blue", ""}, {128, 128, 128, 255}},
    {"Triangle Kaleido", {"Rotation", "Grid", "Scale", ""}, {128, 128, 128, 128}},
    {"Cyclic Triangle Kaleido", {"", "", "", ""}, {255, 255, 255, 255}},
    {"Square Kaleido", {"Rotation", "Grid", "Scale", ""}, {128, 128, 128, 128}},
    {"Square Kaleido Cyclic", {"", "", "", ""}, {255, 255, 255, 255}},
    {"Hexagon Kaleido", {"Rotation", "Grid", "Scale", ""}, {128, 128, 128, 128}},
    {"Hexagon Kaleido Cyclic", {"", "", "", ""}, {255, 255, 255, 255}},
    {"Lozenge Kaleido", {"Rotation", "Grid", "Scale", ""}, {128, 128, 128, 128}},
    {"Lozenge Kaleido Cyclic", {"", "", "", ""}, {255, 255, 255, 255}},
    {"Solarize", {"Intensity", "", "", ""}, {255, 255, 255, 255}},
    {"Solarize Smooth", {"Intensity", "", "", ""}, {255, 255, 255, 255}},
    {"Inverse Solarize", {"Intensity", "", "", ""}, {255, 255, 255, 255}},
    {"Inverse Solarize Smooth", {"Intensity", "", "", ""}, {255, 255, 255, 255}},
    {"Posterize", {"Intensity", "", "", ""}, {255, 255, 255, 255}},
    {"Posterize Smooth", {"Intensity", "", "", ""}, {255, 255, 255, 255}},
    {"Saturate Quantize", {"Intensity", "", "", ""}, {255, 255, 255, 255}},
    {"Saturate Quantize Smooth", {"Intensity", "", "", ""}, {255, 255, 255, 255}},
    {"Posterize Hue", {"Intensity", "", "", ""}, {255, 255, 255, 255}},
    {"Posterize Hue Smooth", {"Intensity", "", "", ""}, {255, 255, 255, 255}},
    {"Vivra Special FX", {"Intensity", "", "", ""}, {255, 255, 255, 255}},
    {"Vivra Special FX Smooth", {"Intensity", "", "", ""}, {255, 255, 255, 255}},
};

// Finds an exact, case-sensitive match by linear search; a null or unlisted name gives -1.
int effectTableRow(const char* name) {
    if (!name) return -1;
    for (int row = 0; row < kNumEffects; ++row)
        if (std::strcmp(name, gEffectsDefinitions[row].name) == 0) return row;
    return -1;
}

// Counts up to the last listed name, not the number of names: Brightness Contrast lists brightness
// and contrast and gives 2, and a row of blank names gives 0.
int parameterCount(const EffectDefinition& row) {
    int count = 0;
    for (int k = 0; k < 4; ++k)
        if (std::strlen(row.parameterNames[k]) >= 2) count = k + 1;
    return count;
}

PRISMATICA_EXPORT int Lib_GetNumEffects() { return kNumEffects; }

PRISMATICA_EXPORT void Lib_GetEffectDescription(int index, EffectDescription& description) {
    // The unsigned compare rejects negative indices too, since -1 becomes the largest unsigned
    // value.
    if (static_cast<unsigned>(index) > static_cast<unsigned>(kNumEffects - 1)) {
        description.name = "";
        for (const char*& parameterName : description.parameterNames) parameterName = "";
        return;
    }
    const EffectDefinition& row = gEffectsDefinitions[index];
    description.name = row.name;
    // Counted the same way as parameterCount, so rows without names report none.
    description.numParameters = 0;
    for (int k = 0; k < 4; ++k) {
        description.parameterNames[k] = row.parameterNames[k];
        if (std::strlen(row.parameterNames[k]) >= 2) description.numParameters = k + 1;
    }
}

PRISMATICA_EXPORT void Lib_GetDefaultParameters(const char* name, EffectParameters& parameters) {
    // Every slot starts at 255, which is what an unknown name keeps.
    for (int32_t& value : parameters.values) value = 255;
    const int row = effectTableRow(name);
    if (row < 0) {
        Lib_Log("!! -> No Default values for effect %s", name ? name : "");
        return;
    }
    const int32_t* values = gEffectsDefinitions[row].defaultValues;
    std::copy(values, values + 4, parameters.values);
    Lib_Log("Default values for effect %s : %03d : %03d : %03d : %03d ", name, values[0], values[1], values[2],
            values[3]);
}

PRISMATICA_EXPORT void* Lib_StartEffect(const char* name, CBitMap* source, CBitMap* destination) {
    gEffectCom.source = source;
    // A null destination means the effect draws onto its source.
    gEffectCom.destination = destination ? destination : source;
    const EffectEntry* entry = findEffectEntry(name);
    if (!entry) return nullptr;
    // Effects that read other pixels than the one they write would read
    // what they have already drawn.
    if (entry->readsElsewhere && source && gEffectCom.destination == source) {
        Lib_Log("Effect %s cannot draw onto its own source: not started", name);
        return nullptr;
    }
    // The pointer returned becomes the handle that Lib_RenderEffect casts back and Lib_EndEffect
    // deletes.
    CRenderInterface* effect = entry->build(&gEffectCom);
    if (!effect) {
        Lib_Log("Effect %s could not be started", name);
        return nullptr;
    }
    // Names outside the table keep -1, which makes every render pass all four caller values
    // through.
    effect->tableRow = effectTableRow(name);
    return effect;
}

PRISMATICA_EXPORT int Lib_RenderEffect(void* handle, EffectParameters& parameters, CBitMap* input, long time) {
    if (!handle) return 0;
    auto* effect = static_cast<CRenderInterface*>(handle);
    // The shape check runs only on objects whose ok flag is set; a mismatched input skips the
    // render and returns 0.
    if (input && effect->ok && !effect->acceptsInput(input)) {
        if (!effect->reportedBadInput)
            Lib_Log("Effect input of %d x %d at %d bits differs from the %d x %d at %d bits it started with: not drawn",
                    bitmapWidth(*input), bitmapHeight(*input), input->bitsPerPixel, effect->inputWidth,
                    effect->inputHeight, effect->inputBits);
        // The flag is set after the check, so a second bad input is refused silently.
        effect->reportedBadInput = true;
        return 0;
    }
    gEffectCom.time = time;
    const EffectDefinition* row = effect->tableRow >= 0 ? &gEffectsDefinitions[effect->tableRow] : nullptr;
    // For Stroboscope the names run to Softness, so count is 3 and slot 4 gets the default 255
    // whatever the caller sent; with no row, count is 4 and row is never read below.
    const int count = row ? parameterCount(*row) : 4;
    for (int k = 0; k < 4; ++k) {
        // A parameter the effect does not list is its default, not whatever
        // the caller left there; every value reaches the effect in 0..255.
        const int32_t value = k < count ? parameters.values[k] : row->defaultValues[k];
        // Values are clamped to 0..255, so 300 becomes 255 and -5 becomes 0.
        gEffectCom.parameters[k] = static_cast<int16_t>(clampTo<int32_t>(value, 0, 255));
    }
    // A startTime of -1 takes the first render's time, so getElapsedTime counts from that render.
    if (effect->startTime == -1) effect->startTime = time;
    if (input) {
        // The new input stays in the shared context as the source for later renders until another
        // is given.
        gEffectCom.source = input;
        effect->updateInputBitMap();
    }
    effect->Render();
    // The result is 0 whether or not anything was drawn.
    return 0;
}

PRISMATICA_EXPORT void Lib_EndEffect(void* handle) {
    if (!handle) return;
    // Deletes through the base pointer, whose destructor is virtual, so the effect's own
    // destructor runs.
    delete static_cast<CRenderInterface*>(handle);
}

PRISMATICA_EXPORT bool Lib_EffectNeedBackgroundRefresh(void* handle) {
    return handle ? static_cast<CRenderInterface*>(handle)->needBackgroudRefresh() : false;
}

namespace {

bool rectanglesTouch(const CRect& a, const CRect& b) {
    // Edges are half-open, so rectangles that only share an edge do not touch.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

const uint8_t* pixelAddress(const CBitMap* b, int x, int y) {
    // Coordinates are in the bitmap's own bounds, so its top-left corner is subtracted before
    // indexing.
    return rowOf(b, y - b->bounds.top) + static_cast<ptrdiff_t>(x - b->bounds.left) * pixelBytes(b);
}

// The plain copy (scaled to the nearest pixel) for the pictures the blitter
// does not take: it draws 32-bit pixels only.
void copyScaled(const CBitMap* source, CBitMap* destination, const CRect* sourceRect, const CRect* destinationRect) {
    // Both pictures must have the same pixel size, since pixels are copied byte for byte.
    if (!walkable(source) || !walkable(destination) || pixelBytes(source) != pixelBytes(destination)) return;
    const CRect s = sourceRect ? *sourceRect : source->bounds;
    const CRect d = destinationRect ? *destinationRect : destination->bounds;
    const int sw = s.right - s.left, sh = s.bottom - s.top;
    const int dw = d.right - d.left, dh = d.bottom - d.top;
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    // The target rectangle is clipped to the destination, while sampling still measures from the
    // unclipped d.
    const int x0 = std::max<int>(d.left, destination->bounds.left), x1 = std::min<int>(d.right, destination->bounds.right);
    const int y0 = std::max<int>(d.top, destination->bounds.top), y1 = std::min<int>(d.bottom, destination->bounds.bottom);
    if (x0 >= x1 || y0 >= y1) return;
    const int bytes = pixelBytes(source);
    const CRect& sb = source->bounds;
    auto sampleX = [&](int x) {
        // Picks the nearest pixel by integer division: with sw 100 and dw 200, destination column
        // d.left+3 reads 3*100/200 = 1, that is s.left+1, and the result is clamped into the
        // source.
        const int sx = s.left + static_cast<int>(static_cast<int64_t>(x - d.left) * sw / dw);
        return clampTo<int>(sx, sb.left, sb.right - 1);
    };
    for (int y = y0; y < y1; ++y) {
        const int sy = clampTo<int>(s.top + static_cast<int>(static_cast<int64_t>(y - d.top) * sh / dh), sb.top,
                                    sb.bottom - 1);
        uint8_t* out = const_cast<uint8_t*>(pixelAddress(destination, x0, y));
        // With equal widths and the whole span inside the source, the row is one memcpy instead of
        // one per pixel.
        if (sw == dw && s.left + (x0 - d.left) >= sb.left && s.left + (x1 - d.left) <= sb.right) {
            std::memcpy(out, pixelAddress(source, s.left + (x0 - d.left), sy), static_cast<size_t>(x1 - x0) * bytes);
            continue;
        }
        for (int x = x0; x < x1; ++x, out += bytes) std::memcpy(out, pixelAddress(source, sampleX(x), sy), bytes);
    }
}

bool bothBlitterPictures(const CBitMap* a, const CBitMap* b) { return a->bitsPerPixel == 32 && b->bitsPerPixel == 32; }

}  // namespace

void Mixer_Blit(CBitMap* source, CBitMap* destination, CRect* sourceRect, CRect* destinationRect, int mode) {
    if (!source || !destination) return;
    const CRect target = destinationRect ? *destinationRect : destination->bounds;
    CRect bounds = destination->bounds;
    CRect probe = target;
    // The blitter's TouchRect gets copies of the two rectangles; without it, the same test is made
    // here.
    const bool touches = gBlitters && gBlitters->TouchRect ? gBlitters->TouchRect(&probe, &bounds) != 0
                                                            : rectanglesTouch(target, destination->bounds);
    if (!touches) return;
    if (!source->data || !destination->data) return;
    // A plain copy of a picture onto itself changes nothing.
    if (source == destination && mode == 1 && (!sourceRect || !destinationRect || std::memcmp(sourceRect, destinationRect, sizeof(CRect)) == 0))
        return;
    // Only pairs of 32-bit pictures reach the blitter; other depths are drawn only in mode 1, as a
    // plain copy, and any other mode draws nothing.
    if (bothBlitterPictures(source, destination)) {
        if (gBlitters && gBlitters->Blit) gBlitters->Blit(source, destination, sourceRect, destinationRect, mode);
    } else if (mode == 1) {
        copyScaled(source, destination, sourceRect, destinationRect);
    }
}

void Mixer_BlitExtended(CBitMap* source, CBitMap* destination, CRect* sourceRect, CRect* destinationRect, int mode,
                        BlitParameters* parameters) {
    // Unlike Mixer_Blit, this makes no touch test, and both rectangles go straight through.
    if (!source || !destination || !parameters || !source->data || !destination->data) return;
    if (bothBlitterPictures(source, destination)) {
        if (gBlitters && gBlitters->BlitExtended)
            gBlitters->BlitExtended(source, destination, sourceRect, destinationRect, mode, parameters);
    } else if (mode == 1) {
        copyScaled(source, destination, sourceRect, destinationRect);
    }
}

void Lib_Log(const char* format, ...) {
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    // Messages longer than the buffer are cut at 1023 characters.
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    if (line[0] == '\0') return;
    EffectCommunicator* com = gEffectsServices.head.communicator;
    if (!com || !com->hostData || !com->hostData->getFunction) return;
    // The console function is fetched from the host on every call; without a communicator or that
    // function, the line is dropped.
    auto dump = reinterpret_cast<DumpMessageToConsoleFunc>(com->hostData->getFunction(ComFuncDumpMessageToConsole));
    if (dump) dump(line);
}

namespace {
// Set once the host gives a path; from then on setDefaultAppStartupPath changes nothing.
bool gAppStartupPathGiven = false;
}

PRISMATICA_EXPORT void Lib_SetAppStartupPath(char* path) {
    gEffectCom.appStartupPath = path;
    gAppStartupPathGiven = true;
}

void setDefaultAppStartupPath(const char* path) {
    if (!gAppStartupPathGiven) gEffectCom.appStartupPath = path;
}

PRISMATICA_EXPORT CBitMap* Lib_NewCBitMap(int width, int height, int) {
    // Sizes are cut to 16 bits first, so 70000 becomes 4464, and 40000 becomes negative and is
    // refused.
    const int w = static_cast<int16_t>(width), h = static_cast<int16_t>(height);
    if (w < 0 || h < 0) return nullptr;
    auto* bitmap = static_cast<CBitMap*>(fxAllocZeroed(1, sizeof(CBitMap)));
    if (!bitmap) {
        Lib_Log("Error allocating frame buffer memory\n");
        return nullptr;
    }
    bitmap->bounds = CRect{0, 0, static_cast<int16_t>(h), static_cast<int16_t>(w)};
    bitmap->bitsPerPixel = 32;
    const int unpadded = 4 * w;
    // Rows are padded to a multiple of 16 bytes, so width 5 gives 20 bytes, rounded up to 32.
    bitmap->rowBytes = (unpadded + 15) & ~15;
    bitmap->data = fxAlloc(static_cast<size_t>(bitmap->rowBytes) * static_cast<size_t>(h));
    if (!bitmap->data) {
        Lib_Log("Error allocating frame buffer memory\n");
        fxFree(bitmap);
        return nullptr;
    }
    bitmap->ownsData = 1;
    bitmap->pixelFormat = 3;
    // Only the padding bytes past each row's pixels are zeroed here.
    if (bitmap->rowBytes != unpadded) {
        uint8_t* row = static_cast<uint8_t*>(bitmap->data);
        for (int y = 0; y < h; ++y, row += bitmap->rowBytes) std::memset(row + unpadded, 0, bitmap->rowBytes - unpadded);
    }
    return bitmap;
}

PRISMATICA_EXPORT void Lib_CBitMapClear(CBitMap* bitmap) {
    if (!bitmap || !bitmap->data || bitmap->bounds.bottom <= bitmap->bounds.top) return;
    const int width = bitmapWidth(*bitmap);
    const int bytes = width * (bitmap->bitsPerPixel / 8);
    // Writing more bytes than rowBytes in a row would run into the next row, so such a bitmap is
    // left alone.
    if (width <= 0 || bytes <= 0 || bytes > bitmap->rowBytes) return;
    uint8_t* row = static_cast<uint8_t*>(bitmap->data);
    // Only pixel bytes are zeroed; row padding is not touched.
    for (int y = 0; y < bitmapHeight(*bitmap); ++y, row += bitmap->rowBytes) std::memset(row, 0, bytes);
}
