/*
 * Keeps a cue id with its colour before and after a change; undo and redo each post SetCueColor
 * with one of them.
 */
#pragma once

#include <QUndoCommand>

// A cue's colour on the sequence grid.
class ChangeVisualColorCommand : public QUndoCommand {
public:
    ChangeVisualColorCommand(long long cueId, int oldColor, int newColor);
    ~ChangeVisualColorCommand() override = default;
    void undo() override;
    void redo() override;

private:
    const long long cueId;
    const int oldColor;
    const int newColor;
};
