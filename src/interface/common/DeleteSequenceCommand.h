#pragma once

#include <memory>

#include <QUndoCommand>

class Sequence;

// The programming sequence deleted. Its redo keeps a copy of the sequence of
// that moment; its undo puts a copy of that back and selects it.
class DeleteSequenceCommand : public QUndoCommand {
public:
    DeleteSequenceCommand();
    ~DeleteSequenceCommand() override;
    void undo() override;
    void redo() override;

private:
    std::unique_ptr<Sequence> deleted;
};
