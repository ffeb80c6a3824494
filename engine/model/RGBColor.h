/*
 * Declares a plain mutable triple of red, green and blue in the led namespace. Neither the
 * constructor nor the setters enforce the 0..255 range.
 */
#pragma once

namespace led {

// One stroboscope colour, each component 0..255.
class RGBColor {
public:
    RGBColor();
    RGBColor(int red, int green, int blue);

    int getRed() const { return red; }
    int getGreen() const { return green; }
    int getBlue() const { return blue; }
    void setRed(int value) { red = value; }
    void setGreen(int value) { green = value; }
    void setBlue(int value) { blue = value; }

private:
    int red;
    int green;
    int blue;
};

} // namespace led
