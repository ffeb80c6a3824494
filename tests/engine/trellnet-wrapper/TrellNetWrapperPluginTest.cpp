// The real Trell-Net plug-in loaded through the host's registry and driven by
// the host's wrapper, inside a private network namespace with simulated nodes.
// Also the plug-in's entry as the host calls it: the table is answered only to
// a host of a recent enough version.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "NetworkLab.h"
#include "SimulatedLedNode.h"
#include "TempHome.h"
#include "com.h"
#include "services.h"
#include "core/CEffectRegistry.h"
#include "core/ServiceManager.h"
#include "model/Application.h"
#include "model/Device.h"
#include "model/TrellForceNode.h"
#include "services/TrellNetServiceImpl.h"

namespace {

// A private folder holding only a copy of the plug-in (so that every test gets a
// fresh instance of its globals and nothing else is loaded).
class PluginCopy {
public:
    // Copies the built plug-in byte for byte into a new folder with a unique name, so each test
    // opens it by a path no earlier test used.
    PluginCopy() {
        char pattern[] = "/tmp/lvtn-plugin-XXXXXX";
        if (mkdtemp(pattern)) folder = pattern;
        std::ifstream in(std::string(LUMIVANE_TEST_PLUGIN_DIR) + "Trell-Net.so", std::ios::binary);
        std::ofstream out(file(), std::ios::binary);
        out << in.rdbuf();
    }
    // The file goes first because rmdir removes only an empty folder.
    ~PluginCopy() {
        unlink(file().c_str());
        rmdir(folder.c_str());
    }
    std::string file() const { return folder + "/Trell-Net.so"; }
    std::string folderWithSlash() const { return folder + "/"; }

private:
    std::string folder;
};

// Presets result to 0x5A5A and instance to a non-null value, so that a test can tell whether the
// plug-in wrote them. An old host is expected to get a null instance, and a recent one a result of
// 0. The return value is always 0; the outcome comes back through result and instance.
int32_t entryCall(PluginMainFunc entry, int command, ZandrelData* host, intptr_t& result, void** instance) {
    EffectCommunicator com{};
    com.command = command;
    com.hostData = host;
    com.result = 0x5A5A;
    com.instance = reinterpret_cast<void*>(0x1);
    entry(&com);
    result = (intptr_t)com.result;
    if (instance) *instance = com.instance;
    return 0;
}

}  // namespace

