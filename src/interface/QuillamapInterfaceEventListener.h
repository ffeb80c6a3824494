#pragma once

#include <memory>

#include "core/EventListener.h"

class QuillamapInterface;

// What the bus holds for the main window, which no shared pointer owns: it
// names the window's signals and passes their events on. The window keeps it,
// so its weak entry in the bus lives exactly as long as the window.
class QuillamapInterfaceEventListener : public EventListener {
public:
    explicit QuillamapInterfaceEventListener(QuillamapInterface* window) : window(window) {}

    Signal* getSubscribedSignals() override;
    void receiveEvent(std::shared_ptr<Event> event) override;

private:
    QuillamapInterface* window;
};
