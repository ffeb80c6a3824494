/*
 * Components default to 0, 0, 0; the other constructor stores its values unchecked.
 */
#include "model/RGBColor.h"

namespace led {

RGBColor::RGBColor() : red(0), green(0), blue(0) {}

RGBColor::RGBColor(int red, int green, int blue) : red(red), green(green), blue(blue) {}

} // namespace led
