#pragma once

#include "common/GuiThreadListener.h"

class QuillamapInterface;

// What the bus holds for the main window, which no shared pointer owns: it
// names the window's signals and hands their events to the window on the GUI
// thread. The window keeps it, so its weak entry in the bus lives exactly as
// long as the window.
class QuillamapInterfaceEventListener : public GuiThreadListener<QuillamapInterface> {
public:
    explicit QuillamapInterfaceEventListener(QuillamapInterface* window);
};
