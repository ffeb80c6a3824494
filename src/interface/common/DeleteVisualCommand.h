#pragma once

#include <memory>
#include <vector>

#include <QUndoCommand>

class VisualPositionElement;

// Cues deleted from the programming sequence. Holds copies of them; the
// cues themselves stay the model's.
class DeleteVisualCommand : public QUndoCommand {
public:
    explicit DeleteVisualCommand(const std::vector<VisualPositionElement*>& cues);
    ~DeleteVisualCommand() override;
    void undo() override;
    void redo() override;

private:
    std::vector<const VisualPositionElement*> held() const;

    std::vector<std::unique_ptr<VisualPositionElement>> cues;
};
