/*
 * Looks up the element's node when the command is created and visits it on execute. Each leaf
 * reached gets the layer-occupied setting and a new real position calculator. Finite material gets
 * the limited calculators, and a pattern that reports itself infinite gets the infinite ones, each
 * in a full-layer or plain variant chosen by the flag.
 */
#include "playback/commands/ChangePlaybackFullLayerOccupiedCommand.h"

#include "playback/InfiniteVisualFullLayerRealPositionCalculator.h"
#include "playback/InfiniteVisualRealPositionCalculator.h"
#include "playback/LimitedVisualFullLayerRealPositionCalculator.h"
#include "playback/LimitedVisualRealPositionCalculator.h"
#include "playback/PatternPlayback.h"

ChangePlaybackFullLayerOccupiedCommand::ChangePlaybackFullLayerOccupiedCommand(const std::shared_ptr<Playback>& root,
                                                                               int64_t elementId, bool filling)
    : root(root), filling(filling) {
    if (root && root->getPlaybackAttributes()) target = root->getPlaybackAttributes()->getVisualPlayback(elementId);
}

void ChangePlaybackFullLayerOccupiedCommand::execute() {
    if (target) target->acceptVisit(this);
}

// Videos, system videos and still images: a material of limited length.
void ChangePlaybackFullLayerOccupiedCommand::visitLeaf(BasicPlayback* leaf) {
    leaf->getVisualSettings().setLayerOccupied(filling);
    // The flag and the calculator are set together, so the calculator's class always matches the
    // setting the leaf reports.
    if (filling)
        leaf->setRealPositionCalculator(std::make_shared<LimitedVisualFullLayerRealPositionCalculator>(leaf));
    else
        leaf->setRealPositionCalculator(std::make_shared<LimitedVisualRealPositionCalculator>(leaf));
}

void ChangePlaybackFullLayerOccupiedCommand::visit(PatternPlayback* leaf) {
    // A finite pattern takes the same calculators as a video or still image.
    if (!leaf->isInfinite()) {
        visitLeaf(leaf);
        return;
    }
    leaf->getVisualSettings().setLayerOccupied(filling);
    // The setting is written before the calculator, mirroring visitLeaf.
    if (filling)
        leaf->setRealPositionCalculator(std::make_shared<InfiniteVisualFullLayerRealPositionCalculator>(leaf));
    else
        leaf->setRealPositionCalculator(std::make_shared<InfiniteVisualRealPositionCalculator>(leaf));
}
