// TrellNetServiceImpl over a stand-in 'TRLN' table: devices with stable unique
// ids, the add, update and delete lists with the status colour, and the
// TrellForce nodes built from the interface records, hostile counts included.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TempHome.h"
#include "core/ServiceManager.h"
#include "model/Application.h"
#include "model/Device.h"
#include "model/TrellForceNode.h"
#include "services/TrellNetServiceImpl.h"

namespace {

// alive is what IsDeviceAlive answers for this output.
struct FakeOutput {
    TrellNetInfo info;
    std::string name;
    bool alive;
};

// answers set to false makes GetInterfaceOutputDescription fail for this node.
struct FakeNode {
    TrellNetInterfaceDecription description;
    TrellNetInterfaceFormat format;
    bool answers = true;
};

// What the stand-in plug-in reports.
struct FakeNetwork {
    std::vector<FakeOutput> outputs;
    std::vector<FakeNode> nodes;
    // serverState is what TrellNetServerState returns; written records every
    // SetInterfaceOutputIndexState call, and loadedPath holds the last path given to LoadMapping.
    int serverState = 1;
    std::vector<std::pair<int, TrellNetInterfaceOutputState>> written;
    std::string loadedPath;
};
// Global because the table's entries are captureless lambdas turned into plain function pointers,
// which cannot carry state; SetUp resets it before each test.
FakeNetwork gNet;

// outputId is device * 100 + output (device 7, output 1 gives 701). The unique id packs the device
// into the low 32 bits, 34 at bit 32, the output at bit 40 and the segment at bit 48. Only a
// mapped output gets a non-zero size, and that is what the wrapper's colour and segment rules
// read.
TrellNetInfo outputInfo(uint32_t device, int output, int segment, bool mapped) {
    TrellNetInfo i;
    memset(&i, 0, sizeof i);
    i.trellNetId = device;
    i.manufacturerId = 34;
    i.outputId = (int64_t)device * 100 + output;
    i.outputNumber = output;
    i.segmentNumber = segment;
    i.uniqueId = device | 34ull << 32 | (uint64_t)output << 40 | (uint64_t)segment << 48;
    i.deviceWidth = 10;
    i.deviceHeight = 1;
    if (mapped) {
        i.sizeX = 2560;
        i.sizeY = 256;
    }
    return i;
}

// The table is zeroed first, so every entry not assigned below stays null.
TrellNetService makeTable() {
    TrellNetService t;
    memset(&t, 0, sizeof t);
    t.version = kTrellNetServiceVersion;
    t.GetNumOutputs = [] { return (int)gNet.outputs.size(); };
    t.ReadTrellNetInfo = [](int i, TrellNetInfo* info) {
        // An index out of range or a null record gives -1 and leaves the record untouched.
        if (i < 0 || i >= (int)gNet.outputs.size() || !info) return -1;
        *info = gNet.outputs[i].info;
        return 0;
    };
    t.GetDeviceNames = [](int i, TrellNetNames* names) {
        memset(names, 0, sizeof *names);
        // Out of range the names stay zeroed, but the call still reports 0.
        if (i < 0 || i >= (int)gNet.outputs.size()) return 0;
        snprintf(names->manufacturer, sizeof names->manufacturer, "Zandrel");
        snprintf(names->name, sizeof names->name, "%s", gNet.outputs[i].name.c_str());
        return 0;
    };
    // Every output reports the same address.
    t.GetIPAddress = [](int) -> const char* { return "10.77.0.10"; };
    // 1 only for an index in range whose output is marked alive.
    t.IsDeviceAlive = [](int i) { return i >= 0 && i < (int)gNet.outputs.size() && gNet.outputs[i].alive ? 1 : 0; };
    // Every device reports one output.
    t.GetNumOfOutputs = [](int) { return 1; };
    t.TrellNetServerState = [] { return gNet.serverState; };
    t.LoadMapping = [](const char* path) {
        gNet.loadedPath = path;
        return 0;
    };
    t.GetNumInterfaces = [] { return (int)gNet.nodes.size(); };
    t.GetInterfaceNames = [](int i, TrellNetNames* names) {
        memset(names, 0, sizeof *names);
        snprintf(names->name, sizeof names->name, "node %d", i);
        return 0;
    };
    t.GetInterfaceOutputDescription = [](int i, TrellNetInterfaceDecription* d) {
        if (i < 0 || i >= (int)gNet.nodes.size() || !gNet.nodes[i].answers) return -1;
        *d = gNet.nodes[i].description;
        return 0;
    };
    t.GetInterfaceFormatMainDescription = [](int i, TrellNetInterfaceFormat* f) {
        if (i < 0 || i >= (int)gNet.nodes.size()) return -1;
        *f = gNet.nodes[i].format;
        return 0;
    };
    // Each format index gets its own id, one above the last.
    t.GetInterfaceFormatIndexDescription = [](int, int index, TrellNetInterfaceFormatDesciption* f) {
        f->formatId = 0x32383132 + (uint32_t)index;
        memset(f->description, 'x', sizeof f->description);  // no terminator: read to the field's end only
        return 0;
    };
    // Width 10 + output lets a test tell the outputs apart.
    t.GetInterfaceOutputIndexState = [](int, int output, TrellNetInterfaceOutputState* s) {
        memset(s, 0, sizeof *s);
        s->width = 10 + (uint32_t)output;
        s->height = 1;
        s->formatId = 0x32383132;
        return 0;
    };
    // Records the interface index the wrapper passed and a copy of the record.
    t.SetInterfaceOutputIndexState = [](int iface, int, TrellNetInterfaceOutputState* s) {
        gNet.written.emplace_back(iface, *s);
        return 0;
    };
    return t;
}

class TrellNetWrapper : public ::testing::Test {
protected:
    // The global network is reset, a new model is installed in the manager, and the wrapper is
    // built over this fixture's own table. table is declared before wrapper, so the wrapper is
    // destroyed first and never outlives the table it points to.
    void SetUp() override {
        gNet = FakeNetwork();
        application = std::make_shared<Application>();
        T_StaticSingleton<ServiceManager>::Instance().initServices(application);
        table = makeTable();
        wrapper = std::make_unique<TrellNetServiceImpl>(&table);
    }
    void TearDown() override { T_StaticSingleton<ServiceManager>::Instance().initServices(nullptr); }

