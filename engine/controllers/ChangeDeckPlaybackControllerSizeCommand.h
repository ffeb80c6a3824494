#pragma once

#include "controllers/DeckPlaybackController.h"
#include "playback/commands/Command.h"

// Resizes a deck's preview on the engine thread, between two frames.
class ChangeDeckPlaybackControllerSizeCommand : public Command {
public:
    ChangeDeckPlaybackControllerSizeCommand(DeckPlaybackController* controller, int width, int height)
        : controller(controller), width(width), height(height) {}
    void execute() override { controller->setDeckPreviewSize(width, height); }

private:
    DeckPlaybackController* controller;
    int width;
    int height;
};
