/*
 * Stores the preview buffer handle together with its length, size, flips and rotation. The
 * shared_ptr copy shares the pixels rather than duplicating them.
 */
#include "controllers/MappingPreviewEvent.h"

MappingPreviewEvent::MappingPreviewEvent(Signal signal, const std::shared_ptr<unsigned char[]>& buffer, int length,
                                         int width, int height, int flipH, int flipV, int rotateAngle)
    : Event(signal),
      buffer(buffer),
      length(length),
      width(width),
      height(height),
      flipH(flipH),
      flipV(flipV),
      rotateAngle(rotateAngle) {}
