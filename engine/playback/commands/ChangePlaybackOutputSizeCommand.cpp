#include "playback/commands/ChangePlaybackOutputSizeCommand.h"

#include "controllers/PlaybackController.h"

ChangePlaybackOutputSizeCommand::ChangePlaybackOutputSizeCommand(PlaybackController* controller, int width, int height)
    : controller(controller), width(width), height(height) {}

void ChangePlaybackOutputSizeCommand::execute() {
    if (!controller) return;
    controller->resize(width, height);
}
