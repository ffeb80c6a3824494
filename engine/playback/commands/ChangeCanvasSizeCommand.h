#pragma once

#include <cstdint>

#include "playback/commands/Command.h"

class PlaybackCommandTarget;

// Changes the size of the LED canvas a controller's frames are scaled to.
class ChangeCanvasSizeCommand : public Command {
public:
    ChangeCanvasSizeCommand(PlaybackCommandTarget* controller, int width, int height);
    void execute() override;

private:
    PlaybackCommandTarget* controller;
    int width;
    int height;
};
