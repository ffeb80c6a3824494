#pragma once

#include <vector>

#include <QUndoCommand>

#include "model/Device.h"
#include "model/Zone.h"

// Devices taken off the mapping canvas and zones deleted. It keeps its own
// copies, from which an undo restores them.
class DeleteItemCommand : public QUndoCommand {
public:
    DeleteItemCommand(const std::vector<Device>& devices, const std::vector<Zone>& zones);
    explicit DeleteItemCommand(const std::vector<Zone>& zones);
    ~DeleteItemCommand() override = default;
    void undo() override;
    void redo() override;

private:
    std::vector<long long> deviceIds;
    std::vector<long long> zoneIds;
    std::vector<Device> devices;
    std::vector<Zone> zones;
};
