/*
 * Undoable change of one node output's LED count. Undo and redo post the same engine event through
 * post, with the old or the new length.
 */
#include "mapping/TrellForceChangeLEDOutputLengthCommand.h"

#include "common/EnginePost.h"

TrellForceChangeLEDOutputLengthCommand::TrellForceChangeLEDOutputLengthCommand(unsigned int nodeId,
                                                                               unsigned int outputNumber,
                                                                               unsigned int oldLength,
                                                                               unsigned int newLength)
    : nodeId(nodeId), outputNumber(outputNumber), oldLength(oldLength), newLength(newLength) {}

void TrellForceChangeLEDOutputLengthCommand::undo() { post(oldLength); }

void TrellForceChangeLEDOutputLengthCommand::redo() { post(newLength); }

// The event carries the node id, the output number and the length, in that order, under
// SetTrellForceOutputLength.
void TrellForceChangeLEDOutputLengthCommand::post(unsigned int length) {
    EnginePost::post(new GenericTripletEvent<unsigned int, unsigned int, unsigned int>(SetTrellForceOutputLength,
                                                                                      nodeId, outputNumber, length));
}
