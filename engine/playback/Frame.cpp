/*
 * Builds and tears down frames. Both bitmap-taking constructors mark the frame as owner, so the
 * destructor releases the bitmap to the host allocator; a default frame owns nothing until
 * setOwnBitmap is called. copyAttributesFrom carries drawing and timing fields only.
 */
#include "playback/Frame.h"

#include "core/HostFunctions.h"

Frame::Frame() = default;

Frame::Frame(CBitMap* bitmap, const CRect& destinationRectangle, Transfert_modes copyMode, Mask_modes maskMode,
             int32_t duration, int32_t position)
    : bitmap(bitmap),
      destinationRectangle(destinationRectangle),
      copyMode(copyMode),
      maskMode(maskMode),
      duration(duration),
      position(position),
      ownBitmap(true) {}

Frame::Frame(CBitMap* bitmap, const CRect& destinationRectangle, Transfert_modes copyMode, Mask_modes maskMode,
             int32_t duration, int32_t position, int32_t hundredths, int32_t beat, int32_t bar)
    : Frame(bitmap, destinationRectangle, copyMode, maskMode, duration, position) {
    // The beat time is set after the delegated constructor has filled every other field.
    timesInBeats = TimesInBeats(hundredths, beat, bar);
}

Frame::~Frame() {
    // Owned bitmaps always come from the host allocator.
    if (ownBitmap && bitmap) ReleaseBitmap(bitmap);
    bitmap = nullptr;
}

// Bitmap, ownership and keeper are left alone, so an effect can pair its own bitmap with its
// child's attributes.
void Frame::copyAttributesFrom(const Frame& other) {
    maskMode = other.maskMode;
    copyMode = other.copyMode;
    duration = other.duration;
    position = other.position;
    destinationRectangle = other.destinationRectangle;
    timesInBeats = other.timesInBeats;
    transparency = other.transparency;
    maskWidth = other.maskWidth;
    maskSlope = other.maskSlope;
    maskCenter = other.maskCenter;
    maskFilterType = other.maskFilterType;
}
