#pragma once

// The library exports, beside plugin_main, the functions it offers by name
// (the effect library, the colour conversions, the bitmap filter).
#define PRISMATICA_EXPORT extern "C" __attribute__((visibility("default")))
