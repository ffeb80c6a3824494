/*
 * By default a pattern supports no text, rotation or shape and zero colours, with rotation and
 * shape 0 and a palette of ten ARGB colours.
 */
#include "model/PatternSettings.h"

#include <cstdint>

namespace {
// The unsigned ARGB word is stored in an int with its bits kept, so words with a high alpha become
// negative ints.
int argb(uint32_t value) {
    return static_cast<int>(value);
}
}

PatternSettings::PatternSettings()
    : textSupported(false),
      rotationSupported(false),
      shapeSupported(false),
      colorsNumberSupported(0),
      rotation(0),
      shape(0),
      colors{argb(0xff55ff00), argb(0xffff0000), argb(0xff55ffff), argb(0xffaaff7f), argb(0xff005500),
             argb(0xff00ff00), argb(0xffff007f), argb(0xffffff00), argb(0xffffaa00), argb(0xff0055ff)} {}
