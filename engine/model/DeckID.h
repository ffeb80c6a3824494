/*
 * Names the two decks, A as 0 and B as 1.
 */
#pragma once

enum DeckID : int {
    DECK_A = 0,
    DECK_B = 1
};
