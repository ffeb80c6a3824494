#pragma once

// The play state a controller asks its engine for.
enum PlayStates : int {
    PLAY_STATE_LOOP = 0,
    PLAY_STATE_PLAY = 1,
    PLAY_STATE_PLAY_TO_LAST_FRAME = 2,
    PLAY_STATE_PAUSE = 3,
    PLAY_STATE_STOP = 4
};
