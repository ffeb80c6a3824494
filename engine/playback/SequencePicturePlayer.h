#pragma once

#include "persistence/SequencePictureDrawer.h"

// Plays a sequence in a playback tree of its own to take the frame halfway
// through it.
class SequencePicturePlayer : public SequencePictureDrawer {
public:
    bool draw(Sequence* sequence, int width, int height, int framesPerSecond, const CRect& canvas,
              const std::function<void(CBitMap*)>& use) override;
};
