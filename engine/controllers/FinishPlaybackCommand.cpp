/*
 * Posts DeckClipFinished on the event bus, tagged with the component id given at construction.
 */
#include "controllers/FinishPlaybackCommand.h"

#include "core/EventBus.h"

void FinishPlaybackCommand::execute() {
    EventBus::Instance().postEvent(std::make_shared<Event>(DeckClipFinished, componentId));
}
