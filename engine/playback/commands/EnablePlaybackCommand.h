#pragma once

#include <cstdint>

#include "playback/commands/Command.h"

class PlaybackController;

// Switches a layer of a controller's tree on or off.
class EnablePlaybackCommand : public Command {
public:
    EnablePlaybackCommand(PlaybackController* controller, int64_t id, bool enabled);
    void execute() override;

private:
    PlaybackController* controller;
    int64_t id;
    bool enabled;
};
