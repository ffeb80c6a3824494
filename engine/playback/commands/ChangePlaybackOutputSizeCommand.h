#pragma once

#include <cstdint>

#include "playback/commands/Command.h"

class PlaybackController;

// Changes the size of the frames a controller's tree renders.
class ChangePlaybackOutputSizeCommand : public Command {
public:
    ChangePlaybackOutputSizeCommand(PlaybackController* controller, int width, int height);
    void execute() override;

private:
    PlaybackController* controller;
    int width;
    int height;
};
