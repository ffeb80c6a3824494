// The mapping controller: the device set rebuilt on project load and kept in
// step with the network, the selection, Art-Net devices, TrellForce nodes,
// splitting and joining segments and forgetting all devices.

#include "MappingFixture.h"
#include "controllers/MappingController.h"
#include "controllers/TrellNetController.h"
#include "model/CreateArtNetDeviceEvent.h"
#include "model/IDGenerator.h"
#include "model/TrellForceNodesUpdateEvent.h"
#include "services/DeviceUpdateEvent.h"

namespace {

typedef GenericPairEvent<std::vector<long long>, std::vector<long long>> SelectionEvent;

// Each test gets a MappingController enlisted beside the fixture's world; the pointer is kept so
// tests can read the selection the controller stores.
class MappingControllerTest : public MappingFixture {
protected:
    void SetUp() override {
        MappingFixture::SetUp();
        // The base SetUp runs first so the controller is enlisted into the world the fixture has
        // just built.
        controller = enlist(std::make_shared<MappingController>());
    }

    // The signals posted since the recorder was cleared, without the first
    // (the one the test posted).
    std::vector<int> answers() {
        // Works on a copy, so the recorder's own list is untouched; with a recorded [A, B, C] it
        // returns [B, C].
        std::vector<int> list = recorder->signalList();
        // The guard matters: erasing begin() of an empty vector is undefined, and a post that
        // answers nothing leaves the list empty.
        if (!list.empty()) list.erase(list.begin());
        return list;
    }

    void select(const std::vector<long long>& devices, const std::vector<long long>& zones) {
        // Devices go first and zones second in the pair; when the event is recorded, answers()
        // drops it as the first entry.
        post(new SelectionEvent(SetMappingSelection, devices, zones));
    }

    // A reported output known to the model under a unique id of its own.
    void knowOutput(const TrellNetInfo& info, long long uniqueId) {
        // Maps the network's unique id, cast to long long, to the model's device id, so a refresh
        // matches the reported output to that existing device instead of adding a new one.
        application->getTrellNetIdsForUnique()[(long long)info.uniqueId] = uniqueId;
    }

