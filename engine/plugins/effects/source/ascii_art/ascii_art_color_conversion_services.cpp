/*
 * Hands out the ASCII art effect's colour tables. The shared builders make each table on first
 * request and keep it in this file's two slot arrays until freeAsciiArtColorsConversionService
 * frees it. Each getter maps its kind number to a layout and returns null for any other kind.
 */
#include "ascii_art_color_conversion_services.h"

#include "color_conversion_services/color_conversion.h"

namespace {
uint32_t* ASCII_ART_HSV_RGB_table[kConversionSlots];
uint32_t* ASCII_ART_RGB_HSV_table[kConversionSlots];
}  // namespace

PRISMATICA_EXPORT uint32_t* getAsciiArtHSV_RGB_table(char kind) {
    HsvToRgbKind layout;
    switch (kind) {
    case 10: layout = {7, 8, 8, 8}; break;
    case 11: layout = {6, 8, 8, 8}; break;
    case 20: layout = {7, 5, 5, 5}; break;
    default: return nullptr;
    }
    // A second request for the same kind returns the table already built.
    return buildHsvToRgbTable(ASCII_ART_HSV_RGB_table, kind, layout);
}

PRISMATICA_EXPORT uint32_t* getAsciiArtRGB_HSV_table(char kind) {
    RgbToHsvKind layout;
    switch (kind) {
    case 1: layout = {7, 7, 7, 7}; break;
    case 2: layout = {7, 7, 7, 6}; break;
    // Kind 20 is the one the effect asks for: it is indexed by 5 bits per channel and gives 7-bit
    // hue, saturation and value fields.
    case 20: layout = {5, 5, 5, 7}; break;
    default: return nullptr;
    }
    return buildRgbToHsvTable(ASCII_ART_RGB_HSV_table, kind, layout);
}

PRISMATICA_EXPORT void initAsciiArtColorConversionService() {
    for (int i = 0; i < kConversionSlots; ++i) ASCII_ART_HSV_RGB_table[i] = ASCII_ART_RGB_HSV_table[i] = nullptr;
}

PRISMATICA_EXPORT void freeAsciiArtColorsConversionService() {
    // freeTables also nulls each slot, so a later getter call builds its table again.
    freeTables(ASCII_ART_HSV_RGB_table);
    freeTables(ASCII_ART_RGB_HSV_table);
}
