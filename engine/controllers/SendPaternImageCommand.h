#pragma once

#include "playback/commands/Command.h"

class MappingPlaybackController;

// Shows the installed test pattern in the mapping previews.
class SendPaternImageCommand : public Command {
public:
    explicit SendPaternImageCommand(MappingPlaybackController* controller) : controller(controller) {}
    void execute() override;

private:
    MappingPlaybackController* controller;
};
