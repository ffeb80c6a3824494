#pragma once

// Every name the effects plug-in starts, in its factory's order: the 29 of
// its effect table and the nine it starts without listing them.
inline const char* const kAllEffectNames[] = {
    "RGBControl", "Brightness Contrast", "RGBControl Inverse", "Brightness Contrast Inverse", "Stroboscope",
    "Triangle Kaleido", "Cyclic Triangle Kaleido", "Square Kaleido", "Square Kaleido Cyclic", "Hexagon Kaleido",
    "Hexagon Kaleido Cyclic", "Lozenge Kaleido", "Lozenge Kaleido Cyclic", "AsciiArt1", "AsciiArt2", "Cube3D",
    "Cube3DConstant", "RGB Cycling Slow", "RGB Cycling Fast", "MotionBlur", "Solarize", "Solarize Smooth",
    "Inverse Solarize", "Inverse Solarize Smooth", "Posterize", "Posterize Smooth", "Saturate Quantize",
    "Saturate Quantize Smooth", "Posterize Hue", "Posterize Hue Smooth", "Vivra Special FX",
    "Vivra Special FX Smooth", "OldMovieClean", "OldMovieDirty", "Brightness Contrast XT", "CONTRAST_BRIGHTNESS old",
    "Contrast_Bright_Invert old", "Contrast Brightness XT Inverse"};
