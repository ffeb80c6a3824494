#pragma once

#include "model/DeckBankControlMappings.h"
#include "model/DeckCellControlMappings.h"

enum DeckPlayMode : int {
    DECK_PLAY_MODE_MANUAL = 0,
    DECK_PLAY_MODE_SEQUENTIAL = 1,
    DECK_PLAY_MODE_RANDOM = 2
};

// One performance deck: how it moves on when a clip ends, whether it is the
// active one, and the control assignments of its 36 cells and 16 bank tabs.
class Deck {
public:
    Deck();

    DeckPlayMode getDeckPlayMode() const { return playMode; }
    void setDeckPlayMode(DeckPlayMode mode) { playMode = mode; }
    ControlMappingsGroup* getDeckCellControlMappings() { return &cellMappings; }
    ControlMappingsGroup* getDeckBankControlMappings() { return &bankMappings; }
    const ControlMappingsGroup* getDeckCellControlMappings() const { return &cellMappings; }
    const ControlMappingsGroup* getDeckBankControlMappings() const { return &bankMappings; }
    bool isActive() const { return active; }
    void setActive(bool flag) { active = flag; }

private:
    DeckPlayMode playMode;
    DeckCellControlMappings cellMappings;
    DeckBankControlMappings bankMappings;
    bool active;
};
