/*
 * Carries four plain integers: the screen width and height, and the main window's minimal width
 * and height. The constructor sets them, and getter/setter pairs read or replace them. No value is
 * range-checked.
 */
#pragma once

#include "core/Event.h"

// The screen size and the smallest size of the main window, from which the
// window's first geometry is placed.
class LoadApplicationGeometryEvent : public Event {
public:
    // Arguments are stored as given, in the order screen width, screen height, minimal width,
    // minimal height. Zero or negative values pass through unchanged.
    LoadApplicationGeometryEvent(Signal signal, int screenWidth, int screenHeight, int applicationMinimalWidth,
                                 int applicationMinimalHeight)
        : Event(signal),
          screenWidth(screenWidth),
          screenHeight(screenHeight),
          applicationMinimalWidth(applicationMinimalWidth),
          applicationMinimalHeight(applicationMinimalHeight) {}

    int getScreenWidth() const { return screenWidth; }
    void setScreenWidth(int value) { screenWidth = value; }
    int getScreenHeight() const { return screenHeight; }
    void setScreenHeight(int value) { screenHeight = value; }
    int getApplicationMinimalWidth() const { return applicationMinimalWidth; }
    void setApplicationMinimalWidth(int value) { applicationMinimalWidth = value; }
    int getApplicationMinimalHeight() const { return applicationMinimalHeight; }
    void setApplicationMinimalHeight(int value) { applicationMinimalHeight = value; }

private:
    int screenWidth;
    int screenHeight;
    int applicationMinimalWidth;
    int applicationMinimalHeight;
};
