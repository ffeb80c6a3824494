/*
 * Resizes one element of a playing tree: the constructor looks the element up in the root's index,
 * and execute later sends this visitor to it, so visitLeaf sets the start cell and length on
 * whichever leaf kind it is.
 */
#include "playback/commands/ChangePlaybackSizeCommand.h"

#include "playback/BasicPlayback.h"

ChangePlaybackSizeCommand::ChangePlaybackSizeCommand(const std::shared_ptr<Playback>& root, int64_t elementId,
                                                     int startCell, int durationInCells)
    : root(root), startCell(startCell), durationInCells(durationInCells) {
    if (root && root->getPlaybackAttributes()) target = root->getPlaybackAttributes()->getVisualPlayback(elementId);
}

void ChangePlaybackSizeCommand::execute() {
    if (target) target->acceptVisit(this);
}

void ChangePlaybackSizeCommand::visitLeaf(BasicPlayback* leaf) {
    leaf->setStartCell(startCell);
    leaf->setDurationInCells(durationInCells);
}
