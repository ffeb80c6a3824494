/*
 * Stores and returns the installed drawer through InstalledOne, so persistence reaches playback's
 * drawer without including it.
 */
#include "persistence/SequencePictureDrawer.h"

#include "core/InstalledOne.h"

void SequencePictureDrawer::install(const std::shared_ptr<SequencePictureDrawer>& drawer) {
    InstalledOne<SequencePictureDrawer>::install(drawer);
}

std::shared_ptr<SequencePictureDrawer> SequencePictureDrawer::installed() {
    return InstalledOne<SequencePictureDrawer>::get();
}
