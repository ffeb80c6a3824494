#pragma once

#include <cstdint>

#include "playback/commands/Command.h"

class PlaybackCommandTarget;

// Changes the frame rate of a controller's engine from its next tick on.
class ChangeFramerateCommand : public Command {
public:
    ChangeFramerateCommand(PlaybackCommandTarget* controller, int framesPerSecond);
    void execute() override;

private:
    PlaybackCommandTarget* controller;
    int framesPerSecond;
};
