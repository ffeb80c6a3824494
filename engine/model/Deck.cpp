#include "model/Deck.h"

// A new deck starts in manual play mode and inactive.
Deck::Deck() : playMode(DECK_PLAY_MODE_MANUAL), active(false) {}
