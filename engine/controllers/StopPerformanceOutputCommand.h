#pragma once

#include "playback/commands/Command.h"

// Switches the deck and performance output controllers off.
class StopPerformanceOutputCommand : public Command {
public:
    void execute() override;
};
