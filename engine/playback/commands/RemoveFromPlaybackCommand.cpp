/*
 * Removes in two steps: the constructor drops the element from the index and records its parent at
 * once, and execute later takes the node out of that parent through visit.
 */
#include "playback/commands/RemoveFromPlaybackCommand.h"

#include "playback/SequencePlayback.h"

RemoveFromPlaybackCommand::RemoveFromPlaybackCommand(const std::shared_ptr<Playback>& root, int64_t elementId)
    : root(root) {
    if (!root || !root->getPlaybackAttributes()) return;
    const auto& attributes = root->getPlaybackAttributes();
    target = attributes->getVisualPlayback(elementId);
    if (!target) return;
    attributes->removeVisualPlayback(elementId, target);
    parent = target->getParent();
}

void RemoveFromPlaybackCommand::execute() {
    if (parent && target) parent->acceptVisit(this);
}

void RemoveFromPlaybackCommand::visit(SequencePlayback* layer) {
    double position = layer->getPosition();
    layer->removePlayback(target);
    // Clearing target makes a second execute do nothing; the position saved before removal is
    // restored so the layer keeps its place.
    target = nullptr;
    layer->jumpTo(position);
}
