#include "persistence/SequencePictureDrawer.h"

#include <mutex>

namespace {
std::mutex drawerLock;
std::shared_ptr<SequencePictureDrawer> drawerInstalled;
}  // namespace

void SequencePictureDrawer::install(const std::shared_ptr<SequencePictureDrawer>& drawer) {
    std::lock_guard<std::mutex> hold(drawerLock);
    drawerInstalled = drawer;
}

std::shared_ptr<SequencePictureDrawer> SequencePictureDrawer::installed() {
    std::lock_guard<std::mutex> hold(drawerLock);
    return drawerInstalled;
}