    TempHome home;
    std::shared_ptr<Application> application;
    TrellNetService table;
    std::unique_ptr<TrellNetServiceImpl> wrapper;
};

}  // namespace

TEST_F(TrellNetWrapper, DevicesKeepTheirUniqueIdAcrossReads) {
    // The second output gets device 0 and output id 0 below, so only the first becomes a device.
    gNet.outputs = {{outputInfo(5, 0, 0, true), "a", true}, {outputInfo(0, 0, 0, false), "zero", true}};
    gNet.outputs[1].info.outputId = 0;  // no output id and no device id: no device
    TrellNetServiceWrapper::DeviceList first = wrapper->readDevicesInfo();
    ASSERT_EQ(1u, first.size());
    const long long id = first[0]->getUniqueId();
    EXPECT_NE(0, id);
    EXPECT_EQ("a", first[0]->getDeviceName());
    EXPECT_EQ("10.77.0.10", first[0]->getDeviceIP());
    // The Trell-Net index is the output's position in the plug-in's list.
    EXPECT_EQ(0, first[0]->getTrellNetIndex());
    // Alive and with a non-zero size gives colour 0.
    EXPECT_EQ(DeviceColor(0), first[0]->getColor()) << "detected and mapped";
    TrellNetServiceWrapper::DeviceList second = wrapper->readDevicesInfo();
    ASSERT_EQ(1u, second.size());
    EXPECT_EQ(id, second[0]->getUniqueId());
    // The new output is not alive, so it gets colour 1, and its unique id is larger than the one
    // already given out.
    gNet.outputs.push_back({outputInfo(6, 0, 0, false), "b", false});
    TrellNetServiceWrapper::DeviceList third = wrapper->readDevicesInfo();
    ASSERT_EQ(2u, third.size());
    EXPECT_GT(third[1]->getUniqueId(), id) << "a new output takes the next id";
    EXPECT_EQ(DeviceColor(1), third[1]->getColor()) << "not detected";
}

TEST_F(TrellNetWrapper, ADividedOutputNeitherMappedNorDetectedDisappears) {
    // Three segments of device 7, output 1. The middle one has no size and is not alive, so it is
    // dropped, and each of the two left counts two segments.
    gNet.outputs = {{outputInfo(7, 1, 0, true), "s0", true},
                    {outputInfo(7, 1, 1, false), "s1", false},
                    {outputInfo(7, 1, 2, false), "s2", true}};
    TrellNetServiceWrapper::DeviceList devices = wrapper->readDevicesInfo();
    ASSERT_EQ(2u, devices.size());
    EXPECT_EQ("s0", devices[0]->getDeviceName());
    EXPECT_EQ("s2", devices[1]->getDeviceName());
    EXPECT_EQ(2, devices[0]->getNumberOfSegments());
    EXPECT_EQ(2, devices[1]->getNumberOfSegments());
}

