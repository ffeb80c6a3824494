// The Trell-Net controller over the recording table: placement edits reach the
// plug-in and the mapping file, selected outputs are lit or flashed, the
// device polling thread runs from project load to project close, node edits,
// splits and joins, and the controller without a Trell-Net service.

#include <chrono>
#include <thread>

#include "MappingFixture.h"
#include "Patience.h"
#include "controllers/TrellNetController.h"
#include "core/OwnedEvents.h"
#include "model/TrellForceNodeUpdateEvent.h"
#include "services/DeviceUpdateEvent.h"

namespace {

// Each test starts from the same scene: the table reports two outputs (node 5 "Bar", 30 by 1 and
// mapped; node 6 "Ring", 12 by 1 and unmapped), the model holds device 700 for the first at
// Trell-Net index 0, and one controller listens on the bus.
class TrellNetControllerTest : public MappingFixture {
protected:
    void SetUp() override {
        MappingFixture::SetUp();
        // The order of this list is the order of the table's outputs, so `outputs()[1]` in the
        // tests below is the "Ring" entry.
        net().setOutputs({{FakeTrellNet::output(5, 1, 0, 30, 1, true), "Bar"},
                          {FakeTrellNet::output(6, 1, 0, 12, 1, false), "Ring"}});
        // The pointer returned is the model's own device, so edits to `device` change the model.
        device = addDevice(700, 5, 1, 30, 1, true, 0);
        // A long polling period: a refresh comes when polling starts, the next never.
        controller = enlist(std::make_shared<TrellNetController>(60000));
        // Building the controller records a "Start" call, as StartsTheServiceWhenBuilt shows.
        // Clearing here lets every test compare exact call lists that hold only its own calls.
        net().clearCalls();
        recorder->clear();
    }

    // Waits, bounded, until the table saw n calls starting with prefix.
    bool waitForCalls(const std::string& prefix, int n) {
        // The flasher and the polling thread call the table from their own threads. The check is
        // therefore repeated for up to one second, and false is returned on timeout so the ASSERT
        // fails instead of hanging.
        return patience::waitUntil([&] { return net().count(prefix) >= n; }, std::chrono::seconds(1));
    }
    // Waits, bounded, until the controller has said n times that the devices changed.
    bool waitForDeviceChanges(int n) {
        // TrellNetDevicesChanged is posted from the polling thread, so the recorder count is
        // waited for in the same bounded way.
        return patience::waitUntil([&] { return recorder->count(TrellNetDevicesChanged) >= n; },
                                   std::chrono::seconds(1));
    }