    std::shared_ptr<MappingController> controller;
};

TEST_F(MappingControllerTest, ARefreshPostsTheUpdateAddAndDeleteListsWithTheirColour) {
    // Outputs 0 of their nodes: whole outputs, reported also when offline.
    const TrellNetInfo known = FakeTrellNet::output(5, 0, 0, 30, 1, true);
    // The third field of Spot's entry is false, so Spot is reported but not detected; Bar and Ring
    // are detected.
    net().setOutputs({{known, "Bar"},
                      {FakeTrellNet::output(6, 0, 0, 12, 1, false), "Ring"},
                      {FakeTrellNet::output(7, 0, 0, 8, 1, false), "Spot", false}});
    knowOutput(known, 700);
    // The stale name is what makes Bar land in the update list: the refresh must rename device 700
    // to "Bar".
    addDevice(700, 5, 0, 30, 1, true, 0)->setDeviceName("old name");
    // Not among the reported outputs, so the refresh must put it in the delete list.
    addDevice(701, 9, 1, 10, 1, false, 3);  // a Trell-Net device no longer reported
    Device artNet;
    artNet.setType(DEVICE_TYPE_ARTNET);
    artNet.setUniqueId(702);
    // Art-Net devices sit in the same device map but must survive a network refresh.
    application->addMappedDevice(artNet.clone());
    // Cleared so answers() sees only what this refresh posts.
    recorder->clear();

    post(TrellNetDevicesChanged);
    EXPECT_EQ((std::vector<int>{ApplyDeviceUpdate, DevicesUpdated, TrellForceNodesUpdate}), answers());
    // Both signals must carry identical update, add and delete lists, so every check runs once for
    // each.
    for (Signal signal : {ApplyDeviceUpdate, DevicesUpdated}) {
        auto update = recorder->last<DeviceUpdateEvent>(signal);
        ASSERT_TRUE(update) << signal;
        ASSERT_EQ(1u, update->getDevicesToUpdate().size()) << signal;
        EXPECT_EQ("Bar", update->getDevicesToUpdate()[0]->getDeviceName()) << signal;
        ASSERT_EQ(2u, update->getDevicesToAdd().size()) << signal;
        EXPECT_EQ("Ring", update->getDevicesToAdd()[0]->getDeviceName()) << signal;
        EXPECT_EQ(DEVICE_COLOR_BLACK, update->getDevicesToAdd()[0]->getColor()) << signal << ": detected, not placed";
        EXPECT_EQ(DEVICE_COLOR_RED, update->getDevicesToAdd()[1]->getColor()) << signal << ": not detected";
        ASSERT_EQ(1u, update->getDevicesToDelete().size()) << signal;
        EXPECT_EQ(701, update->getDevicesToDelete()[0]->getUniqueId()) << signal;
        EXPECT_EQ(NetworkColorYellow, update->getNetworkColor()) << signal << ": one output not detected";
        EXPECT_EQ(1, update->getTrellNetServerStatus()) << signal;
    }
    EXPECT_EQ("Bar", application->getMappedDevice(700)->getDeviceName());
    EXPECT_EQ(nullptr, application->getMappedDevice(701));
    EXPECT_NE(nullptr, application->getMappedDevice(702)) << "Art-Net devices are not the network's";
    // Four devices: 700 and 702 remain, Ring and Spot are added, and 701 is gone.
    EXPECT_EQ(4, application->getDeviceMapSize());

    struct Case {
        const char* what;
        bool alive;
        int serverState;
        NetworkColor colour;
    };
    // Green needs every output detected and a server state of 1; either one failing gives yellow.
    const Case colours[] = {{"all detected, streaming", true, 1, NetworkColorGreen},
                            {"all detected, not streaming", true, 0, NetworkColorYellow},
                            {"one not detected", false, 1, NetworkColorYellow}};
    for (const Case& c : colours) {
        net().setOutputs({{known, "Bar", c.alive}});
        net().setServerState(c.serverState);
        recorder->clear();
        post(TrellNetDevicesChanged);
        auto update = recorder->last<DeviceUpdateEvent>(DevicesUpdated);
        ASSERT_TRUE(update) << c.what;
        EXPECT_EQ(c.colour, update->getNetworkColor()) << c.what;
        EXPECT_EQ(c.serverState, update->getTrellNetServerStatus()) << c.what;
    }
    // With no outputs at all the colour drops to red, below the yellow of a partly detected
    // network.
    net().setOutputs({});
    recorder->clear();
    post(TrellNetDevicesChanged);
    EXPECT_EQ(NetworkColorRed, recorder->last<DeviceUpdateEvent>(DevicesUpdated)->getNetworkColor()) << "nothing reported";
}

TEST_F(MappingControllerTest, ProjectLoadRebuildsTheDevicesAndSendsTheZonesAndLists) {
    // This size must reach CanvasResized and also become the default zone's extent.
    net().setMappingSize(128, 64);
    net().setOutputs({{FakeTrellNet::output(5, 1, 0, 30, 1, true), "Bar"},
                      {FakeTrellNet::output(6, 1, 0, 12, 1, false), "Ring"}});
    // A device from before the load; the load rebuilds the map, so it must vanish.
    addDevice(999, 9, 1, 10, 1, true, 3);  // from before: replaced by the load
    auto* artNet = new Device();
    artNet->setType(DEVICE_TYPE_ARTNET);
    artNet->setUniqueId(50);
    application->getArtNetDevices().emplace_back(artNet);
    // Zones are added as 31 then 30, yet the event lists 30 first, so its order follows the ids
    // rather than insertion.
    for (long long id : {31, 30}) {
        auto* zone = new Zone("Zone " + std::to_string(id), 0, 0, 10, 10, true);
        zone->setId(id);
        application->getZones().emplace(id, std::unique_ptr<Zone>(zone));
    }
    recorder->clear();

    post(new GenericEvent<std::string>(ProjectLoaded, "Show"));
    EXPECT_EQ((std::vector<int>{CanvasResized, MappingViewCanvasResized, ZonesLoaded, DeviceList, MappedDeviceList}),
              answers());
    auto canvas = recorder->last<GenericIdEvent<SizeF>>(CanvasResized);
    EXPECT_EQ(SizeF(128, 64), canvas->getData());
    EXPECT_EQ(128, application->getDefaultZone()->getRight()) << "the default zone is the whole canvas";
    EXPECT_EQ(nullptr, application->getMappedDevice(999));
    // Three devices: Bar, Ring and the Art-Net device 50, which the load brings back from the
    // Art-Net list.
    EXPECT_EQ(3, application->getDeviceMapSize());
    EXPECT_NE(nullptr, application->getMappedDevice(50));

    // The zones event holds its own copies, readable after the load.
    auto zones = recorder->last<GenericListPEvent<Zone>>(ZonesLoaded);
    ASSERT_EQ(2u, zones->getList().size());
    // Clearing the model's zones before reading the event proves the event's zones do not point
    // into the model.
    application->getZones().clear();
    EXPECT_EQ("Zone 30", zones->getList()[0]->getName());
    EXPECT_EQ("Zone 31", zones->getList()[1]->getName());

    auto all = recorder->last<GenericListEvent<Device>>(DeviceList);
    auto placed = recorder->last<GenericListEvent<Device>>(MappedDeviceList);
    // DeviceList holds all three devices; MappedDeviceList holds only Bar, the one placed on the
    // canvas.
    EXPECT_EQ(3u, all->getList().size());
    ASSERT_EQ(1u, placed->getList().size());
    EXPECT_EQ("Bar", placed->getList()[0].getDeviceName());
    EXPECT_EQ("10.77.0.10", placed->getList()[0].getDeviceIP());
}

TEST_F(MappingControllerTest, TheSelectionPostsWhatItsCaseAsks) {
    // The last arguments, 4 and 6, are the values the controller later reports in
    // OutputSelectionDevices for these devices.
    addDevice(1, 5, 1, 30, 1, false, 4);  // not on the canvas
    addDevice(2, 6, 1, 30, 1, true, 6);   // on the canvas
    auto* zone = new Zone("Stage", 0, 0, 10, 10, true);
    zone->setId(40);
    application->getZones().emplace(40, std::unique_ptr<Zone>(zone));
    struct Case {
        const char* what;
        std::vector<long long> devices, zones;
        std::vector<int> posts;
        bool hint;
    };
    // Each case builds on the previous selection, so the expected signals depend on the order of
    // the cases; repeating a selection posts fewer signals than the first time.
    const Case cases[] = {
        {"one device off the canvas", {1}, {}, {92, 126, 78, 91, 172, 77}, true},
        {"the same again", {1}, {}, {92, 91, 172, 77}, true},
        {"nothing after devices", {}, {}, {92, 78, 96, 91, 172, 77}, false},
        {"one device on the canvas", {2}, {}, {92, 126, 78, 91, 172, 77}, false},
        {"one zone after a device", {}, {40}, {92, 78, 78, 91, 95, 172, 77}, false},
        {"one device and one zone", {2}, {40}, {92, 96, 78, 91, 172, 77}, false},
        {"two devices", {1, 2}, {}, {92, 78, 96, 91, 172, 77}, false},
        {"an unknown device", {7}, {}, {92, 78, 91}, false},
    };
    for (const Case& c : cases) {
        recorder->clear();
        select(c.devices, c.zones);
        EXPECT_EQ(c.posts, answers()) << c.what;
        // The hint is checked only when ShowDragHint was posted, since several cases do not post
        // it.
        if (auto hint = recorder->last<GenericIdEvent<bool>>(ShowDragHint)) {
            EXPECT_EQ(c.hint, hint->getData()) << c.what;
        }
        // The stored selection always equals the requested device ids, even the unknown device 7.
        EXPECT_EQ(c.devices, controller->getSelectedDevices()) << c.what << ": the selection is stored";
    }
    recorder->clear();
    select({1, 2}, {});
    auto indexes = recorder->last<GenericListEvent<int>>(OutputSelectionDevices);
    // Selecting devices 1 and 2 reports their output indexes 4 and 6, in selection order.
    EXPECT_EQ((std::vector<int>{4, 6}), indexes->getList());
    recorder->clear();
    post(MappingModeEntered);
    // Entering mapping mode posts the same indexes again, so the controller keeps them between
    // modes.
    EXPECT_EQ((std::vector<int>{4, 6}), recorder->last<GenericListEvent<int>>(OutputSelectionDevices)->getList());
}

TEST_F(MappingControllerTest, SelectZoneTogglesAndKeepsTheOrder) {
    // 3, 4 and 5 are added, the second 4 removes 4, and 6 is added then removed, leaving {3, 5} in
    // first-selection order.
    for (long long id : {3, 4, 5, 4, 6, 6}) post(new IdEvent(SelectZone, id));
    EXPECT_EQ((std::vector<long long>{3, 5}), controller->getSelectedZones());
    EXPECT_EQ((std::vector<long long>{3, 5}),
              recorder->last<GenericListEvent<long long>>(ZoneSelectionChanged)->getList());
}

TEST_F(MappingControllerTest, ArtNetDevicesAreCreatedFromTheListsAndRemovedForGood) {
    // New devices take their ids from the IDGenerator singleton, so the first one created here
    // gets its last id plus one.
    const long long firstId = T_StaticSingleton<IDGenerator>::Instance().getLastId() + 1;
    post(new CreateArtNetDeviceEvent(CreateArtNetDevice, 0, 2, 3));
    post(new CreateArtNetDeviceEvent(CreateArtNetDevice, 0, 2, 4));
    auto created = recorder->of(ArtNetDeviceCreated);
    ASSERT_EQ(2u, created.size());
    const Device* first = std::dynamic_pointer_cast<GenericPEvent<Device>>(created[0])->getData();
    const Device* second = std::dynamic_pointer_cast<GenericPEvent<Device>>(created[1])->getData();
    // Output ids advance by 10 for each created device: 82000, then 82010.
    EXPECT_EQ(82000, first->getOutputId());
    EXPECT_EQ(82010, second->getOutputId());
    EXPECT_EQ(firstId, first->getUniqueId());
    EXPECT_EQ(firstId + 1, second->getUniqueId());
    EXPECT_EQ("Man 2", first->getManufacturerName());
    // The name is built from the manufacturer and device indexes, here 2 and 3.
    EXPECT_EQ("Device 2 3", first->getDeviceName());
    EXPECT_EQ(DEVICE_TYPE_ARTNET, first->getType());
    EXPECT_EQ(2u, application->getArtNetDevices().size());
    EXPECT_NE(nullptr, application->getMappedDevice(firstId));

    struct Case {
        const char* what;
        int protocol, manufacturer, device;
    };
    // Device index 10 equals the list's length, so manufacturer 2 offers exactly ten devices and
    // the valid indexes run from 0 to 9.
    const Case refused[] = {{"protocol 5", 5, 2, 3},
                            {"device index at the list's length", 0, 2, 10},
                            {"no device chosen", 0, 2, -1},
                            {"no manufacturer chosen", 0, -1, 0},
                            {"manufacturer beyond the list", 0, 30, 0}};
    for (const Case& c : refused) {
        recorder->clear();
        post(new CreateArtNetDeviceEvent(CreateArtNetDevice, c.protocol, c.manufacturer, c.device));
        EXPECT_EQ(0, recorder->count(ArtNetDeviceCreated)) << c.what;
    }
    post(new CreateArtNetDeviceEvent(CreateArtNetDevice, 0, 0, 0));
    // After the five refusals the next output id is still 82020, the value right after 82010.
    EXPECT_EQ(82020, recorder->last<GenericPEvent<Device>>(ArtNetDeviceCreated)->getData()->getOutputId())
        << "refusals leave the counter alone";

    post(new GenericListEvent<long long>(RemoveArtNetDevices, {firstId}));
    EXPECT_EQ(nullptr, application->getMappedDevice(firstId));
    // The reload rebuilds the map from the Art-Net list, so the removal must have taken the device
    // out of that list as well.
    post(new GenericEvent<std::string>(ProjectLoaded, "Show"));
    EXPECT_EQ(nullptr, application->getMappedDevice(firstId)) << "a removed device does not come back on reload";
    EXPECT_NE(nullptr, application->getMappedDevice(firstId + 1));

    recorder->clear();
    post(new GenericEvent<int>(ArtNetManufacturerSelected, 4));
    // Manufacturer 4 has ten device types; manufacturer 99 posts no list, so the count stays at 1.
    EXPECT_EQ(10u, recorder->last<GenericListEvent<std::string>>(ArtNetDeviceTypeList)->getList().size());
    post(new GenericEvent<int>(ArtNetManufacturerSelected, 99));
    EXPECT_EQ(1, recorder->count(ArtNetDeviceTypeList));
}

TEST_F(MappingControllerTest, ANodeIsShownOnlyWhenTheServiceKnowsIt) {
    net().setNodes({{77, 2, {10, 20}, {1}}});
    // A known node first resets the selection, which brings its whole chain of signals, and only
    // then posts the node's properties.
    post(new GenericIdEvent<unsigned>(TrellForceNodeSelected, 0, 77));
    EXPECT_EQ((std::vector<int>{SetMappingSelection, MappingSelectionChanged, PropertiesCleared, ZoneSelectionChanged,
                                ShowDragHint, OutputSelectionDevices, TrellForceNodeProperties}),
              answers());
    EXPECT_EQ(77u, recorder->last<GenericEvent<TrellForceNode>>(TrellForceNodeProperties)->getData().getID());
    recorder->clear();
    post(new GenericIdEvent<unsigned>(TrellForceNodeSelected, 0, 78));
    // Node 78 is not among the service's nodes, so nothing at all is posted.
    EXPECT_TRUE(answers().empty());
}

TEST_F(MappingControllerTest, ForgettingClearsTheSelectionBeforeTheServiceForgets) {
    net().setOutputs({{FakeTrellNet::output(5, 1, 0, 30, 1, true), "Bar"}});
    post(TrellNetDevicesChanged);
    recorder->clear();
    // The selection is cleared first so no selected id points at a device the service is about to
    // drop.
    post(ForgetAllDevices);
    const std::vector<int> posted = answers();
    ASSERT_GE(posted.size(), 6u);
    EXPECT_EQ(SetMappingSelection, posted[0]);
    EXPECT_EQ(MappingSelectionChanged, posted[1]);
    // The forget ends in a full refresh whose delete list holds Bar, leaving the map empty.
    EXPECT_EQ((std::vector<int>{TrellNetDevicesChanged, ApplyDeviceUpdate, DevicesUpdated, TrellForceNodesUpdate}),
              std::vector<int>(posted.end() - 4, posted.end()));
    EXPECT_TRUE(net().called("ClearDeviceList"));
    EXPECT_EQ(1u, recorder->last<DeviceUpdateEvent>(DevicesUpdated)->getDevicesToDelete().size());
    EXPECT_EQ(0, application->getDeviceMapSize());
}

TEST_F(MappingControllerTest, SplittingSelectsTheNextSegmentAndJoiningTheFirstOrPrevious) {
    enlist(std::make_shared<TrellNetController>(60000));
    const TrellNetInfo bar = FakeTrellNet::output(5, 1, 0, 30, 1, true);
    net().setOutputs({{bar, "Bar"}});
    post(TrellNetDevicesChanged);
    const long long id = application->getDeviceIds().at(0);
    recorder->clear();

    // Splitting the 30-wide Bar at 12 leaves a next segment 18 wide.
    post(new GenericIdEvent<int>(SplitMappedDevice, id, 12));
    EXPECT_EQ(2, application->getDeviceMapSize()) << "the new segment is in the model when the split returns";
    Device* next = application->getNextSegment(id);
    ASSERT_NE(nullptr, next);
    EXPECT_EQ(18, next->getDeviceWidth());
    auto selection = recorder->last<SelectionEvent>(SetMappingSelection);
    // The new segment becomes the whole selection, and the nodes are told once.
    EXPECT_EQ(std::vector<long long>{next->getUniqueId()}, selection->getFirst());
    EXPECT_EQ(1, recorder->count(NodeDevicesUpdated));

    struct Case {
        const char* what;
        long long device;
        bool whole;
        long long selected;
    };
    // Whether it joins the whole device or one step, and from either segment, the selection always
    // lands on the first segment's id.
    const Case joins[] = {{"the whole device from its second segment", next->getUniqueId(), true, id},
                          {"one step from the second segment", next->getUniqueId(), false, id},
                          {"one step from the first segment", id, false, id}};
    for (const Case& c : joins) {
        recorder->clear();
        post(new GenericIdEvent<bool>(UnsplitMappedDevice, c.device, c.whole));
        ASSERT_EQ(1, recorder->count(MappedDeviceUnsplit)) << c.what;
        EXPECT_EQ(std::vector<long long>{c.selected}, recorder->last<SelectionEvent>(SetMappingSelection)->getFirst())
            << c.what;
    }

    // A split the plug-in refuses: no next segment, an empty selection.
    recorder->clear();
    const long long last = next->getUniqueId();
    // 500 lies far beyond the device's width.
    post(new GenericIdEvent<int>(SplitMappedDevice, last, 500));
    EXPECT_TRUE(recorder->last<SelectionEvent>(SetMappingSelection)->getFirst().empty());
    recorder->clear();
    // An id the model does not know posts nothing.
    post(new GenericIdEvent<int>(SplitMappedDevice, 123456, 5));
    EXPECT_TRUE(answers().empty()) << "an unknown device";
}

TEST_F(MappingControllerTest, WithoutTheServiceTheCanvasIsEmptyAndRefreshesDoNothing) {
    // With no Trell-Net service the load still runs: the canvas is 0 by 0, and only the Art-Net
    // device is in the map.
    T_StaticSingleton<ServiceManager>::Instance().setTrellNetService(nullptr);
    auto* artNet = new Device();
    artNet->setType(DEVICE_TYPE_ARTNET);
    artNet->setUniqueId(50);
    application->getArtNetDevices().emplace_back(artNet);
    post(new GenericEvent<std::string>(ProjectLoaded, "Show"));
    EXPECT_EQ(SizeF(0, 0), recorder->last<GenericIdEvent<SizeF>>(CanvasResized)->getData());
    EXPECT_EQ(1, application->getDeviceMapSize());
    recorder->clear();
    // None of these three posts may reach the service-backed path: no device update and no node
    // properties.
    post(TrellNetDevicesChanged);
    post(ForgetAllDevices);
    post(new GenericIdEvent<unsigned>(TrellForceNodeSelected, 0, 1));
    EXPECT_EQ(0, recorder->count(ApplyDeviceUpdate));
    EXPECT_EQ(0, recorder->count(TrellForceNodeProperties));
}

}  // namespace

