#include "playback/commands/ChangeCanvasSizeCommand.h"

#include "controllers/PlaybackController.h"

ChangeCanvasSizeCommand::ChangeCanvasSizeCommand(PlaybackController* controller, int width, int height)
    : controller(controller), width(width), height(height) {}

void ChangeCanvasSizeCommand::execute() {
    if (!controller) return;
    controller->getPlaybackAttributes()->setCanvasSize(width, height);
}