    // This is the model's device 700. The tests copy it into events, and only the divisor case
    // edits it in place.
    Device* device = nullptr;
    std::shared_ptr<TrellNetController> controller;
};

// A controller built off the bus still starts the service exactly once. The clear before it
// removes anything recorded before this point.
TEST_F(TrellNetControllerTest, StartsTheServiceWhenBuilt) {
    net().clearCalls();
    TrellNetController another;
    EXPECT_EQ(std::vector<std::string>{"Start"}, net().calls());
}

// Each case posts a copy of device 700, which has Trell-Net index 0, and lists the exact table
// calls expected. A geometry change only updates the info, a divisor change also sets the output
// count, and every other placement edit saves the mapping. A resize or an event whose payload type
// does not match produces no call.
TEST_F(TrellNetControllerTest, PlacementEditsReachThePluginAndTheMappingFile) {
    struct Case {
        const char* what;
        std::function<Event*(Device*)> event;
        std::vector<std::string> calls;
    };
    // Owned events take their payload, so every case hands over a fresh copy and the model's
    // device stays where it is.
    auto copy = [](Device* d) { return copyOf(*d); };
    const Case cases[] = {
        {"mapped", [&](Device* d) { return new OwnedPEvent<Device>(DeviceMapped, copy(d)); },
         {"UpdateTrellNetInfo 0", "SaveMapping"}},
        {"unmapped", [&](Device* d) { return new OwnedPEvent<Device>(DeviceUnmapped, copy(d)); },
         {"UpdateTrellNetInfo 0", "SaveMapping"}},
        {"flipped", [&](Device* d) { return new OwnedPEvent<Device>(DevicesFlipped, copy(d)); },
         {"UpdateTrellNetInfo 0", "SaveMapping"}},
        {"moved", [&](Device* d) { return new OwnedPairEvent<Device, bool>(DeviceMoved, copy(d), true); },
         {"UpdateTrellNetInfo 0", "SaveMapping"}},
        {"changed", [&](Device* d) { return new OwnedPairEvent<Device, bool>(DeviceChanged, copy(d), false); },
         {"UpdateTrellNetInfo 0", "SaveMapping"}},
        {"geometry", [&](Device* d) { return new OwnedPEvent<Device>(DeviceGeometryChanged, copy(d)); },
         {"UpdateTrellNetInfo 0"}},
        {"divisor", [&](Device* d) {
             // The divisor is set on the model device before copying. The copy then carries 3,
             // which the expected "SetNumOfOutputs 0 3" shows next to index 0.
             d->setDivisor(3);
             return new OwnedPEvent<Device>(DeviceDivisorChanged, copy(d));
         },
         {"UpdateTrellNetInfo 0", "SetNumOfOutputs 0 3", "SaveMapping"}},
        {"resized", [&](Device* d) { return new GenericIdPairEvent<SizeF, bool>(DeviceResized, d->getUniqueId(), {}, 1); },
         {}},
        {"wrong payload", [&](Device*) { return new GenericEvent<int>(DeviceMapped, 1); }, {}},
    };
    // The log is cleared per case, so a call left over from one event cannot satisfy the next
    // case's expectation.
    for (const Case& c : cases) {
        net().clearCalls();
        post(c.event(device));
        EXPECT_EQ(c.calls, net().calls()) << c.what;
    }
    // None of the Trell-Net edits above may post the ArtNet announcement.
    EXPECT_EQ(0, recorder->count(ArtNetDevicesChanged)) << "Trell-Net devices only";
}

// An ArtNet device reaches no table call. The controller instead posts ArtNetDevicesChanged
// carrying the device, and the project is written to disk.
TEST_F(TrellNetControllerTest, ArtNetPlacementIsAnnouncedAndTheProjectSaved) {
    Device artNet;
    artNet.setType(DEVICE_TYPE_ARTNET);
    artNet.setUniqueId(900);
    post(new OwnedPEvent<Device>(DeviceMapped, copyOf(artNet)));
    auto announced = recorder->last<GenericPEvent<Device>>(ArtNetDevicesChanged);
    ASSERT_TRUE(announced);
    EXPECT_EQ(900, announced->getData()->getUniqueId());
    // The project file lies under the projects path in a folder named after the loaded project,
    // "Show".
    EXPECT_TRUE(std::filesystem::exists(files->getProjectsPathStr() + "Show/Project.xml"));
}

// Three copies with indexes 0, 1 and 2 arrive in one list. Each gets its own info update in list
// order, and the mapping is saved once after the last one.
TEST_F(TrellNetControllerTest, RotatingSeveralDevicesWritesTheMappingFileOnce) {
    std::vector<std::unique_ptr<Device>> rotated;
    for (int k = 0; k < 3; ++k) {
        rotated.push_back(copyOf(*device));
        rotated.back()->setTrellNetIndex(k);
        rotated.back()->setRotation(90);
    }
    post(new OwnedListPEvent<Device>(DevicesRotated, std::move(rotated)));
    EXPECT_EQ((std::vector<std::string>{"UpdateTrellNetInfo 0", "UpdateTrellNetInfo 1", "UpdateTrellNetInfo 2",
                                        "SaveMapping"}),
              net().calls());
    // The update for index 1 wrote the rotation into the table's second output.
    EXPECT_EQ(90, net().outputs()[1].info.rotation);
}

// With the save result set to -1, SaveMapping fails. After an edit the failure is logged as an
// error. At ApplicationClosing the save is still attempted, but no error is logged.
TEST_F(TrellNetControllerTest, AFailedSaveIsLoggedOnEditsAndSilentAtClosing) {
    net().setSaveResult(-1);
    post(new OwnedPEvent<Device>(DeviceMapped, copyOf(*device)));
    EXPECT_TRUE(logger->logged("ERROR: Could not save mapping to a file!"));
    logger->clear();
    post(ApplicationClosing);
    EXPECT_TRUE(net().called("SaveMapping"));
    EXPECT_TRUE(logger->errors().empty()) << logger->all();
}

// In solid mode the mode change alone only requests the selection and leaves the LEDs untouched.
// When the list arrives, the outputs are unselected, mode 1 is set and each listed output is added
// in list order, with no flasher started.
TEST_F(TrellNetControllerTest, SelectedOutputsAreLitOnlyWhenTheDevicesArrive) {
    post(new GenericEvent<TrellNetSelectionMode>(SetOutputSelectionMode, SELECTION_MODE_SOLID));
    EXPECT_EQ(1, recorder->count(RequestOutputSelection));
    EXPECT_TRUE(net().calls().empty()) << "nothing on the LEDs before the selection arrives";
    post(new GenericListEvent<int>(OutputSelectionDevices, {3, 5}));
    EXPECT_EQ((std::vector<std::string>{"UnselectDevicesOutputs", "SetSelectionMode 1", "AddSelectDeviceOutput 3",
                                        "AddSelectDeviceOutput 5"}),
              net().calls());
    EXPECT_FALSE(controller->isFlashing());

    net().clearCalls();
    // After switching to mode none, a list only clears the selection and sets mode 0. Output 3 is
    // not added.
    post(new GenericEvent<TrellNetSelectionMode>(SetOutputSelectionMode, SELECTION_MODE_NONE));
    post(new GenericListEvent<int>(OutputSelectionDevices, {3}));
    EXPECT_EQ((std::vector<std::string>{"UnselectDevicesOutputs", "SetSelectionMode 0"}), net().calls());
}

// Flashing keeps a single flasher. A second list replaces the first one's outputs, and leaving
// mapping mode stops the flasher and ends with the outputs unselected.
TEST_F(TrellNetControllerTest, OneFlasherRunsWithTheLastListUntilMappingModeIsLeft) {
    post(new GenericEvent<TrellNetSelectionMode>(SetOutputSelectionMode, SELECTION_MODE_FLASHING));
    // The blink answers are queued before any list arrives, so the flasher started by the list
    // finds them.
    net().setBlinkAnswers({1, 1, 1});
    post(new GenericListEvent<int>(OutputSelectionDevices, {2}));
    post(new GenericListEvent<int>(OutputSelectionDevices, {4}));
    EXPECT_TRUE(controller->isFlashing());
    // The blink period runs out after three counts: the outputs are selected again.
    ASSERT_TRUE(waitForCalls("AddSelectDeviceOutput", 1));
    post(MappingModeLeft);
    EXPECT_FALSE(controller->isFlashing());
    std::vector<std::string> calls = net().calls();
    EXPECT_EQ("UnselectDevicesOutputs", calls.back());
    // Output 2 was never selected, which shows the second list took over before the first blink
    // period ended.
    EXPECT_EQ(0, net().count("AddSelectDeviceOutput 2")) << "the first flasher ended with the second list";
    EXPECT_GE(net().count("AddSelectDeviceOutput 4"), 1);

    // An empty list only counts blink periods.
    net().clearCalls();
    // With an empty list the flasher still runs and keeps updating the blink counters, but it has
    // no output to select.
    post(new GenericListEvent<int>(OutputSelectionDevices, {}));
    ASSERT_TRUE(waitForCalls("UpdateSelectionBlinkCounters", 3));
    post(MappingModeLeft);
    EXPECT_EQ(0, net().count("AddSelectDeviceOutput"));
}

// The controller's period is 60 s, so only the refresh made when polling starts can arrive within
// a test.
TEST_F(TrellNetControllerTest, PollingRunsFromProjectLoadToProjectClose) {
    // Closing the project does not wait for the period.
    TrellNetController* polling = controller.get();
    // Loading a project starts polling, and its immediate refresh is the single
    // TrellNetDevicesChanged expected.
    post(new GenericEvent<std::string>(ProjectLoaded, "Show"));
    EXPECT_TRUE(waitForDeviceChanges(1));
    EXPECT_EQ(1, recorder->count(TrellNetDevicesChanged));
    EXPECT_TRUE(polling->isPolling());
    const auto before = std::chrono::steady_clock::now();
    post(ProjectClosing);
    // The 30 s bound is half the 60 s period, so ProjectClosing must end the thread's wait rather
    // than sleep through it.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(30));
    EXPECT_FALSE(polling->isPolling());
    // Closing the project also clears the table's device list.
    EXPECT_TRUE(net().called("ClearDeviceList"));

    // A project switch: the new project's polling refreshes at once.
    post(new GenericEvent<std::string>(ProjectLoaded, "Other"));
    // The count reaches 2 only through the immediate refresh of the new polling thread, since the
    // first thread never reached its second period.
    EXPECT_TRUE(waitForDeviceChanges(2));
    EXPECT_EQ(2, recorder->count(TrellNetDevicesChanged));
    // ApplicationClosing also ends polling, here after a project was loaded again.
    post(ApplicationClosing);
    EXPECT_FALSE(polling->isPolling()) << "the application's end stops the polling thread";
}

// Node 77 is given to the table. A protocol edit sends one interface state call and saves the
// mapping, then posts the updated node with group 1's format set to 2, but no device update.
TEST_F(TrellNetControllerTest, NodeEditsGoThroughTheNodeModel) {
    net().setNodes({{77, 2, {10, 20, 30}, {1, 1}}});
    post(new GenericTripletEvent<unsigned, unsigned, unsigned>(SetTrellForceGroupProtocol, 77, 1, 2));
    EXPECT_TRUE(net().called("SetInterfaceOutputIndexState 0 2 30 2"));
    EXPECT_TRUE(net().called("SaveMapping"));
    auto update = recorder->last<TrellForceNodeUpdateEvent>(TrellForceNodeUpdate);
    ASSERT_TRUE(update);
    EXPECT_EQ(2u, update->getTrellForceNode().getGroups()[1].getFormatID());
    EXPECT_EQ(0, recorder->count(ApplyNodeDeviceUpdate));

    recorder->clear();
    post(new GenericTripletEvent<unsigned, unsigned, unsigned>(SetTrellForceOutputLength, 77, 1, 48));
    EXPECT_TRUE(net().called("SetInterfaceOutputIndexState 0 1 48 1"));
    // The exact order is: the request itself, then the node update, then the device update. Unlike
    // a protocol edit, a length edit also posts ApplyNodeDeviceUpdate.
    EXPECT_EQ((std::vector<int>{SetTrellForceOutputLength, TrellForceNodeUpdate, ApplyNodeDeviceUpdate}),
              recorder->signalList());

    struct Case {
        const char* what;
        Signal signal;
        unsigned node, second, third;
    };
    // Edits naming node 78, which the table does not report, or a group or output index the case
    // names as unknown, must be refused.
    const Case refused[] = {{"unknown node", SetTrellForceGroupProtocol, 78, 0, 1},
                            {"unknown group", SetTrellForceGroupProtocol, 77, 2, 1},
                            {"unknown node", SetTrellForceOutputLength, 78, 0, 5},
                            {"unknown output", SetTrellForceOutputLength, 77, 3, 5}};
    for (const Case& c : refused) {
        net().clearCalls();
        recorder->clear();
        post(new GenericTripletEvent<unsigned, unsigned, unsigned>(c.signal, c.node, c.second, c.third));
        // `count("Set")` matches every call whose name starts with "Set", so a refused edit may
        // not reach any setter.
        EXPECT_EQ(0, net().count("Set")) << c.what;
        EXPECT_EQ(0, net().count("SaveMapping")) << c.what;
        EXPECT_EQ(0, recorder->count(TrellForceNodeUpdate)) << c.what;
        EXPECT_EQ(0, recorder->count(ApplyNodeDeviceUpdate)) << c.what;
    }
}

// Splitting device index 0 at 12 pixels reaches the plug-in, saves the mapping and posts one
// device update. It adds three devices: both segments and the "Ring" output.
TEST_F(TrellNetControllerTest, ASplitIsSavedAndReportedOnlyWhenThePluginMadeIt) {
    post(new OwnedPairEvent<Device, int>(MappedDeviceSplit, copyOf(*device), 12));
    EXPECT_TRUE(net().called("SplitDevice 0 12"));
    EXPECT_TRUE(net().called("SaveMapping"));
    auto update = recorder->last<DeviceUpdateEvent>(ApplyNodeDeviceUpdate);
    ASSERT_TRUE(update);
    EXPECT_EQ(3u, update->getDevicesToAdd().size()) << "both segments and the other output are new to the model";

    // The plug-in answers a refused split like a made one.
    net().clearCalls();
    recorder->clear();
    // A split at 400 pixels, beyond the device's 30, is still sent. Nothing is saved or posted
    // afterwards, and the refusal is logged.
    post(new OwnedPairEvent<Device, int>(MappedDeviceSplit, copyOf(*device), 400));
    EXPECT_TRUE(net().called("SplitDevice 0 400"));
    EXPECT_FALSE(net().called("SaveMapping"));
    EXPECT_EQ(0, recorder->count(ApplyNodeDeviceUpdate));
    EXPECT_TRUE(logger->logged("could not be split")) << logger->all();
}

// Segment 1 (device 701, 10 pixels, Trell-Net index 1) is joined back on node 5. Only the
// interface state calls are compared, and one device update follows without a mapping save.
TEST_F(TrellNetControllerTest, AJoinShrinksAndRestoresTheNodeOutput) {
    net().setNodes({{5, 1, {40, 40}, {1, 1}}});
    device->setTrellForceNodeID(5);
    Device* second = addDevice(701, 5, 1, 10, 1, true, 1, 1);
    second->setTrellForceNodeID(5);
    // The second segment starts behind the first one's 30 pixels.
    post(new OwnedPEvent<Device>(MappedDeviceUnsplit, copyOf(*second)));
    std::vector<std::string> states;
    // `rfind(prefix, 0) == 0` tests whether the call starts with the prefix.
    for (const std::string& c : net().calls())
        if (c.rfind("SetInterface", 0) == 0) states.push_back(c);
    EXPECT_EQ((std::vector<std::string>{"SetInterfaceOutputIndexState 0 0 40 1", "SetInterfaceOutputIndexState 0 1 30 1",
                                        "SetInterfaceOutputIndexState 0 0 40 1", "SetInterfaceOutputIndexState 0 1 40 1"}),
              states);
    EXPECT_EQ(1, recorder->count(ApplyNodeDeviceUpdate));
    EXPECT_FALSE(net().called("SaveMapping"));

    // A node that no longer reports the output: nothing.
    net().setNodes({{5, 1, {40}, {1}}});
    net().clearCalls();
    recorder->clear();
    post(new OwnedPEvent<Device>(MappedDeviceUnsplit, copyOf(*second)));
    EXPECT_EQ(0, net().count("SetInterface"));
    EXPECT_EQ(0, recorder->count(ApplyNodeDeviceUpdate));
}

using TrellNetControllerWithoutService = MappingFixture;

// The service is removed before the controller is built. The controller then starts nothing, every
// handled event leaves the table untouched, no flasher runs and no device update is posted.
TEST_F(TrellNetControllerWithoutService, StartsNothingAndCallsNothing) {
    T_StaticSingleton<ServiceManager>::Instance().setTrellNetService(nullptr);
    Device* device = addDevice(700, 5, 1, 30, 1, true, 0);
    auto bare = enlist(std::make_shared<TrellNetController>());
    post(new OwnedPEvent<Device>(DeviceMapped, copyOf(*device)));
    post(new GenericEvent<TrellNetSelectionMode>(SetOutputSelectionMode, SELECTION_MODE_FLASHING));
    post(new GenericListEvent<int>(OutputSelectionDevices, {1}));
    post(new GenericTripletEvent<unsigned, unsigned, unsigned>(SetTrellForceOutputLength, 77, 1, 48));
    post(new OwnedPairEvent<Device, int>(MappedDeviceSplit, copyOf(*device), 12));
    post(new OwnedPEvent<Device>(MappedDeviceUnsplit, copyOf(*device)));
    post(ApplicationClosing);
    EXPECT_TRUE(net().calls().empty());
    EXPECT_FALSE(bare->isFlashing());
    EXPECT_EQ(0, recorder->count(ApplyNodeDeviceUpdate));
}

}  // namespace
