#ifndef RASTRIX_COLORCONVERSION_H
#define RASTRIX_COLORCONVERSION_H

// Whole-bitmap pixel format conversion, same size or scaled, and the HSV
// conversions of single colours.

#include <cstdint>

#include "BlitterServices.h"

void ConvertColor(CBitMap* src, CBitMap* dst);
void ConvertColor_NoScale(CBitMap* src, CBitMap* dst);
void ConvertColor_Scalled(CBitMap* src, CBitMap* dst);

// Inputs 0..1; hue 0 <= h < 1, or -1 for a colour without hue.
void RGBtoHSV(float r, float g, float b, float* h, float* s, float* v);
void HSVTORGB(const uint8_t& h, const uint8_t& s, const uint8_t& v, uint8_t& r, uint8_t& g, uint8_t& b);

#endif
