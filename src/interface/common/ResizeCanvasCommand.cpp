/*
 * Undo command that posts a ResizeCanvas event carrying the new canvas size on redo and the old
 * one on undo.
 */
#include "common/ResizeCanvasCommand.h"

#include "common/EnginePost.h"
#include "model/SizeF.h"

ResizeCanvasCommand::ResizeCanvasCommand(double oldWidth, double oldHeight, double newWidth, double newHeight)
    : oldWidth(oldWidth), oldHeight(oldHeight), newWidth(newWidth), newHeight(newHeight) {}

void ResizeCanvasCommand::undo() {
    EnginePost::log("ResizeCanvasCommand undo");
    // Id 0 is passed because the event targets the canvas itself.
    EnginePost::post(new GenericIdEvent<SizeF>(ResizeCanvas, 0, SizeF(oldWidth, oldHeight)));
}

void ResizeCanvasCommand::redo() {
    EnginePost::log("ResizeCanvasCommand redo");
    EnginePost::post(new GenericIdEvent<SizeF>(ResizeCanvas, 0, SizeF(newWidth, newHeight)));
}
