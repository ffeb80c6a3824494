#pragma once

#include "playback/commands/Command.h"

class BitmapPlayback;

// Changes how transparent a bitmap node is drawn.
class ChangeBitmapPlaybackTransparencyCommand : public Command {
public:
    ChangeBitmapPlaybackTransparencyCommand(BitmapPlayback& playback, int transparency)
        : playback(playback), transparency(transparency) {}
    void execute() override;

private:
    BitmapPlayback& playback;
    int transparency;
};
