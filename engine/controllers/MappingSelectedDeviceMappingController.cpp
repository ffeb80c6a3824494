/*
 * Builds the selected device's preview picture from a private copy of the pattern image. The
 * device's canvas rectangle is scaled into picture coordinates, rotated or clipped into a zeroed
 * crop, flipped, then scaled to fit the output size, and posted as SelectedDevicePreviewFrame.
 * Whenever a step cannot go on, a small grey placeholder is posted instead. setPatternImage and
 * selectDevice both feed updatePreview, which reads attributes under their lock. Bitmaps come from
 * the FFmpeg service and are released by ReleaseBitmap, while the pattern copy is malloc'd and
 * freed by freeOwnCopy.
 */
#include "controllers/MappingSelectedDeviceMappingController.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "BlitterServices.h"
#include "controllers/MappingSelectedDeviceMappingControllerActiveState.h"
#include "controllers/MappingSelectedDeviceMappingControllerInactiveState.h"
#include "controllers/SelectDeviceCommand.h"
#include "core/EventBus.h"
#include "playback/FrameReadyEvent.h"
#include "core/HostFunctions.h"
#include "core/ScopedLock.h"
#include "core/ServiceManager.h"
#include "services/BlitterServiceWrapper.h"
#include "services/FFmpegServiceWrapper.h"

namespace {

const Signal kDeviceSignals[] = {MappingModeEntered,  MappingModeLeft,       ApplicationClosing,
                                 SelectedDeviceChanged, PropertiesCleared,   DevicesFlipped,
                                 DeviceResized,       DevicesRotated,        DeviceMoved,
                                 DeviceChanged,       DeviceUnmapped,        DeviceMapped,
                                 SelectedDevicePreviewResized, SelectedDeviceOutputFrame, DeviceGeometryChanged,
                                 MappingOutputFrame,  CanvasResized,         ProjectLoaded};

// A double taken as a 16-bit value, as the rectangles hold them.
int16_t trunc16(double value) {
    // Non-finite values and values beyond ±9e18 give 0, which keeps the int64 cast defined.
    // Otherwise the value truncates toward zero and only its low 16 bits are kept: 70000.7 gives
    // 70000, which becomes 4464, and -1.5 gives -1.
    if (!std::isfinite(value) || std::fabs(value) > 9.0e18) return 0;
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int64_t>(value) & 0xFFFF));
}

// Keeps the low 16 bits as a signed value, so 65537 becomes 1 and 40000 becomes -25536.
int16_t wrap16(int value) { return static_cast<int16_t>(static_cast<uint16_t>(value & 0xFFFF)); }

int widthOf(const CBitMap* b) { return b->bounds.right - b->bounds.left; }
int heightOf(const CBitMap* b) { return b->bounds.bottom - b->bounds.top; }

// Rows long enough for the width at the bitmap's pixel size.
bool readable(const CBitMap* b) {
    // A bitmap is readable only with whole-byte pixels of at least 8 bits, a positive size, and
    // rows that hold the full width. For example, 10 pixels at 32 bits need rowBytes of at least
    // 40.
    if (!b || !b->data || b->bitsPerPixel < 8 || b->bitsPerPixel % 8 != 0) return false;
    int w = widthOf(b), h = heightOf(b);
    return w > 0 && h > 0 && b->rowBytes >= w * (b->bitsPerPixel / 8);
}

void freeOwnCopy(CBitMap* bitmap) {
    // Releases a copy made by setPatternImage, whose pixels come from malloc and whose header
    // comes from new.
    if (!bitmap) return;
    std::free(bitmap->data);
    delete bitmap;
}

}  // namespace

MappingSelectedDeviceMappingController::MappingSelectedDeviceMappingController(int width, int height)
    : PlaybackController(width, height, ACTIVE_STATE, -1) {
    addState(INACTIVE_STATE, std::make_shared<MappingSelectedDeviceMappingControllerInactiveState>(this));
    addState(ACTIVE_STATE, std::make_shared<MappingSelectedDeviceMappingControllerActiveState>(this));
}

