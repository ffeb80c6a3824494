#ifndef LUMIVANE_PLUGIN_HEADERS_BLITTERSERVICES_H
#define LUMIVANE_PLUGIN_HEADERS_BLITTERSERVICES_H

// The 'BLIT' service table and the parameter block of its extended blit.
// Shared by the host, the effects plug-in and the blitter plug-in: every
// offset and width below is part of the plug-in interface.

#include <cstddef>
#include <cstdint>

#include "bitmap.h"
#include "services.h"

// Blit modes: an operation plus a group offset.
enum BlitOperation : int32_t {
    BLIT_OP_COPY = 1,
    BLIT_OP_TRANS = 5,
    BLIT_OP_ADD = 7,
    BLIT_OP_SUB = 8,
    BLIT_OP_MUL = 9,
    BLIT_OP_MIN = 10,
    BLIT_OP_MAX = 11,
};

enum BlitGroup : int32_t {
    BLIT_GROUP_UNMASKED = 0,
    BLIT_GROUP_LUMA_KEY = 32,
    BLIT_GROUP_CHROMA_KEY = 48,
    BLIT_GROUP_SOURCE_ALPHA = 64,
};

// The number of entries of each mode table; modes index it directly.
constexpr int32_t kBlitModeCount = 256;

// BlitParameters::keyKind of a chroma key; any other value keys on luma.
constexpr int32_t kBlitKeyKindChroma = 4;
// BlitParameters::maskFilterType that cuts the keyed range out.
constexpr int32_t kBlitMaskFilterReject = 1;

// CBitMap::pixelFormat codes known to colour conversion and mask generation.
enum BlitPixelFormat : int32_t {
    BLIT_FORMAT_RGB555 = 1,
    BLIT_FORMAT_RGB565 = 2,
    BLIT_FORMAT_RGB32 = 3,
    BLIT_FORMAT_AL88 = 6,
    BLIT_FORMAT_RGB24 = 7,
    BLIT_FORMAT_YUY2 = 50,
    BLIT_FORMAT_UYVY = 51,
};

struct BlitParameters {
    CRect referenceRect;     // clip rectangle in destination coordinates
    int32_t modeFlags;       // bits 24..31 of a plain blit's mode word
    int32_t transparency;    // 0..255, weight of the source in TRANS blits
    int32_t maskCenter;
    int32_t maskFilterType;  // 1 rejects the keyed range, anything else passes it
    int32_t maskWidth;
    int32_t maskSlope;
    int32_t keyKind;         // 4 chroma, anything else luma
    int32_t mode;            // the mode the caller intends; 5 folds transparency into a key
    uint8_t reserved[68];
};

static_assert(sizeof(BlitParameters) == 108, "BlitParameters is 108 bytes");
static_assert(offsetof(BlitParameters, referenceRect) == 0, "BlitParameters::referenceRect");
static_assert(offsetof(BlitParameters, modeFlags) == 8, "BlitParameters::modeFlags");
static_assert(offsetof(BlitParameters, transparency) == 12, "BlitParameters::transparency");
static_assert(offsetof(BlitParameters, maskCenter) == 16, "BlitParameters::maskCenter");
static_assert(offsetof(BlitParameters, maskFilterType) == 20, "BlitParameters::maskFilterType");
static_assert(offsetof(BlitParameters, maskWidth) == 24, "BlitParameters::maskWidth");
static_assert(offsetof(BlitParameters, maskSlope) == 28, "BlitParameters::maskSlope");
static_assert(offsetof(BlitParameters, keyKind) == 32, "BlitParameters::keyKind");
static_assert(offsetof(BlitParameters, mode) == 36, "BlitParameters::mode");
static_assert(offsetof(BlitParameters, reserved) == 40, "BlitParameters::reserved");

typedef void (*BlitHSVToRGBFunc)(const uint8_t& h, const uint8_t& s, const uint8_t& v, uint8_t& r,
                                 uint8_t& g, uint8_t& b);
typedef void (*BlitInitLuminanceFunc)(int chroma, BlitParameters* params);
typedef uint32_t (*BlitComputeAndBlendFunc)(uint32_t src, uint32_t dst);
typedef void (*BlitGenerateMaskFunc)(CBitMap* src, CBitMap* mask, BlitParameters* params);
typedef void (*BlitConvertColorFunc)(CBitMap* src, CBitMap* dst);
typedef void (*BlitFunc)(CBitMap* src, CBitMap* dst, CRect* srcRect, CRect* dstRect, long mode);
typedef void (*BlitExtendedFunc)(CBitMap* src, CBitMap* dst, CRect* srcRect, CRect* dstRect, long mode,
                                 BlitParameters* params);
typedef int (*BlitTouchRectFunc)(CRect* a, CRect* b);

// The 'BLIT' service table; it begins with the head every service table shares.
struct BlitterServices {
    ServiceTable head;
    int32_t pixelSizeShift;  // 2: pixel x of a row is at byte x << 2
    int32_t bitsPerPixel;    // 32: the pixel size every blit works in
    uint8_t reserved3[8];
    BlitHSVToRGBFunc HSVTORGB;
    BlitInitLuminanceFunc InitLuminanceBlitter;
    BlitComputeAndBlendFunc computeAndBlendPixels888;
    BlitGenerateMaskFunc GenerateMask;
    BlitConvertColorFunc ConvertColor;
    BlitFunc Blit;
    BlitExtendedFunc BlitExtended;
    BlitTouchRectFunc TouchRect;
};

static_assert(sizeof(BlitterServices) == 112, "BlitterServices is 112 bytes");
static_assert(offsetof(BlitterServices, head.version) == 0x00, "BlitterServices version word");
static_assert(offsetof(BlitterServices, head.reserved0) == 0x04, "BlitterServices word 0x04");
static_assert(offsetof(BlitterServices, head.reserved1) == 0x08, "BlitterServices word 0x08");
static_assert(offsetof(BlitterServices, head.reserved2) == 0x0C, "BlitterServices bytes 0x0C");
static_assert(offsetof(BlitterServices, head.communicator) == 0x18, "BlitterServices communicator");
static_assert(offsetof(BlitterServices, pixelSizeShift) == 0x20, "BlitterServices::pixelSizeShift");
static_assert(offsetof(BlitterServices, bitsPerPixel) == 0x24, "BlitterServices::bitsPerPixel");
static_assert(offsetof(BlitterServices, reserved3) == 0x28, "BlitterServices bytes 0x28");
static_assert(offsetof(BlitterServices, HSVTORGB) == 0x30, "BlitterServices::HSVTORGB");
static_assert(offsetof(BlitterServices, InitLuminanceBlitter) == 0x38, "BlitterServices::InitLuminanceBlitter");
static_assert(offsetof(BlitterServices, computeAndBlendPixels888) == 0x40,
              "BlitterServices::computeAndBlendPixels888");
static_assert(offsetof(BlitterServices, GenerateMask) == 0x48, "BlitterServices::GenerateMask");
static_assert(offsetof(BlitterServices, ConvertColor) == 0x50, "BlitterServices::ConvertColor");
static_assert(offsetof(BlitterServices, Blit) == 0x58, "BlitterServices::Blit");
static_assert(offsetof(BlitterServices, BlitExtended) == 0x60, "BlitterServices::BlitExtended");
static_assert(offsetof(BlitterServices, TouchRect) == 0x68, "BlitterServices::TouchRect");

#endif
