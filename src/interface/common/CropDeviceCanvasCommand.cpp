/*
 * Undoable crop of the device canvas. The constructor copies the devices into a vector, so every
 * redo and undo moves each device from its centre at construction, not from where it stands now.
 * Redo posts those centres less the translation and then the new canvas size; undo posts the
 * centres unshifted and then the old size.
 */
#include "common/CropDeviceCanvasCommand.h"

#include "common/EnginePost.h"
#include "model/MoveMappingItemData.h"
#include "model/SizeF.h"

CropDeviceCanvasCommand::CropDeviceCanvasCommand(const std::list<Device>& devices, double translateX,
                                                 double translateY, double oldWidth, double oldHeight, double newWidth,
                                                 double newHeight)
    : devices(devices.begin(), devices.end()),
      translateX(translateX),
      translateY(translateY),
      oldWidth(oldWidth),
      oldHeight(oldHeight),
      newWidth(newWidth),
      newHeight(newHeight) {}

void CropDeviceCanvasCommand::undo() {
    EnginePost::log("CropDeviceCanvasCommand undo");
    // A zero shift returns each device to its copied centre. For example, a device stored at (50,
    // 40) that a redo with translation (10, 5) placed at (40, 35) comes back to (50, 40).
    moveDevices(CoordinateF(0, 0));
    EnginePost::post(new GenericIdEvent<SizeF>(ResizeCanvas, 0, SizeF(oldWidth, oldHeight)));
}

void CropDeviceCanvasCommand::redo() {
    EnginePost::log("CropDeviceCanvasCommand redo");
    moveDevices(CoordinateF(translateX, translateY));
    EnginePost::post(new GenericIdEvent<SizeF>(ResizeCanvas, 0, SizeF(newWidth, newHeight)));
}

void CropDeviceCanvasCommand::moveDevices(const CoordinateF& shift) {
    std::vector<MoveMappingItemData> items;
    for (const Device& device : devices)
        items.emplace_back(device.getUniqueId(), device.getCenter().x - shift.x, device.getCenter().y - shift.y, true,
                           true);
    EnginePost::post(new GenericListEvent<MoveMappingItemData>(MoveDevices, items));
}
