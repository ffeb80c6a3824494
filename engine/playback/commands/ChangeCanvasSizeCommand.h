#pragma once

#include <cstdint>

#include "playback/commands/Command.h"

class PlaybackController;

// Changes the size of the LED canvas a controller's frames are scaled to.
class ChangeCanvasSizeCommand : public Command {
public:
    ChangeCanvasSizeCommand(PlaybackController* controller, int width, int height);
    void execute() override;

private:
    PlaybackController* controller;
    int width;
    int height;
};