MappingSelectedDeviceMappingController::~MappingSelectedDeviceMappingController() {
    // The state exit runs before the pattern copy is freed.
    exitCurrentState();
    freeOwnCopy(patternImage);
    patternImage = nullptr;
}

Signal* MappingSelectedDeviceMappingController::getSubscribedSignals() {
    subscribedSignalsCount = static_cast<int>(sizeof kDeviceSignals / sizeof kDeviceSignals[0]);
    return const_cast<Signal*>(kDeviceSignals);
}

void MappingSelectedDeviceMappingController::setSelectedDevice(const Device* device) {
    // The command receives its own clone of the device, or null when no device is given. It is
    // executed immediately instead of waiting for a frame.
    std::shared_ptr<Device> copy(device ? device->clone() : nullptr);
    queuePlaybackCommand(std::make_shared<SelectDeviceCommand>(this, copy));
    executeCommands();
}

void MappingSelectedDeviceMappingController::selectDevice(const std::shared_ptr<Device>& device) {
    selectedDevice = device;
    // Without a stored pattern image there is nothing to crop, and no preview is posted here.
    if (patternImage) updatePreview(patternImage);
}

void MappingSelectedDeviceMappingController::setPatternImage(const CBitMap* picture) {
    // The old copy is released first, so a picture that is rejected below leaves no pattern image
    // at all.
    freeOwnCopy(patternImage);
    patternImage = nullptr;
    if (!picture || picture->bitsPerPixel <= 0 || picture->bitsPerPixel % 8 != 0) return;
    int w = widthOf(picture), h = heightOf(picture);
    if (w <= 0 || h <= 0 || !picture->data) return;
    // Rows are rounded up to 16 bytes. For example, 10 pixels at 32 bits use 40 bytes, which
    // become 48.
    int rowBytes = ((picture->bitsPerPixel / 8) * w + 15) / 16 * 16;
    // The picture came from the host allocator with the same row rule; a
    // shorter row would be read past its end.
    if (picture->rowBytes < rowBytes) return;
    void* data = std::malloc(static_cast<size_t>(rowBytes) * static_cast<size_t>(h));
    if (!data) return;
    auto* copy = new CBitMap(*picture);
    copy->data = data;
    copy->rowBytes = rowBytes;
    copy->ownsData = 1;
    // Whole padded rows are copied, then the bytes past the used width are zeroed, so the padding
    // never carries the source's bytes.
    for (int row = 0; row < h; ++row)
        std::memcpy(static_cast<uint8_t*>(data) + static_cast<size_t>(row) * rowBytes,
                    static_cast<const uint8_t*>(picture->data) + static_cast<size_t>(row) * picture->rowBytes,
                    static_cast<size_t>(rowBytes));
    int used = (picture->bitsPerPixel / 8) * w;
    for (int row = 0; row < h; ++row)
        std::memset(static_cast<uint8_t*>(data) + static_cast<size_t>(row) * rowBytes + used, 0,
                    static_cast<size_t>(rowBytes - used));
    patternImage = copy;
}

std::shared_ptr<CBitMap> MappingSelectedDeviceMappingController::allocate(int width, int height) {
    std::shared_ptr<FFmpegServiceWrapper> video = T_StaticSingleton<ServiceManager>::Instance().getFFmpegService();
    CBitMap* bitmap = video ? video->allocateBitMap(width, height) : nullptr;
    if (!bitmap) return nullptr;
    // The shared_ptr returns the bitmap through ReleaseBitmap. The rows are zeroed, so anything
    // not drawn later stays zero.
    std::shared_ptr<CBitMap> owned(bitmap, [](CBitMap* b) { ReleaseBitmap(b); });
    int rows = heightOf(bitmap);
    if (bitmap->data && rows > 0 && bitmap->rowBytes > 0)
        std::memset(bitmap->data, 0, static_cast<size_t>(rows) * static_cast<size_t>(bitmap->rowBytes));
    return owned;
}

