/*
 * Builds the element's playback nodes with a factory when the command is created and jumps them to
 * 0. On execute it visits the target layer, which adopts them through addPlayback. The destructor
 * deletes the nodes only if they were never handed over.
 */
#include "playback/commands/AddToPlaybackCommand.h"

#include "model/VisualElement.h"
#include "playback/PlaybackFactory.h"
#include "playback/SequencePlayback.h"
#include "playback/ZoneDestinationRectangleCalculator.h"

AddToPlaybackCommand::AddToPlaybackCommand(const std::shared_ptr<Playback>& root, VisualElement* element,
                                           int64_t layerId)
    : root(root) {
    if (!element || !root || !root->getPlaybackAttributes()) return;
    const auto& attributes = root->getPlaybackAttributes();
    layer = attributes->getVisualPlayback(layerId);
    // If the layer is missing, no nodes are built and execute does nothing.
    if (!layer) return;
    PlaybackFactory factory(attributes, std::make_shared<ZoneDestinationRectangleCalculator>(attributes), false);
    element->acceptVisit(&factory);
    wrapper = factory.getConstructedPlayback();
    if (wrapper) wrapper->jumpTo(0.0);
}

AddToPlaybackCommand::~AddToPlaybackCommand() { delete wrapper; }

void AddToPlaybackCommand::execute() {
    if (layer && wrapper) layer->acceptVisit(this);
}

void AddToPlaybackCommand::visit(SequencePlayback* target) {
    Playback* added = wrapper;
    // wrapper is cleared before the add, so the destructor never deletes nodes the layer now owns.
    wrapper = nullptr;
    target->addPlayback(added);
}
