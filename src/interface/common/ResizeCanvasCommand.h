/*
 * Undo command that holds the canvas size before and after a resize, as doubles that cannot change
 * once constructed.
 */
#pragma once

#include <QUndoCommand>

// The mapping canvas given a new size.
class ResizeCanvasCommand : public QUndoCommand {
public:
    ResizeCanvasCommand(double oldWidth, double oldHeight, double newWidth, double newHeight);
    ~ResizeCanvasCommand() override = default;
    void undo() override;
    void redo() override;

private:
    const double oldWidth;
    const double oldHeight;
    const double newWidth;
    const double newHeight;
};