TEST_F(TrellNetWrapper, ListsAndColourAgainstTheModel) {
    struct Case {
        const char* what;
        std::vector<FakeOutput> outputs;
        int serverState;
        NetworkColor colour;
    };
    // Red whenever nothing is reported; green only when every output is alive and the server state
    // is 1; yellow otherwise. The second part of the result echoes the server state.
    const Case cases[] = {
        {"nothing reported", {}, 1, NetworkColorRed},
        {"nothing reported, not streaming", {}, 0, NetworkColorRed},
        {"all detected, streaming", {{outputInfo(8, 0, 0, true), "a", true}}, 1, NetworkColorGreen},
        {"all detected, not streaming", {{outputInfo(8, 0, 0, true), "a", true}}, 0, NetworkColorYellow},
        {"one not detected", {{outputInfo(8, 0, 0, true), "a", true}, {outputInfo(9, 0, 0, true), "b", false}}, 1,
         NetworkColorYellow},
    };
    for (const Case& c : cases) {
        gNet.outputs = c.outputs;
        gNet.serverState = c.serverState;
        TrellNetServiceWrapper::DeviceList update, add, remove;
        TrellNetServiceWrapper::TrellForceNodeList nodes;
        const auto result = wrapper->getTrellNetDevices(update, add, remove, nodes);
        EXPECT_EQ(c.colour, result.first) << c.what;
        EXPECT_EQ(c.serverState, result.second) << c.what;
        EXPECT_EQ(c.outputs.size(), add.size()) << c.what << ": nothing is in the model yet";
    }

    // The model holds one reported output with an old name, one Trell-Net device
    // and one Art-Net device that are not reported.
    gNet.outputs = {{outputInfo(8, 0, 0, true), "a", true}};
    gNet.serverState = 1;
    TrellNetServiceWrapper::DeviceList reported = wrapper->readDevicesInfo();
    ASSERT_EQ(1u, reported.size());
    Device* known = reported[0]->clone();
    known->setDeviceName("old name");
    application->addMappedDevice(known);
    Device* gone = new Device(outputInfo(99, 0, 0, true));
    gone->setUniqueId(5000);
    application->addMappedDevice(gone);
    Device* artNet = new Device(outputInfo(98, 0, 0, true));
    artNet->setUniqueId(5001);
    // Type 1 is the Art-Net device from the comment above; it must stay out of remove.
    artNet->setType(DeviceType(1));
    application->addMappedDevice(artNet);
    TrellNetServiceWrapper::DeviceList update, add, remove;
    TrellNetServiceWrapper::TrellForceNodeList nodes;
    wrapper->getTrellNetDevices(update, add, remove, nodes);
    ASSERT_EQ(1u, update.size());
    EXPECT_EQ("a", update[0]->getDeviceName());
    EXPECT_TRUE(add.empty());
    ASSERT_EQ(1u, remove.size()) << "the Art-Net device is never deleted here";
    EXPECT_EQ(5000, remove[0]->getUniqueId());
}

// Polls against a model that took the last answer: nothing when nothing
// changed, only the changed device, and the devices no longer reported, in
// the model's order.
TEST_F(TrellNetWrapper, ARepeatedPollListsOnlyWhatChanged) {
    // 300 outputs of devices 1 to 300, one output each.
    for (uint32_t device = 1; device <= 300; ++device)
        gNet.outputs.push_back({outputInfo(device, 0, 0, true), "n", true});
    auto poll = [&](TrellNetServiceWrapper::DeviceList& update, TrellNetServiceWrapper::DeviceList& add,
                    TrellNetServiceWrapper::DeviceList& remove) {
        TrellNetServiceWrapper::TrellForceNodeList nodes;
        wrapper->getTrellNetDevices(update, add, remove, nodes);
    };
    {
        TrellNetServiceWrapper::DeviceList update, add, remove;
        poll(update, add, remove);
        ASSERT_EQ(300u, add.size());
        // Clones of every added device go into the model, so the next poll finds each of them
        // already known.
        for (const auto& d : add) application->addMappedDevice(d->clone());
    }
    {
        TrellNetServiceWrapper::DeviceList update, add, remove;
        poll(update, add, remove);
        EXPECT_TRUE(update.empty() && add.empty() && remove.empty()) << "nothing changed";
    }
    gNet.outputs[150].name = "renamed";
    // Read before the resize, so the ids of the three last outputs can still be taken from it.
    const TrellNetServiceWrapper::DeviceList before = wrapper->readDevicesInfo();
    std::vector<long long> dropped;
    // The last outputs go: the others keep their Trell-Net index.
    for (int i : {297, 298, 299}) dropped.push_back(before[i]->getUniqueId());
    // Dropping only the last three leaves indexes 0 to 296 where they were, so no other device
    // changes.
    gNet.outputs.resize(297);
    TrellNetServiceWrapper::DeviceList update, add, remove;
    poll(update, add, remove);
    ASSERT_EQ(1u, update.size());
    EXPECT_EQ("renamed", update[0]->getDeviceName());
    EXPECT_TRUE(add.empty());
    std::vector<long long> removed;
    for (const auto& d : remove) removed.push_back(d->getUniqueId());
    std::sort(dropped.begin(), dropped.end());
    // dropped is sorted to match the ascending order expected of the remove list.
    EXPECT_EQ(dropped, removed) << "each device no longer reported, once, in ascending id order";
}

