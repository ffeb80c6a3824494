/*
 * Finds the element's node, its current layer and the target layer when the command is created. On
 * execute it sets the node's start cell and, when the layer differs, moves the node from the old
 * layer to the new one.
 */
#include "playback/commands/ChangePlaybackPositionCommand.h"

#include "playback/BasicPlayback.h"
#include "playback/SequencePlayback.h"

ChangePlaybackPositionCommand::ChangePlaybackPositionCommand(const std::shared_ptr<Playback>& root, int64_t elementId,
                                                             int64_t newLayerId, int startCell)
    : root(root), startCell(startCell) {
    if (!root || !root->getPlaybackAttributes()) return;
    const auto& attributes = root->getPlaybackAttributes();
    target = attributes->getVisualPlayback(elementId);
    if (!target) return;
    oldLayer = target->getParent();
    newLayer = attributes->getVisualPlayback(newLayerId);
}

void ChangePlaybackPositionCommand::execute() {
    if (!target) return;
    target->acceptVisit(this);
    // The old layer must release the node, clearing its parent, before the new layer adopts it. In
    // the other order the release would clear the parent the new layer had just set.
    if (oldLayer && newLayer && oldLayer != newLayer) {
        oldLayer->acceptVisit(this);
        newLayer->acceptVisit(this);
    }
}

void ChangePlaybackPositionCommand::visitLeaf(BasicPlayback* leaf) { leaf->setStartCell(startCell); }

void ChangePlaybackPositionCommand::visit(SequencePlayback* layer) {
    // Layers are told apart by element id; any other layer that is visited is left alone.
    if (layer->getVisualElementId() == oldLayer->getVisualElementId()) {
        layer->releasePlayback(target);
    } else if (layer->getVisualElementId() == newLayer->getVisualElementId()) {
        layer->addPlayback(target);
        // Shown at once when the current time lies inside it.
        layer->jumpTo(root->getPosition());
    }
}
