/*
 * Records the old and new subnet, universe and channel of one device. Undo posts the old values
 * and redo the new ones, each value as its own engine event.
 */
#include "mapping/UpdateDeviceArtNetCommand.h"

#include "common/EnginePost.h"

UpdateDeviceArtNetCommand::UpdateDeviceArtNetCommand(long long deviceId) : deviceId(deviceId) {}

void UpdateDeviceArtNetCommand::setUniverse(int oldValue, int newValue) {
    oldUniverse = oldValue;
    newUniverse = newValue;
}

void UpdateDeviceArtNetCommand::setSubnet(int oldValue, int newValue) {
    oldSubnet = oldValue;
    newSubnet = newValue;
}

void UpdateDeviceArtNetCommand::setChannel(int oldValue, int newValue) {
    oldChannel = oldValue;
    newChannel = newValue;
}

void UpdateDeviceArtNetCommand::undo() {
    EnginePost::log("UpdateDeviceArtNetCommand undo");
    apply(oldSubnet, oldUniverse, oldChannel);
}

void UpdateDeviceArtNetCommand::redo() {
    EnginePost::log("UpdateDeviceArtNetCommand redo");
    apply(newSubnet, newUniverse, newChannel);
}

void UpdateDeviceArtNetCommand::apply(int subnet, int universe, int channel) {
    const struct {
        Signal signal;
        int value;
    } parts[] = {{SetDeviceSubnet, subnet}, {SetDeviceUniverse, universe}, {SetDeviceChannel, channel}};
    for (const auto& part : parts)
        if (part.value != -1) EnginePost::post(new GenericIdEvent<double>(part.signal, deviceId, part.value));
}
