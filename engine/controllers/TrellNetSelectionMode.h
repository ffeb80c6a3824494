#pragma once

// How the device outputs selected in mapping mode are shown on their LEDs.
enum TrellNetSelectionMode : int {
    SELECTION_MODE_NONE = 0,
    SELECTION_MODE_SOLID = 1,
    SELECTION_MODE_FLASHING = 2,
};
