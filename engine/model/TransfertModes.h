#pragma once

// Blend operations of the blitter as the mixing settings name them.
enum Transfert_modes : int {
    TRANSFERT_COPY = 1,
    TRANSFERT_TRANS = 5,
    TRANSFERT_ADD = 7,
    TRANSFERT_SUB = 8,
    TRANSFERT_MUL = 9,
    TRANSFERT_MIN = 10,
    TRANSFERT_MAX = 11
};

// Keying of a visual.
enum Mask_modes : int {
    MASK_NONE = 0,
    MASK_LUMINANCE = 2,
    MASK_CHROMINANCE = 3
};

enum Mask_filter_types : int {
    MASK_FILTER_PASS = 0,
    MASK_FILTER_REJECT = 1
};
