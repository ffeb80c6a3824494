#pragma once

#include <QMouseEvent>
#include <QPoint>

#include "core/Signal.h"

// What the device and node lists share: the engine's requests to step to the
// previous or next entry, and the start of a drag from the list.
namespace DeviceListSteps {

// SelectPrevious and SelectNext handed to the list's queued step signals;
// false for any other signal.
template <typename List>
bool forwardStep(List* list, Signal signal) {
    if (signal == SelectPrevious)
        emit list->invokeSelectPreviousDevice();
    else if (signal == SelectNext)
        emit list->invokeSelectNextDevice();
    else
        return false;
    return true;
}

// Whether a move with the left button held has gone the drag distance from the press.
bool dragDistanceReached(const QMouseEvent* event, const QPoint& press);

}  // namespace DeviceListSteps