// Every device of a large project reaches the lists once, in id order, however
// the devices were added.
TEST_F(MappingControllerTest, ProjectLoadListsEveryDeviceOnceInIdOrder) {
    net().setMappingSize(128, 64);
    std::vector<long long> ids;
    // 7919 shares no factor with 300, so the ids are a shuffle of 1000 to 1299, each once; i = 1
    // gives 1119 and i = 2 gives 1238.
    for (long long i = 0; i < 300; ++i) ids.push_back(1000 + (i * 7919) % 300);
    for (long long id : ids) {
        auto* artNet = new Device();
        artNet->setType(DEVICE_TYPE_ARTNET);
        artNet->setUniqueId(id);
        // Multiples of 3 in that range run from 1002 to 1299, which gives the 100 placed devices
        // checked below.
        artNet->setMapped(id % 3 == 0);
        application->getArtNetDevices().emplace_back(artNet);
    }
    recorder->clear();
    post(new GenericEvent<std::string>(ProjectLoaded, "Show"));
    auto all = recorder->last<GenericListEvent<Device>>(DeviceList);
    auto placed = recorder->last<GenericListEvent<Device>>(MappedDeviceList);
    ASSERT_NE(all, nullptr);
    ASSERT_NE(placed, nullptr);
    ASSERT_EQ(300u, all->getList().size());
    for (size_t i = 0; i < all->getList().size(); ++i)
        EXPECT_EQ(1000 + static_cast<long long>(i), all->getList()[i].getUniqueId()) << "device list position " << i;
    ASSERT_EQ(100u, placed->getList().size());
    for (size_t i = 0; i < placed->getList().size(); ++i)
        EXPECT_EQ(1002 + 3 * static_cast<long long>(i), placed->getList()[i].getUniqueId())
            << "placed list position " << i;
}