void MappingSelectedDeviceMappingController::postPreview(const std::shared_ptr<CBitMap>& bitmap) {
    EventBus::Instance().postEvent(
        std::make_shared<FrameReadyEvent>(SelectedDevicePreviewFrame, bitmap, 0, 0, 1, 0, -1));
}

void MappingSelectedDeviceMappingController::clearPreview() {
    // The placeholder is 4×1 with every byte 0x38. If allocation fails, a null bitmap is still
    // posted.
    std::shared_ptr<CBitMap> grey = allocate(4, 1);
    if (grey && grey->data)
        std::memset(grey->data, 0x38, static_cast<size_t>(grey->rowBytes) * static_cast<size_t>(heightOf(grey.get())));
    postPreview(grey);
}

void MappingSelectedDeviceMappingController::updatePreview(CBitMap* picture) {
    // The attributes lock is held through every return, so the canvas size and the output size are
    // read together.
    ScopedLock guard(&attributes->getLock());
    if (!selectedDevice || !selectedDevice->isMapped() || !readable(picture)) {
        clearPreview();
        return;
    }
    double sw = widthOf(picture), sh = heightOf(picture);
    double cw = attributes->getCanvasWidth(), ch = attributes->getCanvasHeight();
    if (cw <= 0 || ch <= 0) {
        clearPreview();
        return;
    }
    CoordinateF topLeft = selectedDevice->getTopLeftCoordinate();
    SizeF size = selectedDevice->getSize();
    // Example: a 960×540 picture on a 1920×1080 canvas gives scales of 0.5. A device at (100,200)
    // sized 406.5×50 gives left 50, top 100 and span 203, rounded down to 200, so right is 250 and
    // bottom is 125.
    double sx = sw / cw, sy = sh / ch;

    CRect source;
    source.left = trunc16(topLeft.x * sx);
    source.top = trunc16(topLeft.y * sy);
    int span = static_cast<int>(trunc16(size.width * sx));
    source.right = wrap16(source.left + span / 4 * 4);
    source.bottom = trunc16(sy * size.height + source.top);

    unsigned int spanX = static_cast<unsigned int>(source.right - source.left - 4);
    unsigned int spanY = static_cast<unsigned int>(source.bottom - source.top - 1);
    // Unsigned wrap turns these checks into ranges: the crop width must be 4..1920 and the height
    // 1..1080. In the example above, 196 and 24 pass.
    if (spanX > 1916 || spanY >= 1080) {
        clearPreview();
        return;
    }
    int cropWidth = source.right - source.left, cropHeight = source.bottom - source.top;
    std::shared_ptr<CBitMap> crop = allocate(cropWidth, cropHeight);
    // No picture to draw into: the placeholder rather than a crash.
    if (!crop || !crop->data || widthOf(crop.get()) != cropWidth || heightOf(crop.get()) != cropHeight) {
        // No picture to draw into: the placeholder rather than a crash.
        clearPreview();
        return;
    }
    // The destination covers the whole crop from its origin.
    CRect destination{0, 0, static_cast<int16_t>(cropHeight), static_cast<int16_t>(cropWidth)};

    // A rotated device samples the whole picture itself. Otherwise the rectangles are clipped to
    // the picture first, and if nothing of them overlaps, the crop stays zeroed.
    if (selectedDevice->getRotation() != 0) {
        rotateDevicePreview(picture, crop.get(), selectedDevice->getRotation(), source, destination);
    } else if (isRectIn(picture, source, destination)) {
        std::shared_ptr<BlitterServiceWrapper> blitter =
            T_StaticSingleton<ServiceManager>::Instance().getBlitterService();
        if (blitter) blitter->copy(picture, crop.get(), &source, &destination);
    }
    // The flips apply to the finished crop, vertical first, then horizontal.
    if (selectedDevice->getFlipVertical() != 0) flipBitMapVerticaly(crop.get());
    if (selectedDevice->getFlipHorizontal() != 0) flipBitMapHorizontaly(crop.get());

    int pw = 0, ph = 0;
    // The crop's aspect ratio is fitted inside the output size kept in the attributes.
    calculateApectRatioPreservingSize(cropWidth, cropHeight, attributes->getWidth(), attributes->getHeight(), pw, ph);
    postPreview(scaleFrameBitMap(crop.get(), pw, ph));
}