TEST(TrellNetPluginEntry, AnOldHostGetsNoTableAndARecentOneAFullTable) {
    struct Case {
        int32_t hostVersion;
        bool bound;
    };
    // The two versions sit on either side of the boundary: 0x0001FFFF is the highest refused and
    // 0x00020000 the lowest accepted.
    const Case cases[] = {{0x0001FFFF, false}, {0x00020000, true}};
    for (const Case& c : cases) {
        PluginCopy copy;
        // RTLD_LOCAL keeps this copy's symbols out of the global scope, so the next case's copy
        // cannot bind to them.
        void* library = dlopen(copy.file().c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(nullptr, library) << dlerror();
        auto entry = reinterpret_cast<PluginMainFunc>(dlsym(library, "plugin_main"));
        ASSERT_NE(nullptr, entry);
        ZandrelData host{};
        host.version = c.hostVersion;
        intptr_t result = 0;
        void* instance = nullptr;
        // The service must be initialised before its table pointer and its name code are asked
        // for; each comes from a separate command.
        entryCall(entry, ComInitService, &host, result, &instance);
        SCOPED_TRACE("host version " + std::to_string(c.hostVersion));
        intptr_t table = 0, code = 0;
        entryCall(entry, ComReadServicePtr, &host, table, nullptr);
        entryCall(entry, ComReadServiceName, &host, code, nullptr);
        if (!c.bound) {
            EXPECT_EQ(nullptr, instance);
            EXPECT_EQ(0, table) << "no table for an old host";
            EXPECT_EQ(0, code);
        } else {
            EXPECT_EQ(0, result);
            ASSERT_NE(0, table);
            EXPECT_EQ(kServiceTrellNet, (int32_t)code);
            auto* t = reinterpret_cast<TrellNetService*>(table);
            EXPECT_EQ(kTrellNetServiceVersion, t->version);
            // Reads 32 consecutive pointer-sized slots starting at Start, so every function from
            // Start onward must be filled in.
            void* const* functions = reinterpret_cast<void* const*>(&t->Start);
            for (int k = 0; k < 32; ++k) EXPECT_NE(nullptr, functions[k]) << "function " << k;
            // Without a server (Start was not called) every entry answers its fixed value.
            TrellNetInfo info{};
            // A value the plug-in would not write, so that any change to the record shows.
            info.sizeX = 77;
            EXPECT_EQ(0, t->GetNumOutputs());
            EXPECT_EQ(-1, t->ReadTrellNetInfo(0, &info));
            EXPECT_EQ(-1, t->ReadTrellNetInfo(-1, &info));
            EXPECT_EQ(77, info.sizeX) << "the record is left untouched";
            EXPECT_EQ(256, t->GetOutputWidth());
            EXPECT_EQ(192, t->GetOutputHeight());
            EXPECT_EQ(nullptr, t->GetIPAddress(0));
            EXPECT_EQ(-1, t->LoadMapping("/nowhere/Mapping.trn"));
            EXPECT_EQ(-1, t->SplitDevice(0, 3));
            EXPECT_EQ(0, t->TrellNetServerState());
            EXPECT_EQ(0, t->GetNumInterfaces());
            TrellNetNames names;
            EXPECT_EQ(-1, t->GetDeviceNames(0, &names));
            // Called only to show that a null bitmap with no server running returns without
            // effect.
            t->SendBitMapToPanels(nullptr);
        }
        dlclose(library);
    }
}

namespace {

class TrellNetWrapperOverPlugin : public ::testing::Test {
protected:
    // Skips when the machine cannot give private namespaces; the lab itself must be created for
    // the test to go on.
    void SetUp() override {
        std::string why;
        if (!NetworkLab::available(&why)) GTEST_SKIP() << "Skipped: " << why;
        ASSERT_TRUE(lab.create(2, &why)) << why;
    }

    // Each node is started inside the lab's node side (the guard's false), and the guard leaves
    // that side when the function returns. The config is taken by value, so setting its address
    // does not touch the caller's copy. The nodes are owned through unique_ptr, so the returned
    // reference stays valid as the vector grows.
    SimulatedLedNode& addNode(SimulatedLedNode::Config config, int address) {
        NamespaceGuard in(lab, false);
        EXPECT_TRUE(in.ok());
        config.address = lab.nodeAddress(address);
        nodes.push_back(std::make_unique<SimulatedLedNode>(config));
        std::string why;
        EXPECT_TRUE(nodes.back()->start(&why)) << why;
        return *nodes.back();
    }

    // pollAll takes raw pointers; ownership stays with nodes.
    std::vector<SimulatedLedNode*> all() {
        std::vector<SimulatedLedNode*> list;
        for (auto& n : nodes) list.push_back(n.get());
        return list;
    }

    // Members are destroyed in reverse order: the nodes stop first, then the plug-in copy is
    // deleted, then the lab and the home folder go.
    TempHome home;
    NetworkLab lab;
    PluginCopy plugin;
    std::vector<std::unique_ptr<SimulatedLedNode>> nodes;
};

}  // namespace

TEST_F(TrellNetWrapperOverPlugin, DevicesAndNodesComeFromTheRunningPlugin) {
    SimulatedLedNode::Config plain;
    plain.deviceId = 8101;
    plain.name = "Bar";
    plain.width = 16;
    plain.height = 2;
    addNode(plain, 0);
    SimulatedLedNode::Config force;
    force.deviceId = 8102;
    force.manufacturerId = 3;
    force.name = "Force";
    // The test later expects 3 outputs from this node.
    force.records = SimulatedLedNode::outputsRecord(3, 1, 0, 24, 1);
    // Two format names are announced; the plug-in is expected to report the second one as "DMX
    // output".
    const std::vector<uint8_t> formats = SimulatedLedNode::formatsRecord(2, {"2812", "DMX "});
    force.records.insert(force.records.end(), formats.begin(), formats.end());
    addNode(force, 1);

    // Everything the plug-in does on the network happens in the server namespace.
    NamespaceGuard in(lab, true);
    ASSERT_TRUE(in.ok());
    auto application = std::make_shared<Application>();
    ServiceManager& manager = T_StaticSingleton<ServiceManager>::Instance();
    // The model must be installed before the wrapper compares devices against it; it is cleared
    // again at the end of the test.
    manager.initServices(application);
    // The registry scans only the private folder, and the trailing slash is needed because the
    // folder path is joined directly to file names.
    std::unique_ptr<CEffectRegistry> registry(Init_EffectsRegistry(plugin.folderWithSlash().c_str()));
    ASSERT_NE(nullptr, registry);
    registry->startServices();
    auto* table = static_cast<TrellNetService*>(registry->getService(kServiceTrellNet));
    ASSERT_NE(nullptr, table);
    TrellNetServiceImpl wrapper(table);

    TrellNetServiceWrapper::DeviceList update, add, remove;
    TrellNetServiceWrapper::TrellForceNodeList nodeList;
    auto status = wrapper.getTrellNetDevices(update, add, remove, nodeList);
    // Before start the wrapper reports red.
    EXPECT_EQ(NetworkColorRed, status.first) << "nothing reported before the start";

    wrapper.start();
    // 64 pixels by 16 rows at 4 bytes each (32 bits per pixel), giving rowBytes of 64 * 4 = 256.
    std::vector<uint8_t> pixels(64 * 16 * 4, 0x20);
    CBitMap frame{};
    frame.data = pixels.data();
    frame.bitsPerPixel = 32;
    frame.bounds = {0, 0, 16, 64};
    frame.rowBytes = 64 * 4;
    // Discovery runs every 3 seconds: two cycles are given (bounded by count).
    for (int round = 0; round < 400; ++round) {
        wrapper.sendBitmap(&frame);
        SimulatedLedNode::pollAll(all(), 20);
        if (wrapper.readDevicesInfo().size() >= 4 && nodes[0]->pixelMessageCount() > 0 &&
            nodes[1]->pixelMessageCount() > 0)
            break;
    }
    EXPECT_EQ(64, wrapper.getMappingWidth());
    EXPECT_EQ(16, wrapper.getMappingHeight());

    update.clear(), add.clear(), remove.clear(), nodeList.clear();
    status = wrapper.getTrellNetDevices(update, add, remove, nodeList);
    // 1 + 3 = 4, and all of them are new because the model is still empty.
    ASSERT_EQ(4u, add.size()) << "one plain output and three of the multi-output node";
    EXPECT_EQ(NetworkColorGreen, status.first);
    // The second part of the status is the server state, 1 while the server runs.
    EXPECT_EQ(1, status.second);
    EXPECT_TRUE(update.empty());
    EXPECT_TRUE(remove.empty());
    // Nodes are numbered in the order their replies arrived.
    std::sort(add.begin(), add.end(), [](const std::unique_ptr<Device>& a, const std::unique_ptr<Device>& b) {
        return a->getOutputId() < b->getOutputId();
    });
    const Device& bar = *add[0];
    EXPECT_EQ("Bar", bar.getDeviceName());
    EXPECT_EQ("Zandrel", bar.getManufacturerName());
    EXPECT_EQ(lab.nodeAddress(0), bar.getDeviceIP());
    EXPECT_EQ(16, bar.getDeviceWidth());
    EXPECT_EQ(2, bar.getDeviceHeight());
    // Colour 2 is what the wrapper gives an output that is alive but has no mapped size.
    EXPECT_EQ(DeviceColor(2), bar.getColor()) << "detected, not mapped";
    EXPECT_EQ(0u, bar.getTrellForceNodeID());
    const Device& forceOutput = *add[3];
    // The highest output id after sorting is one of the Force node's three outputs.
    EXPECT_EQ(810202, forceOutput.getOutputId());
    EXPECT_EQ(0u, forceOutput.getDeviceName().find("Force ")) << forceOutput.getDeviceName();
    EXPECT_NE(std::string::npos, forceOutput.getDeviceName().find("-3-1")) << forceOutput.getDeviceName();
    EXPECT_EQ("ADJ", forceOutput.getManufacturerName());
    EXPECT_EQ(8102u, forceOutput.getTrellForceNodeID());
    EXPECT_EQ(32, forceOutput.getDeviceWidth());

    ASSERT_EQ(1u, nodeList.size());
    const TrellForceNode& node = *nodeList[0];
    EXPECT_EQ(8102u, node.getID());
    EXPECT_EQ(3u, node.getNumberOfOutputs());
    EXPECT_EQ(2u, node.getGroupSize());
    ASSERT_EQ(2u, node.getGroups().size());
    EXPECT_EQ(1u, node.getGroups()[1].getOutputStates().size());
    ASSERT_EQ(2u, node.getFormats().size());
    EXPECT_EQ("DMX output", node.getFormats()[1].getDescription());
    EXPECT_NE(std::string::npos, node.getDeviceName().find("(1.0.24)")) << node.getDeviceName();

    // A reported output in the model with other values is updated; a model
    // device no longer reported is deleted.
    Device* changed = add[0]->clone();
    changed->setDeviceName("renamed");
    application->addMappedDevice(changed);
    Device* gone = add[1]->clone();
    gone->setUniqueId(add[1]->getUniqueId() + 100000);
    application->addMappedDevice(gone);
    update.clear(), add.clear(), remove.clear(), nodeList.clear();
    wrapper.getTrellNetDevices(update, add, remove, nodeList);
    ASSERT_EQ(1u, update.size());
    EXPECT_EQ("Bar", update[0]->getDeviceName());
    EXPECT_EQ(3u, add.size());
    ASSERT_EQ(1u, remove.size());

    // The node's LED count goes back to the plug-in through the node model.
    TrellForceNode edited;
    // The node is read by its id, edited through the model and written back; reading interface 0,
    // output 0 straight from the plug-in shows the new width arrived.
    ASSERT_TRUE(wrapper.getTrellForceNode(8102, edited));
    edited.setOutputWidth(0, 48);
    wrapper.updateTrellForceNode(edited);
    TrellNetInterfaceOutputState state{};
    ASSERT_TRUE(wrapper.getInterfaceOutputIndexState(0, 0, &state));
    EXPECT_EQ(48u, state.width);

    wrapper.stop();
    // After stop the table answers as it did before start.
    EXPECT_EQ(0, table->GetNumOutputs()) << "no server after the stop";
    // The plug-in's log sits beside the host's own log.
    const char* stateHome = getenv("XDG_STATE_HOME");
    ASSERT_NE(nullptr, stateHome);
    std::ifstream logFile(std::string(stateHome) + "/Zandrel/Lumivane/TrellNet.txt");
    std::string text((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, text.find("Trell-Net start...")) << text;
    EXPECT_NE(std::string::npos, text.find("Trell-Net stop...")) << text;
    // Clears the manager's model so that the next test does not compare against this application.
    manager.initServices(nullptr);
}
