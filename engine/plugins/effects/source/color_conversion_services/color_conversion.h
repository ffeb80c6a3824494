#pragma once

// Fixed-point HSV (hue in 1/256 degree, a full turn 92160; saturation 0..256;
// value on the scale of the RGB input) and lookup tables by kind that turn a
// packed RGB value into a packed HSV value, or back, in one read.

#include <cstdint>

#include "PluginExport.h"

PRISMATICA_EXPORT void RGBtoHSV_fixed(int r, int g, int b, int* h, int* s, int* v);
PRISMATICA_EXPORT void HSVtoRGB_fixed(int* r, int* g, int* b, int h, int s, int v);

// General set: built on first request, kept until freed; null for a kind
// that does not exist or when memory is short.
PRISMATICA_EXPORT uint32_t* initHSV_RGB_table(char kind);
PRISMATICA_EXPORT uint32_t* initRGB_HSV_table(char kind);
PRISMATICA_EXPORT void initColorConversionService();
PRISMATICA_EXPORT void freeColorsConversionService();

constexpr int kConversionSlots = 50;

// The layout of a table kind: bits of each side and the RGB packing.
struct HsvToRgbKind {
    int hsvBits;
    int rgbRed, rgbGreen, rgbBlue;  // field widths of the packed RGB entry
};
struct RgbToHsvKind {
    int red, green, blue;  // field widths of the RGB index
    int hsvBits;
};

// Shared by both table sets: the same arithmetic fills any slot array.
uint32_t* buildHsvToRgbTable(uint32_t** slots, int kind, const HsvToRgbKind& layout);
uint32_t* buildRgbToHsvTable(uint32_t** slots, int kind, const RgbToHsvKind& layout);
void freeTables(uint32_t** slots);
