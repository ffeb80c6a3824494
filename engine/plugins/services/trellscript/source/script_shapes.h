#pragma once

// The shape library of a script: vector outlines read from "shapes.xml" in the
// script's folder, drawn into the current path at any place and size.

#include <cstdint>

#include "bitmap.h"

struct ShapeCommand {
    int32_t type;  // 1 move to, 2 line to, 3 curve to, 4 close path, 0 nothing
    int32_t x, y, p1x, p1y, p2x, p2y;
};

struct ShapeDefinition {
    int32_t commandCount;
    int32_t width;
    int32_t height;
    char* name;
    ShapeCommand* commands;
};

struct TrellShapes {
    int32_t count;
    ShapeDefinition* shapes;
};

// Null when the script's folder has no readable library with at least one shape.
TrellShapes* LoadShapes(const char* scriptPath);
void ReleaseShapes(TrellShapes* shapes);

struct gfx_context;
// A new bitmap (owned pixels) of one shape filled in white on transparent; null on failure.
CBitMap* ScriptGetShape(gfx_context* context, int index, int width, int height);
