#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "TrellNetServices.h"
#include "bitmap.h"

class Device;
class TrellForceNode;

// The status colour of the LED network.
enum NetworkColor : int {
    NetworkColorGreen = 0,
    NetworkColorRed = 1,
    NetworkColorYellow = 2,
};

// The engine's interface to the Trell-Net LED network service ('TRLN'). The
// implementation over the plug-in's table serialises every call with one lock,
// so output controllers on different engine threads may call it at once.
// Operations beyond the frame, mapping and size calls have neutral defaults
// (the answers of a service without a running server), so that a stand-in
// needs to give only what it uses.
class TrellNetServiceWrapper {
public:
    typedef std::vector<std::unique_ptr<Device>> DeviceList;
    typedef std::vector<std::unique_ptr<TrellForceNode>> TrellForceNodeList;

    virtual ~TrellNetServiceWrapper() = default;

    virtual void clearDevices() {}
    virtual int getMappingWidth() = 0;
    virtual int getMappingHeight() = 0;
    virtual void start() {}
    // Stops the network server.
    virtual void stop() = 0;
    // Runs one cycle of the LED network with this canvas-size picture; the
    // bitmap stays the caller's.
    virtual void sendBitmap(CBitMap* bitmap) = 0;
    virtual int updateTrellNetInfo(int, TrellNetInfo*) { return -1; }
    // folder ends with the separator; the file is folder + "Mapping.trn". The
    // plug-in's result, -1 when its server is not running.
    virtual int loadTrellNetMapping(const std::string& folder) = 0;
    // Saves to the path of the last load; the plug-in's result.
    virtual int saveTrellNetMapping() = 0;
    virtual int readTrellNetInfo(int, TrellNetInfo*) { return -1; }
    virtual void addSelectDeviceOutput(int) {}
    virtual void unselectDevicesOutputs() {}
    virtual void setSelectionMode(int) {}
    virtual bool updateSelectionBlinkCounters() { return false; }
    virtual int setNumOfOutputs(int, int) { return 0; }
    virtual int getNumOfOutputs(int) { return 0; }
    // The reported outputs as new devices (the caller owns them).
    virtual DeviceList readDevicesInfo() { return DeviceList(); }
    // Puts the device back off the canvas.
    virtual void setRemovedDevice(Device*) {}
    virtual TrellNetInfo createTrellNetInfo(Device*) { return TrellNetInfo(); }
    virtual void updateTrellNetInfo(Device*) {}
    // Fills the lists of devices to update, add and delete against the model and
    // the TrellForce nodes; answers the status colour and the server state.
    virtual std::pair<NetworkColor, int> getTrellNetDevices(DeviceList&, DeviceList&, DeviceList&,
                                                            TrellForceNodeList&) {
        return {NetworkColorRed, 0};
    }
    virtual int getNumberOfInterfaces() { return 0; }
    virtual bool getInterfaceNames(int, TrellNetNames&) { return false; }
    virtual void getTrellForceNodes(TrellForceNodeList&) {}
    virtual bool getInterfaceOutputDescription(int, TrellNetInterfaceDecription*) { return false; }
    virtual bool getInterfaceFormatMainDescription(int, TrellNetInterfaceFormat*) { return false; }
    virtual bool getInterfaceFormatIndexDescription(int, int, TrellNetInterfaceFormatDesciption*) { return false; }
    virtual bool getTrellForceNode(unsigned, TrellForceNode&) { return false; }
    virtual bool setInterfaceOutputIndexState(int, int, TrellNetInterfaceOutputState*) { return false; }
    virtual bool getInterfaceOutputIndexState(int, int, TrellNetInterfaceOutputState*) { return false; }
    virtual void updateTrellForceNode(const TrellForceNode&) {}
    virtual int splitDevice(int, int) { return -1; }
};
