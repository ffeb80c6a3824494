#pragma once

#include <functional>
#include <memory>

#include "bitmap.h"

class Sequence;

// Draws the picture of a sequence halfway through, for its thumbnail. Drawing
// needs the playback layer, which sits above persistence: the composition root
// installs the drawer that plays the sequence, and without one no thumbnail is
// drawn.
class SequencePictureDrawer {
public:
    virtual ~SequencePictureDrawer() = default;

    // Calls use with the picture while it is alive; false when nothing was
    // drawn, or when a part of the picture could not be drawn (use is then not called).
    virtual bool draw(Sequence* sequence, int width, int height, int framesPerSecond, const CRect& canvas,
                      const std::function<void(CBitMap*)>& use) = 0;

    static void install(const std::shared_ptr<SequencePictureDrawer>& drawer);
    static std::shared_ptr<SequencePictureDrawer> installed();
};
