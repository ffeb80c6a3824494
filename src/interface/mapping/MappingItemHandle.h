#pragma once

// The part of a canvas item under the mouse at a press: what a drag of it does.
enum MappingItemHandle : int {
    HANDLE_NONE = 0,
    HANDLE_BODY = 1,  // move
    HANDLE_TOP_LEFT = 2,
    HANDLE_TOP_RIGHT = 3,
    HANDLE_BOTTOM_LEFT = 4,
    HANDLE_BOTTOM_RIGHT = 5,
    HANDLE_LEFT = 6,
    HANDLE_RIGHT = 7,
    HANDLE_TOP = 8,
    HANDLE_BOTTOM = 9,
    HANDLE_ROTATE = 10  // devices only
};
