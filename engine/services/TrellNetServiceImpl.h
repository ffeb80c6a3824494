/*
 * Declares the plug-in-backed TrellNetServiceWrapper. It holds the plug-in's function table, a
 * lock taken around calls into it, and the path of the last mapping load. Besides the overrides,
 * it offers helpers that tie devices to TrellForce nodes, write node states back and find a
 * device's plug-in index.
 */
#pragma once

#include <string>

#include "TrellNetServices.h"
#include "core/Lock.h"
#include "services/TrellNetServiceWrapper.h"

class TrellForceNodeGroup;
class TrellForceNodeOutputState;

// TrellNetServiceWrapper over the Trell-Net plug-in's 'TRLN' table. The plug-in
// is not thread-safe: every call into it passes the one recursive lock. It also
// turns the plug-in's flat records into the model's devices and TrellForce nodes.
class TrellNetServiceImpl : public TrellNetServiceWrapper {
public:
    // The table stays the caller's and may be null; each call then gives its fallback answer.
    explicit TrellNetServiceImpl(TrellNetService* table);
    ~TrellNetServiceImpl() override = default;

    void clearDevices() override;
    int getMappingWidth() override;
    int getMappingHeight() override;
    void start() override;
    void stop() override;
    void sendBitmap(CBitMap* bitmap) override;
    int updateTrellNetInfo(int index, TrellNetInfo* info) override;
    int loadTrellNetMapping(const std::string& folder) override;
    int saveTrellNetMapping() override;
    int readTrellNetInfo(int index, TrellNetInfo* info) override;
    void addSelectDeviceOutput(int index) override;
    void unselectDevicesOutputs() override;
    void setSelectionMode(int mode) override;
    bool updateSelectionBlinkCounters() override;
    int setNumOfOutputs(int index, int count) override;
    int getNumOfOutputs(int index) override;
    DeviceList readDevicesInfo() override;
    void setRemovedDevice(Device* device) override;
    TrellNetInfo createTrellNetInfo(Device* device) override;
    void updateTrellNetInfo(Device* device) override;
    std::pair<NetworkColor, int> getTrellNetDevices(DeviceList& update, DeviceList& add, DeviceList& remove,
                                                    TrellForceNodeList& nodes) override;
    int getNumberOfInterfaces() override;
    bool getInterfaceNames(int iface, TrellNetNames& names) override;
    void getTrellForceNodes(TrellForceNodeList& nodes) override;
    bool getInterfaceOutputDescription(int iface, TrellNetInterfaceDecription* description) override;
    bool getInterfaceFormatMainDescription(int iface, TrellNetInterfaceFormat* format) override;
    bool getInterfaceFormatIndexDescription(int iface, int index, TrellNetInterfaceFormatDesciption* format) override;
    bool getTrellForceNode(unsigned id, TrellForceNode& node) override;
    bool setInterfaceOutputIndexState(int iface, int output, TrellNetInterfaceOutputState* state) override;
    bool getInterfaceOutputIndexState(int iface, int output, TrellNetInterfaceOutputState* state) override;
    void updateTrellForceNode(const TrellForceNode& node) override;
    int splitDevice(int index, int position) override;

    // Sets the device's TrellForce node id from the first node whose id equals its device id.
    void setBelongsToTrellForceNode(Device& device, const TrellForceNodeList& nodes);
    // Position of the node with this id in a fresh read of the nodes, or -1.
    int getTrellForceNodeNumber(unsigned id);
    // Writes each output state of the group to the interface at that number.
    void updateTrellForceNodeGroup(unsigned iface, const TrellForceNodeGroup& group);
    void updateTrellForceNodeOutput(unsigned iface, const TrellForceNodeOutputState& state);
    // The plug-in's server state, or 0 when the entry is missing.
    int getServerState();
    // Plug-in index of the device with this unique id, or -1.
    int getTrellNetDeviceNumber(unsigned uniqueId);

    // Empty until loadTrellNetMapping runs; after that, the folder plus Mapping.trn.
    const std::string& getMappingFilePath() const { return mappingFilePath; }

private:
    TrellNetService* table;
    // Taken by each call into table. Members call one another while holding it, so one thread
    // takes it more than once.
    Lock lock;
    std::string mappingFilePath;
};
