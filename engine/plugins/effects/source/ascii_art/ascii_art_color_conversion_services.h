#pragma once

// The ASCII art effect's own table set: the same tables as the general set,
// in slot arrays of their own with kind numbers of their own.

#include <cstdint>

#include "PluginExport.h"

PRISMATICA_EXPORT uint32_t* getAsciiArtHSV_RGB_table(char kind);
PRISMATICA_EXPORT uint32_t* getAsciiArtRGB_HSV_table(char kind);
PRISMATICA_EXPORT void initAsciiArtColorConversionService();
PRISMATICA_EXPORT void freeAsciiArtColorsConversionService();
