/*
 * Subscribes the node tree to the eight signals its receiveEvent handles; SelectPrevious and
 * SelectNext fall through to its default branch. The view's destructor detaches this listener.
 */
#pragma once

#include "common/GuiThreadListener.h"
#include "mapping/TrellForceNodesView.h"

// The node tree's entry in the bus.
class TrellForceNodesViewEventListener : public GuiThreadListener<TrellForceNodesView> {
public:
    explicit TrellForceNodesViewEventListener(TrellForceNodesView* view)
        : GuiThreadListener<TrellForceNodesView>(
              view, {EnterState, TrellForceNodesUpdate, TrellForceNodeUpdate, SetMappingSelection,
                     TrellForceGroupProtocolEdited, TrellForceOutputLengthEdited, SelectPrevious, SelectNext}) {}
};
