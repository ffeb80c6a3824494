#pragma once

#include <cstdint>

#include "playback/commands/Command.h"

class PlaybackController;

// Changes the frame rate of a controller's engine from its next tick on.
class ChangeFramerateCommand : public Command {
public:
    ChangeFramerateCommand(PlaybackController* controller, int framesPerSecond);
    void execute() override;

private:
    PlaybackController* controller;
    int framesPerSecond;
};
