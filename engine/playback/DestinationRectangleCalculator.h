#pragma once

#include <cmath>
#include <cstdint>
#include <memory>

#include "bitmap.h"
#include "playback/PlaybackAttributes.h"

// Says where in the output bitmap a visual is drawn, given its zone on the canvas.
class DestinationRectangleCalculator {
public:
    explicit DestinationRectangleCalculator(const std::shared_ptr<PlaybackAttributes>& attributes)
        : playbackAttributes(attributes) {}
    virtual ~DestinationRectangleCalculator() = default;

    virtual CRect calculateDestinationRectangle(const CRect& zone) = 0;

    const std::shared_ptr<PlaybackAttributes>& getPlaybackAttributes() const { return playbackAttributes; }

protected:
    // Float to a bitmap coordinate: truncated toward zero, kept within 16 bits.
    static int toCoordinate(float value) {
        if (std::isnan(value)) return 0;
        float t = std::trunc(value);
        if (t > 32767.0f) return 32767;
        if (t < -32768.0f) return -32768;
        return static_cast<int>(t);
    }
    static int roundDownToFour(int value) { return value - value % 4; }
    static CRect makeRect(int top, int left, int bottom, int right) {
        return CRect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                     static_cast<int16_t>(right)};
    }
    // The largest rectangle of w x h's shape inside the output, at the origin;
    // empty for a shape without area.
    CRect fitShape(float w, float h) const;

    std::shared_ptr<PlaybackAttributes> playbackAttributes;
};