TEST_F(TrellNetWrapper, NodesAreGroupedAndHostileCountsAreBounded) {
    struct Case {
        const char* what;
        uint32_t outputs, groupSize, formats;
        size_t groups, lastGroupStates, formatsAdded;
    };
    // 5 outputs in groups of 2 give 3 groups, the last holding 1. A group size of 0 is treated as
    // 1, giving 3 groups of one. Counts of a million are cut to 32, giving one group of 32 states
    // and 32 formats.
    const Case cases[] = {
        {"5 outputs in groups of 2", 5, 2, 3, 3, 1, 3},
        {"group size 0", 3, 0, 1, 3, 1, 1},
        {"counts beyond 32", 1000000, 1000000, 1000000, 1, 32, 32},
    };
    for (const Case& c : cases) {
        // The third field of the description is the output count, and the format record holds the
        // number of formats, then the group size.
        gNet.nodes = {FakeNode{{77, 3, c.outputs, 1, 0, 1}, {c.formats, c.groupSize}}};
        TrellNetServiceWrapper::TrellForceNodeList nodes;
        wrapper->getTrellForceNodes(nodes);
        ASSERT_EQ(1u, nodes.size()) << c.what;
        const TrellForceNode& n = *nodes[0];
        EXPECT_EQ(c.groups, n.getGroups().size()) << c.what;
        EXPECT_EQ(c.lastGroupStates, n.getGroups().back().getOutputStates().size()) << c.what;
        // The first key of the last group is 0 in every case, because states are keyed by their
        // position in the group.
        EXPECT_EQ(0u, n.getGroups().back().getOutputStates().begin()->first) << c.what << ": keyed by position";
        EXPECT_EQ(c.formatsAdded, n.getFormats().size()) << c.what;
        // The description has no terminator, so it is taken as the whole field: 64 characters.
        EXPECT_EQ(64u, n.getFormats()[0].getDescription().size()) << c.what;
    }
    // Node 70 fails to describe itself, so node 71 is left alone at position 0 in the list.
    gNet.nodes = {FakeNode{{70, 3, 2, 1, 0, 1}, {1, 2}, false}, FakeNode{{71, 3, 2, 1, 0, 1}, {1, 2}}};
    TrellNetServiceWrapper::TrellForceNodeList nodes;
    wrapper->getTrellForceNodes(nodes);
    ASSERT_EQ(1u, nodes.size()) << "an interface that does not describe itself is left out";
    TrellForceNode node;
    ASSERT_TRUE(wrapper->getTrellForceNode(71, node));
    EXPECT_FALSE(wrapper->getTrellForceNode(70, node));
    node.setOutputWidth(1, 44);
    // One record is written for each of node 71's two outputs, both to interface 0, its position
    // in the list rather than its id; the second record carries the new width.
    wrapper->updateTrellForceNode(node);
    ASSERT_EQ(2u, gNet.written.size());
    EXPECT_EQ(0, gNet.written[0].first) << "the node's position in the list";
    EXPECT_EQ(44u, gNet.written[1].second.width);
    EXPECT_EQ(0u, gNet.written[1].second.meanPower);
}

TEST_F(TrellNetWrapper, MappingPathAndNoTable) {
    // The wrapper appends "Mapping.trn" as it is, with no separator added, as the second path
    // shows.
    EXPECT_EQ(0, wrapper->loadTrellNetMapping("/projects/show/"));
    EXPECT_EQ("/projects/show/Mapping.trn", gNet.loadedPath);
    EXPECT_EQ(0, wrapper->loadTrellNetMapping("/projects/show"));
    EXPECT_EQ("/projects/showMapping.trn", gNet.loadedPath);
    // A wrapper with no table returns -1, an empty list or nothing at all instead of making calls.
    TrellNetServiceImpl empty(nullptr);
    EXPECT_EQ(-1, empty.saveTrellNetMapping());
    EXPECT_TRUE(empty.readDevicesInfo().empty());
    empty.sendBitmap(nullptr);
    Device d(outputInfo(3, 0, 0, true));
    // Even with no table, removing a device clears its mapping and sets its width to zero.
    empty.setRemovedDevice(&d);
    EXPECT_FALSE(d.isMapped());
    EXPECT_EQ(0.0, d.getSize().width);
    // The record is built from the device as it now stands: its size is zero while its Trell-Net
    // id of 3 is kept.
    const TrellNetInfo info = wrapper->createTrellNetInfo(&d);
    EXPECT_EQ(0, info.sizeX);
    EXPECT_EQ(3u, info.trellNetId);
}
