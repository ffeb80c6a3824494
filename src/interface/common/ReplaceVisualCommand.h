#pragma once

#include <memory>

#include <QUndoCommand>

class VisualPositionElement;

// A cue replaced by a visual dropped onto it. Holds copies of both; the
// sequence gets a fresh copy on every redo and undo.
class ReplaceVisualCommand : public QUndoCommand {
public:
    ReplaceVisualCommand(const VisualPositionElement* oldCue, const VisualPositionElement* newCue);
    ~ReplaceVisualCommand() override;
    void undo() override;
    void redo() override;

private:
    std::unique_ptr<VisualPositionElement> oldCue;
    std::unique_ptr<VisualPositionElement> newCue;
};
