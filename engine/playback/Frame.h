#pragma once

#include <cstdint>
#include <memory>

#include "bitmap.h"
#include "model/TransfertModes.h"
#include "playback/TimesInBeats.h"

// One picture on its way up a playback tree, with how it is to be drawn into
// the bitmap above it. Always handled through a shared pointer.
class Frame {
public:
    Frame();
    // The frame owns the bitmap: it hands it back to the host allocator when destroyed.
    Frame(CBitMap* bitmap, const CRect& destinationRectangle, Transfert_modes copyMode, Mask_modes maskMode,
          int32_t duration, int32_t position);
    Frame(CBitMap* bitmap, const CRect& destinationRectangle, Transfert_modes copyMode, Mask_modes maskMode,
          int32_t duration, int32_t position, int32_t hundredths, int32_t beat, int32_t bar);
    virtual ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    CBitMap* getBitMap() const { return bitmap; }
    void setBitMap(CBitMap* newBitmap) { bitmap = newBitmap; }
    const CRect& getDestinationRectangle() const { return destinationRectangle; }
    void setDestinationRectangle(const CRect& rect) { destinationRectangle = rect; }
    Transfert_modes getCopyMode() const { return copyMode; }
    void setCopyMode(Transfert_modes mode) { copyMode = mode; }
    Mask_modes getMaskMode() const { return maskMode; }
    void setMaskMode(Mask_modes mode) { maskMode = mode; }
    int32_t getMaskFilterType() const { return maskFilterType; }
    void setMaskFilterType(int32_t value) { maskFilterType = value; }
    int32_t getMaskCenter() const { return maskCenter; }
    void setMaskCenter(int32_t value) { maskCenter = value; }
    int32_t getMaskWidth() const { return maskWidth; }
    void setMaskWidth(int32_t value) { maskWidth = value; }
    int32_t getMaskSlope() const { return maskSlope; }
    void setMaskSlope(int32_t value) { maskSlope = value; }
    int32_t getTransparency() const { return transparency; }
    void setTransparency(int32_t value) { transparency = value; }
    int32_t getDuration() const { return duration; }
    void setDuration(int32_t value) { duration = value; }
    int32_t getPosition() const { return position; }
    void setPosition(int32_t value) { position = value; }
    bool ownsBitmap() const { return ownBitmap; }
    void setOwnBitmap(bool flag) { ownBitmap = flag; }
    const TimesInBeats& getTimesInBeats() const { return timesInBeats; }
    void setTimesInBeats(const TimesInBeats& value) { timesInBeats = value; }

    // Takes every field but the bitmap and its ownership from another frame:
    // what an effect hands up in place of its child's frame.
    void copyAttributesFrom(const Frame& other);

    // Keeps a bitmap the frame does not own alive as long as the frame, for
    // sources that may replace their bitmap from another thread.
    void setBitmapKeeper(const std::shared_ptr<const void>& keeper) { bitmapKeeper = keeper; }

private:
    CBitMap* bitmap = nullptr;
    CRect destinationRectangle{0, 0, 0, 0};
    Transfert_modes copyMode = TRANSFERT_ADD;
    Mask_modes maskMode = MASK_NONE;
    int32_t maskFilterType = 0;
    int32_t maskCenter = 0;
    int32_t maskWidth = 0;
    int32_t maskSlope = 0;
    int32_t transparency = 128;
    int32_t duration = 0;
    int32_t position = 0;
    bool ownBitmap = false;
    TimesInBeats timesInBeats;
    std::shared_ptr<const void> bitmapKeeper;
};
