#pragma once

#include <memory>

#include "core/Event.h"

// A device preview picture with the device's flips and rotation, for a view
// that turns and mirrors it itself.
class MappingPreviewEvent : public Event {
public:
    MappingPreviewEvent(Signal signal, const std::shared_ptr<unsigned char[]>& buffer, int length, int width,
                        int height, int flipH, int flipV, int rotateAngle);

    const std::shared_ptr<unsigned char[]>& getBuffer() const { return buffer; }
    int getBufferLen() const { return length; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    int getFlipH() const { return flipH; }
    int getFlipV() const { return flipV; }
    int getRotateAngle() const { return rotateAngle; }

private:
    std::shared_ptr<unsigned char[]> buffer;
    int length;
    int width;
    int height;
    int flipH;
    int flipV;
    int rotateAngle;
};
