#pragma once

#include <QUndoCommand>

// An Art-Net device's subnet, universe or channel edited. A value the command
// does not change is -1 on both sides.
class UpdateDeviceArtNetCommand : public QUndoCommand {
public:
    explicit UpdateDeviceArtNetCommand(long long deviceId);
    ~UpdateDeviceArtNetCommand() override = default;
    void undo() override;
    void redo() override;

    void setUniverse(int oldValue, int newValue);
    void setSubnet(int oldValue, int newValue);
    void setChannel(int oldValue, int newValue);

private:
    void apply(int subnet, int universe, int channel);

    int newUniverse = -1;
    int newSubnet = -1;
    int newChannel = -1;
    int oldUniverse = -1;
    int oldSubnet = -1;
    int oldChannel = -1;
    const long long deviceId;
};
