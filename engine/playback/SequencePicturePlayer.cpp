/*
 * Builds a separate playback tree for a sequence, with fresh attributes of the given size, frame
 * rate and canvas. It takes the frame at half the sequence's duration and passes its bitmap to the
 * callback only when the whole picture was drawn.
 */
#include "playback/SequencePicturePlayer.h"

#include "model/Sequence.h"
#include "playback/Frame.h"
#include "playback/Playback.h"
#include "playback/PlaybackAttributes.h"
#include "playback/PlaybackFactory.h"
#include "playback/ZoneDestinationRectangleCalculator.h"

bool SequencePicturePlayer::draw(Sequence* sequence, int width, int height, int framesPerSecond, const CRect& canvas,
                                 const std::function<void(CBitMap*)>& use) {
    if (!sequence) return false;
    auto attributes = std::make_shared<PlaybackAttributes>(width, height, framesPerSecond);
    attributes->setCanvasSize(canvas.right - canvas.left, canvas.bottom - canvas.top);
    auto calculator = std::make_shared<ZoneDestinationRectangleCalculator>(attributes);
    PlaybackFactory factory(attributes, calculator, false);
    sequence->acceptVisit(&factory);
    std::unique_ptr<Playback> playback(factory.getConstructedPlayback());
    // Returns false when the factory built nothing for the sequence.
    if (!playback) return false;
    // A sequence lasting 8000 ms is shown at 4000 ms.
    playback->jumpTo(playback->getDuration() * 0.5);
    std::shared_ptr<Frame> frame = playback->getFrame();
    // The playback is stopped right after the frame is taken; the tree itself is deleted when the
    // unique_ptr leaves scope.
    playback->stop();
    // A picture with a part missing would stand for the sequence until its next change.
    if (!frame || !frame->getBitMap() || attributes->isPartNotDrawn()) return false;
    use(frame->getBitMap());
    return true;
}
