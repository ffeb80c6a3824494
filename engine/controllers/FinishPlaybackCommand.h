#pragma once

#include "playback/commands/Command.h"

// Reports the end of a deck clip to the deck logic at the start of the next
// performance tick.
class FinishPlaybackCommand : public Command {
public:
    explicit FinishPlaybackCommand(int componentId) : componentId(componentId) {}
    void execute() override;

private:
    int componentId;
};
