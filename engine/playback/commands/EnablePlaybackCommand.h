#pragma once

#include <cstdint>

#include "playback/commands/Command.h"

class PlaybackCommandTarget;

// Switches a layer of a controller's tree on or off.
class EnablePlaybackCommand : public Command {
public:
    EnablePlaybackCommand(PlaybackCommandTarget* controller, int64_t id, bool enabled);
    void execute() override;

private:
    PlaybackCommandTarget* controller;
    int64_t id;
    bool enabled;
};
