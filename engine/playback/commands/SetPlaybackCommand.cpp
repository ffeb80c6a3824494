/*
 * Prepares a replacement tree at construction, either built from a visual element by a
 * PlaybackFactory or given ready-made, and rewinds it to 0.0 there; execute only hands it to the
 * controller.
 */
#include "playback/commands/SetPlaybackCommand.h"

#include "playback/commands/PlaybackCommandTarget.h"
#include "playback/Playback.h"
#include "playback/PlaybackAttributes.h"
#include "model/VisualElement.h"
#include "playback/PlaybackFactory.h"

SetPlaybackCommand::SetPlaybackCommand(PlaybackCommandTarget* controller, VisualElement* element,
                                       const std::shared_ptr<DestinationRectangleCalculator>& calculator)
    : controller(controller) {
    preparePlayback(element, calculator);
}

SetPlaybackCommand::SetPlaybackCommand(PlaybackCommandTarget* controller, const std::shared_ptr<Playback>& playback)
    : controller(controller), playback(playback) {
    if (this->playback) this->playback->jumpTo(0.0);
}

void SetPlaybackCommand::preparePlayback(VisualElement* element,
                                         const std::shared_ptr<DestinationRectangleCalculator>& calculator) {
    // Without an element or controller the pointer stays empty, and execute then sets an empty
    // tree.
    if (!element || !controller) return;
    PlaybackFactory factory(controller->getPlaybackAttributes(), calculator, false);
    element->acceptVisit(&factory);
    // The shared pointer takes ownership of the factory's raw result.
    playback.reset(factory.getConstructedPlayback());
    if (playback) playback->jumpTo(0.0);
}

void SetPlaybackCommand::execute() {
    if (controller) controller->setPlayback(playback);
}
