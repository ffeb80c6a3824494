#pragma once

#include <cstdint>

#include "playback/commands/Command.h"

class PlaybackCommandTarget;

// Changes the size of the frames a controller's tree renders.
class ChangePlaybackOutputSizeCommand : public Command {
public:
    ChangePlaybackOutputSizeCommand(PlaybackCommandTarget* controller, int width, int height);
    void execute() override;

private:
    PlaybackCommandTarget* controller;
    int width;
    int height;
};
