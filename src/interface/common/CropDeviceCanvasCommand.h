#pragma once

#include <list>
#include <vector>

#include <QUndoCommand>

#include "model/CoordinateF.h"
#include "model/Device.h"

// The canvas cropped to a rectangle: the devices shift by the rectangle's
// corner and the canvas takes its size.
class CropDeviceCanvasCommand : public QUndoCommand {
public:
    CropDeviceCanvasCommand(const std::list<Device>& devices, double translateX, double translateY, double oldWidth,
                            double oldHeight, double newWidth, double newHeight);
    ~CropDeviceCanvasCommand() override = default;
    void undo() override;
    void redo() override;

private:
    // The devices' stored centres minus shift, each reported as changed.
    void moveDevices(const CoordinateF& shift);

    std::vector<Device> devices;
    const double translateX;
    const double translateY;
    const double oldWidth;
    const double oldHeight;
    const double newWidth;
    const double newHeight;
};
