#pragma once

#include <memory>

#include <QDialog>

#include "model/SizeF.h"

struct ResizeCanvasForm;

// Edits the canvas width and height. It checks nothing: the mapping
// controller refuses sizes outside its limits.
class ResizeMappingCanvasDialog : public QDialog {
    Q_OBJECT
public:
    ResizeMappingCanvasDialog();
    ~ResizeMappingCanvasDialog() override;

    // Each value shown truncated to a whole number.
    void setCanvasSize(double width, double height);
    // Each text read as a leading decimal number, 0 when there is none.
    SizeF getCanvasSize() const;

private:
    std::unique_ptr<ResizeCanvasForm> form;
};