// A project saved early in a start, before the network has listed its
// outputs, keeps each output's device id, and so the custom names kept by id.
TEST_F(MappingControllerTest, ASaveBeforeTheDevicesAreReadKeepsTheirIdsAndNames) {
    const std::vector<FakeTrellNet::Output> outputs = {{FakeTrellNet::output(5, 1, 0, 30, 1, true), "Bar"},
                                                       {FakeTrellNet::output(6, 1, 0, 12, 1, true), "Ring"}};
    const std::map<std::string, std::string> customNames = {{"Bar", "Left wall"}, {"Ring", "Right wall"}};
    auto persistence = T_StaticSingleton<ServiceManager>::Instance().getPersistanceService();
    // Sets what the network reports, then loads the project against it.
    auto showDevices = [&](const std::vector<FakeTrellNet::Output>& reported) {
        net().setOutputs(reported);
        post(new GenericEvent<std::string>(ProjectLoaded, "Show"));
    };
    // Stands for a fresh start: the names and the unique-id map are wiped, the load sees no
    // outputs, and the saved project is read back.
    auto start = [&] {
        application->getCustomNames().clear();
        application->getTrellNetIdsForUnique().clear();
        showDevices({});
        persistence->loadCurrentProject();
    };

    // The run that named them.
    showDevices(outputs);
    ASSERT_EQ(2, application->getDeviceMapSize());
    for (long long id : application->getDeviceIds()) {
        Device* device = application->getMappedDevice(id);
        application->getCustomNames()[id] = customNames.at(device->getDeviceName());
    }
    persistence->persistsCurrentProject();

    // A start whose project is saved before the devices come.
    start();
    ASSERT_EQ(0, application->getDeviceMapSize());
    // This save happens with an empty device map; it must not lose the ids and names saved before.
    persistence->persistsCurrentProject();

    // The next start, with the devices.
    start();
    // Once the outputs appear, each must get back its earlier id, which is how its custom name is
    // found again.
    showDevices(outputs);
    ASSERT_EQ(2, application->getDeviceMapSize());
    for (long long id : application->getDeviceIds()) {
        Device* device = application->getMappedDevice(id);
        EXPECT_EQ(customNames.at(device->getDeviceName()), device->getDeviceCustomName())
            << device->getDeviceName() << " as device " << id;
    }
}
