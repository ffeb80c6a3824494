#pragma once

// Colour conversions behind the gradients of even brightness.

#include <cstdint>

struct HSV {
    float h, s, v;
};

HSV ColorRGBtoHSV(float r, float g, float b);
// The three channels as bytes; i outside 0..5 leaves them as given.
void ColorHSVTORGB(float h, float s, float v, uint8_t& r, uint8_t& g, uint8_t& b);
// 0xFF000000 plus the three channels.
uint32_t ColorHSVTORGB(float h, float s, float v);
float CircleAverage(float a, float b);
// The midpoint of two colours in HSV; adds how far the RGB midpoint's
// brightness is from it to error.
uint32_t ColorInterpolateHSV(uint32_t c1, uint32_t c2, float& error);
