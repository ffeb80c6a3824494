/*
 * Undo entry for changing the LED protocol of one output group of a node: each direction posts a
 * protocol event to the engine with the old or the new format id.
 */
#include "common/TrellForceChangeLEDGroupProtocolCommand.h"

#include "common/EnginePost.h"

typedef GenericTripletEvent<unsigned int, unsigned int, unsigned int> GroupProtocolEvent;

TrellForceChangeLEDGroupProtocolCommand::TrellForceChangeLEDGroupProtocolCommand(unsigned int nodeId,
                                                                                 unsigned int groupIndex,
                                                                                 unsigned int oldFormatId,
                                                                                 unsigned int newFormatId)
    : nodeId(nodeId), groupIndex(groupIndex), oldFormatId(oldFormatId), newFormatId(newFormatId) {}

// The protocol edits write no log line.
void TrellForceChangeLEDGroupProtocolCommand::undo() {
    EnginePost::post(new GroupProtocolEvent(SetTrellForceGroupProtocol, nodeId, groupIndex, oldFormatId));
}

// On a QUndoStack this runs when the command is pushed, so pushing it applies the new format.
void TrellForceChangeLEDGroupProtocolCommand::redo() {
    EnginePost::post(new GroupProtocolEvent(SetTrellForceGroupProtocol, nodeId, groupIndex, newFormatId));
}
