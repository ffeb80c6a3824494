#pragma once

#include <memory>
#include <mutex>

#include "common/GuiThreadListener.h"

class MappingView;
class MappingScene;

// What the bus holds for the mapping view. Output frames come from an engine
// thread and go to the scene at once, which copies them and queues the copy to
// the GUI thread; every other event reaches the view on the GUI thread.
class MappingViewEventListener : public GuiThreadListener<MappingView> {
public:
    explicit MappingViewEventListener(MappingView* view);

    void receiveEvent(std::shared_ptr<Event> event) override;
    // The view's destructor calls this first.
    void detachView();

private:
    std::mutex frameMutex;
    MappingScene* scene;
};
