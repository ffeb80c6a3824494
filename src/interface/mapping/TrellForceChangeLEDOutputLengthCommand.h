#pragma once

#include <QUndoCommand>

// The LED count of one output of a TrellForce node. The Trell-Net controller
// saves its mapping file itself, so the command neither logs nor saves.
class TrellForceChangeLEDOutputLengthCommand : public QUndoCommand {
public:
    TrellForceChangeLEDOutputLengthCommand(unsigned int nodeId, unsigned int outputNumber, unsigned int oldLength,
                                           unsigned int newLength);
    ~TrellForceChangeLEDOutputLengthCommand() override = default;
    void undo() override;
    void redo() override;

private:
    void post(unsigned int length);

    const unsigned int nodeId;
    const unsigned int outputNumber;
    const unsigned int oldLength;
    const unsigned int newLength;
};
