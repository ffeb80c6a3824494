/*
 * Undo entry that records a group's format id before and after a change, so that undo and redo can
 * each set one of them.
 */
#pragma once

#include <QUndoCommand>

// The LED protocol of a group of a TrellForce node's outputs.
class TrellForceChangeLEDGroupProtocolCommand : public QUndoCommand {
public:
    TrellForceChangeLEDGroupProtocolCommand(unsigned int nodeId, unsigned int groupIndex, unsigned int oldFormatId,
                                            unsigned int newFormatId);
    ~TrellForceChangeLEDGroupProtocolCommand() override = default;
    void undo() override;
    void redo() override;

private:
    // All four values are fixed at construction; undo and redo read them without changing them.
    const unsigned int nodeId;
    const unsigned int groupIndex;
    const unsigned int oldFormatId;
    const unsigned int newFormatId;
};