void MappingSelectedDeviceMappingController::rotateDevicePreview(CBitMap* source, CBitMap* destination, int angle,
                                                                 const CRect& sourceRect,
                                                                 const CRect& destinationRect) {
    if (!readable(source) || !destination || !destination->data || destination->bitsPerPixel != 32) return;
    // Each destination pixel is mapped back around the centre of the source rectangle. At angle 0,
    // c is 1 and s is 0, so y = i + top and x = j + left, which is a plain crop.
    double a = angle / 180.0 * M_PI;
    double c = std::cos(a), s = std::sin(a);
    int cx = sourceRect.left + (sourceRect.right - sourceRect.left) / 2;
    int cy = sourceRect.top + (sourceRect.bottom - sourceRect.top) / 2;
    int b = source->bitsPerPixel / 8;
    int W = widthOf(source), H = heightOf(source);
    int rows = std::min<int>(destinationRect.bottom, heightOf(destination));
    int columns = std::min<int>(destinationRect.right, widthOf(destination));
    // Destination pixels are 4 bytes each. At most 4 source bytes are copied and the rest of the
    // pixel is zeroed.
    int copied = std::min(b, 4);
    for (int i = 0; i < rows; ++i) {
        uint8_t* out = static_cast<uint8_t*>(destination->data) + static_cast<size_t>(i) * destination->rowBytes;
        for (int j = 0; j < columns; ++j) {
            int16_t dy = wrap16(cy - i - sourceRect.top);
            int16_t dx = wrap16(j + sourceRect.left - cx);
            int16_t y = trunc16(cy - (c * dy - s * dx));
            int16_t x = trunc16(c * dx + s * dy + cx);
            uint8_t* pixel = out + static_cast<size_t>(j) * 4;
            // Positions that fall outside the source picture become zero pixels.
            if (y >= 0 && y < H && x >= 0 && x < W) {
                const uint8_t* from = static_cast<const uint8_t*>(source->data) +
                                      static_cast<size_t>(y) * source->rowBytes + static_cast<size_t>(x) * b;
                std::memset(pixel, 0, 4);
                std::memcpy(pixel, from, static_cast<size_t>(copied));
            } else {
                std::memset(pixel, 0, 4);
            }
        }
    }
}

// Clips both rectangles in place to the picture, keeping clipped widths at multiples of 4. It
// returns whether non-empty rectangles remain.
bool MappingSelectedDeviceMappingController::isRectIn(CBitMap* source, CRect& s, CRect& d) {
    if (!source) return false;
    // Example: left -6 and right 30 give a source of 0..28, and with d.right 36, d.left becomes 8,
    // so the columns land at the destination's right end.
    if (s.left < 0) {
        if (s.right <= 0) return false;
        s.left = 0;
        s.right = wrap16(s.right / 4 * 4);
        d.left = wrap16(d.right - s.right);
    }
    if (s.top < 0) {
        if (s.bottom <= 0) return false;
        // For example, a top of -3 moves the destination down by 3 rows and starts the source at
        // row 0.
        d.top = wrap16(d.top - s.top);
        s.top = 0;
    }
    int W = widthOf(source);
    if (s.right > W) {
        // For example, with W 100, left 90 and right 110, 10 columns remain; rounded to 8, this
        // gives source right 98 and destination width 8.
        int r = W - s.left;
        if (r <= 0) return false;
        r = r / 4 * 4;
        s.right = wrap16(s.left + r);
        d.right = wrap16(d.left + r);
    }
    int H = heightOf(source);
    if (s.bottom > H) {
        if (s.top >= H) return false;
        // For example, with H 50 and bottom 60, the 10 rows past the picture are taken off both
        // rectangles.
        d.bottom = wrap16(d.bottom + H - s.bottom);
        s.bottom = wrap16(H);
    }
    return s.top >= 0 && s.left >= 0 && s.right > s.left && s.bottom > s.top && d.top >= 0 && d.left >= 0 &&
           d.right > d.left && d.bottom > d.top;
}

