#pragma once

#include <cstdint>
#include <string>

#include "model/DeckID.h"
#include "playback/commands/Command.h"

class PlaybackCommandTarget;
class Sequence;

// Saves the frame a controller's tree shows now as a sequence's thumbnail and
// tells the deck cell it belongs to.
class SaveCurrentFrameAsPreviewCommand : public Command {
public:
    SaveCurrentFrameAsPreviewCommand(PlaybackCommandTarget* controller, Sequence* sequence, DeckID deck, uint16_t bank,
                                     uint16_t cell);
    void execute() override;

private:
    PlaybackCommandTarget* controller;
    std::string path;
    DeckID deck;
    uint16_t bank;
    uint16_t cell;
};