void MappingSelectedDeviceMappingController::flipBitMapVerticaly(CBitMap* bitmap) {
    if (!bitmap || !bitmap->data || bitmap->rowBytes <= 0) return;
    int height = heightOf(bitmap);
    if (height <= 1) return;
    std::vector<uint8_t> row(static_cast<size_t>(bitmap->rowBytes));
    auto* data = static_cast<uint8_t*>(bitmap->data);
    // Row k is swapped with row height-1-k through a temporary row, so an odd height leaves the
    // middle row in place.
    for (int k = 0; k < height / 2; ++k) {
        uint8_t* a = data + static_cast<size_t>(k) * bitmap->rowBytes;
        uint8_t* b = data + static_cast<size_t>(height - 1 - k) * bitmap->rowBytes;
        std::memcpy(row.data(), a, row.size());
        std::memcpy(a, b, row.size());
        std::memcpy(b, row.data(), row.size());
    }
}

void MappingSelectedDeviceMappingController::flipBitMapHorizontaly(CBitMap* bitmap) {
    if (!bitmap || !bitmap->data) return;
    int width = widthOf(bitmap), height = heightOf(bitmap);
    if (width <= 1 || height <= 0 || bitmap->rowBytes < width) return;
    // The pixel size is taken as rowBytes over width, for example 48 / 10 = 4 bytes. It must fit
    // the 16-byte swap buffer.
    int pixel = bitmap->rowBytes / width;
    if (pixel <= 0 || pixel > 16) return;
    uint8_t swap[16];
    for (int row = 0; row < height; ++row) {
        uint8_t* line = static_cast<uint8_t*>(bitmap->data) + static_cast<size_t>(row) * bitmap->rowBytes;
        for (int k = 0; k < width / 2; ++k) {
            uint8_t* a = line + static_cast<size_t>(k) * pixel;
            uint8_t* b = line + static_cast<size_t>(width - 1 - k) * pixel;
            std::memcpy(swap, a, pixel);
            std::memcpy(a, b, pixel);
            std::memcpy(b, swap, pixel);
        }
    }
}

void MappingSelectedDeviceMappingController::calculateApectRatioPreservingSize(int w, int h, int maxW, int maxH,
                                                                              int& outWidth, int& outHeight) {
    float width = 0.0f, height = 0.0f;
    if (w > 0 && h > 0) {
        // Example: a 200×25 crop in 320×240 gives ratio 8, so 320 wide by min(240, 40) = 40 high.
        // When h ≥ w, the same rule is applied with the axes swapped.
        if (w > h) {
            float r = static_cast<float>(w) / static_cast<float>(h);
            width = maxH < maxW / r ? r * maxH : static_cast<float>(maxW);
            height = std::min(static_cast<float>(maxH), maxW / r);
        } else {
            float r = static_cast<float>(h) / static_cast<float>(w);
            width = std::min(static_cast<float>(maxW), maxH / r);
            height = maxW < maxH / r ? r * maxW : static_cast<float>(maxH);
        }
    }
    // The width is rounded down to a multiple of 4, with at least 4, and the height is at least 1.
    // Zero input therefore gives 4×1.
    outWidth = static_cast<int>(width) / 4 * 4;
    if (outWidth < 4) outWidth = 4;
    outHeight = static_cast<int>(height);
    if (outHeight <= 0) outHeight = 1;
}

std::shared_ptr<CBitMap> MappingSelectedDeviceMappingController::scaleFrameBitMap(CBitMap* source, int width,
                                                                                  int height) {
    std::shared_ptr<CBitMap> scaled = allocate(width, height);
    if (!scaled) return nullptr;
    // An empty or null source, or a missing blitter, returns the zeroed bitmap unchanged.
    if (source && widthOf(source) != 0 && heightOf(source) != 0) {
        std::shared_ptr<BlitterServiceWrapper> blitter =
            T_StaticSingleton<ServiceManager>::Instance().getBlitterService();
        if (blitter) blitter->copy(source, scaled.get());
    }
    return scaled;
}
