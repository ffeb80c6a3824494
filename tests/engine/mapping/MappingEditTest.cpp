// The mapping controller's edits: devices placed, restored, taken off, moved,
// resized, turned, flipped, renamed and given Art-Net addresses; zones added,
// removed, renamed, moved and resized; the canvas resized and cropped; the
// grid switches. Each with what it posts, in order.

#include "MappingFixture.h"
#include "controllers/CropCanvasToDevicesEvent.h"
#include "controllers/MappingController.h"
#include "core/OwnedEvents.h"
#include "model/FlipDeviceEventStruct.h"
#include "model/Message.h"
#include "model/MoveMappingItemData.h"
#include "model/PatternFile.h"
#include "model/RectD.h"
#include "model/ResizeMappingItemData.h"
#include "model/RotateDeviceEventStruct.h"
#include "persistence/SequenceFileRoom.h"
#include "persistence/SequencePersister.h"
#include "persistence/XmlHelpers.h"
#include "services/DeviceUpdateEvent.h"

namespace {

// The first list holds device ids and the second zone ids: {2} with {} selects device 2 only, {}
// with {30} zone 30 only, and {2} with {30} both.
typedef GenericPairEvent<std::vector<long long>, std::vector<long long>> SelectionEvent;

class MappingEditTest : public MappingFixture {
protected:
    // The base setup must run first, because the controller and devices need its application and
    // recorder; the final clear leaves each test only its own posts.
    void SetUp() override {
        MappingFixture::SetUp();
        controller = enlist(std::make_shared<MappingController>());
        // A 30 x 10 pixel device off the canvas, and one placed.
        loose = addDevice(1, 5, 0, 30, 10, false, 0);
        loose->setDeviceName("Bar");
        // Device ids come first, since getMappedDevice(1) and getMappedDevice(2) later return
        // loose and placed.
        placed = addDevice(2, 6, 0, 20, 4, true, 1);
        placed->setSize(SizeF(20, 4));
        // Placed spans 40 to 60 across and 38 to 42 down, the edges the geometry tests work from.
        placed->setCenter(CoordinateF(50, 40));
        recorder->clear();
    }

    // Each post records its own event first, so dropping the head leaves only the controller's
    // answers in the order they were posted; this only works after a clear followed by exactly one
    // post.
    std::vector<int> answers() {
        std::vector<int> list = recorder->signalList();
        if (!list.empty()) list.erase(list.begin());
        return list;
    }

    // The helper takes left, top, right, bottom, but Zone is built with top, left, bottom, right,
    // so the helper swaps them; the zone map owns the zone, and the returned pointer stays valid
    // while the zone is in it.
    Zone* addZone(long long id, const std::string& name, int left, int top, int right, int bottom) {
        auto* zone = new Zone(name, top, left, bottom, right, true);
        zone->setId(id);
        application->getZones().emplace(id, std::unique_ptr<Zone>(zone));
        return zone;
    }

    // Returns 0 when no ShowMessage was recorded since the last clear, so a test can expect 0 for
    // a silent edit.
    int lastMessage() {
        auto message = recorder->last<GenericEvent<Message>>(ShowMessage);
        return message ? message->getData() : 0;
    }

    std::shared_ptr<MappingController> controller;
    Device* loose = nullptr;
    Device* placed = nullptr;
};

// The drop point becomes the device's top-left corner, so the center is the point plus half its 30
// x 10 size: 100 + 15 and 50 + 5 give 115, 55.
TEST_F(MappingEditTest, MappingADevicePlacesItAtItsPixelSize) {
    post(new GenericIdEvent<CoordinateF>(MapDevice, 1, CoordinateF(100, 50)));
    EXPECT_EQ((std::vector<int>{DeviceMapped, SelectDeviceItem, SelectedDeviceChanged}), answers());
    EXPECT_TRUE(loose->isMapped());
    EXPECT_EQ(SizeF(30, 10), loose->getSize());
    EXPECT_EQ(CoordinateF(115, 55), loose->getCenter());
    recorder->clear();
    post(new GenericIdEvent<CoordinateF>(MapDevice, 1, CoordinateF(0, 0)));
    post(new GenericIdEvent<CoordinateF>(AddDeviceAt, 1, CoordinateF(0, 0)));
    // Both posts record themselves, so a count of 2 means neither one drew any answer.
    EXPECT_EQ(2u, recorder->signalList().size()) << "a placed device is neither mapped nor added again";
    EXPECT_EQ(CoordinateF(115, 55), loose->getCenter());
}

// A drop on an unplaced device maps nothing yet: the point goes back with CreateAddDeviceCommand,
// and ShowDragHint carries false.
TEST_F(MappingEditTest, ADropAsksForTheAddCommandAndHidesTheHint) {
    post(new GenericIdEvent<CoordinateF>(AddDeviceAt, 1, CoordinateF(7, 8)));
    EXPECT_EQ((std::vector<int>{CreateAddDeviceCommand, ShowDragHint}), answers());
    EXPECT_EQ(CoordinateF(7, 8), recorder->last<GenericIdEvent<CoordinateF>>(CreateAddDeviceCommand)->getData());
    EXPECT_FALSE(recorder->last<GenericIdEvent<bool>>(ShowDragHint)->getData());
    EXPECT_FALSE(loose->isMapped());
}

// The copy is taken before unmapping, because unmapping resets the rotation to 0; restoring from
// it brings back center, rotation and flip.
TEST_F(MappingEditTest, UnmappingAndRestoringAPlacedDeviceKeepsItsPlacement) {
    placed->setRotation(90);
    placed->setFlipVertical(1);
    Device saved = *placed;
    post(new IdEvent(UnmapDevice, 2));
    EXPECT_EQ((std::vector<int>{DeviceUnmapped}), answers());
    EXPECT_FALSE(placed->isMapped());
    EXPECT_EQ(0, placed->getRotation());
    recorder->clear();
    post(new GenericPEvent<Device>(RestoreDevice, &saved));
    // A restore selects the item but, unlike MapDevice, posts no SelectedDeviceChanged.
    EXPECT_EQ((std::vector<int>{DeviceMapped, SelectDeviceItem}), answers());
    EXPECT_TRUE(placed->isMapped());
    EXPECT_EQ(CoordinateF(50, 40), placed->getCenter());
    EXPECT_EQ(90, placed->getRotation());
    EXPECT_EQ(1, placed->getFlipVertical());
}

// The cases run in order on the same two devices, so the checks after the loop see what the last
// case touching each field left.
TEST_F(MappingEditTest, MovesResizesTurnsAndFlipsPostPerItemAndStopAtAnUnknownDevice) {
    struct Case {
        const char* what;
        std::function<Event*()> event;
        std::vector<int> posts;
    };
    // With one item and its last flag set, a move answers DeviceMoved then SelectedDeviceChanged;
    // a true fourth field answers DeviceChanged instead. With two items no SelectedDeviceChanged
    // follows. An unknown id 9 ends the list, so device 1 never reaches 5, 5.
    const Case cases[] = {
        {"one move, properties", [] { return new GenericListEvent<MoveMappingItemData>(MoveDevices, {{2, 60, 41, false, true}}); },
         {DeviceMoved, SelectedDeviceChanged}},
        {"one change, no properties", [] { return new GenericListEvent<MoveMappingItemData>(MoveDevices, {{2, 60, 41, true, false}}); },
         {DeviceChanged}},
        {"two moves", [] { return new GenericListEvent<MoveMappingItemData>(MoveDevices, {{2, 1, 1, false, true}, {1, 2, 2, true, true}}); },
         {DeviceMoved, DeviceChanged}},
        {"a move stopped by an unknown device",
         [] { return new GenericListEvent<MoveMappingItemData>(MoveDevices, {{2, 3, 3, false, true}, {9, 2, 2, false, true}, {1, 5, 5, false, true}}); },
         {DeviceMoved}},
        {"resize skipping a width of 0",
         [] { return new GenericListEvent<ResizeMappingItemData>(ResizeDevices, {{2, 0, 5, false}, {1, 8, 9, true}}); },
         {DeviceResized}},
        {"turn one", [] { return new GenericEvent<std::vector<RotateDeviceEventStruct>>(RotateDevices, {{2, 45.7}}); },
         {DevicesRotated, SelectedDeviceChanged}},
        {"turn with an unknown second device",
         [] { return new GenericEvent<std::vector<RotateDeviceEventStruct>>(RotateDevices, {{1, 30}, {9, 60}}); }, {}},
        {"flip one", [] { return new GenericEvent<std::vector<FlipDeviceEventStruct>>(FlipDevices, {{2, 1, 0}}); },
         {DevicesFlipped, SelectedDeviceChanged}},
        {"flip two", [] { return new GenericEvent<std::vector<FlipDeviceEventStruct>>(FlipDevices, {{2, 0, 1}, {1, 1, 1}}); },
         {DevicesFlipped, DevicesFlipped}},
        {"flip nothing", [] { return new GenericEvent<std::vector<FlipDeviceEventStruct>>(FlipDevices, {}); }, {}},
    };
    // Each case starts from a clear, so answers() holds only that case's posts.
    for (const Case& c : cases) {
        recorder->clear();
        post(c.event());
        EXPECT_EQ(c.posts, answers()) << c.what;
    }
    // Loose was last moved to 2, 2 by "two moves"; the stopped list never reached it.
    EXPECT_EQ(CoordinateF(2, 2), loose->getCenter()) << "nothing after the unknown device is moved";
    // The width-0 item for device 2 is skipped, and device 1 takes 8 x 9 with one DeviceResized.
    EXPECT_EQ(SizeF(8, 9), loose->getSize());
    EXPECT_EQ(45, placed->getRotation()) << "truncated";
    // The turn of device 1 is kept even though the unknown device 9 after it means nothing is
    // posted.
    EXPECT_EQ(30, loose->getRotation()) << "the earlier item keeps its turn";
    EXPECT_EQ(1, loose->getFlipVertical());
    EXPECT_EQ(1, placed->getFlipHorizontal());
}

// Selecting device 2 first lets its property edits be answered with SelectedDeviceChanged.
TEST_F(MappingEditTest, GeometryPositionsAndAddressFieldsOfThePropertiesPanel) {
    post(new SelectionEvent(SetMappingSelection, {2}, {}));
    recorder->clear();
    // The zero size is ignored, while the center is taken as given.
    post(new GenericIdPairEvent<SizeF, CoordinateF>(DeviceGeometryEdited, 2, SizeF(0, 0), CoordinateF(70, 0)));
    EXPECT_EQ((std::vector<int>{DeviceGeometryChanged, SelectedDeviceChanged}), answers());
    EXPECT_EQ(SizeF(20, 4), placed->getSize()) << "a zero size is not taken";
    EXPECT_EQ(CoordinateF(70, 0), placed->getCenter());

    // The device's left edge is 60 and its top edge -2.
    recorder->clear();
    post(new GenericIdEvent<double>(DevicePositionXEdited, 2, 60));
    EXPECT_TRUE(answers().empty()) << "the current edge";
    // A left edge of 65 plus the half-width of 10 gives a center x of 75; the event only asks for
    // the move, and the device stays put.
    post(new GenericIdEvent<double>(DevicePositionXEdited, 2, 65));
    EXPECT_EQ(CoordinateF(75, 0), recorder->last<GenericIdEvent<CoordinateF>>(MoveDeviceTo)->getData());
    // The center x is still 70, because the X edit did not move the device; a top edge of 3 plus
    // the half-height of 2 gives 5.
    post(new GenericIdEvent<double>(DevicePositionYEdited, 2, 3));
    EXPECT_EQ(CoordinateF(70, 5), recorder->last<GenericIdEvent<CoordinateF>>(MoveDeviceTo)->getData());

    struct Case {
        Signal signal;
        double value;
        int (Device::*read)() const;
        int expected;
    };
    // Fractions are dropped: 3.9 becomes subnet 3 and 12.2 becomes channel 12.
    const Case fields[] = {{SetDeviceSubnet, 3.9, &Device::getSubnet, 3},
                           {SetDeviceUniverse, 7, &Device::getUniverse, 7},
                           {SetDeviceChannel, 12.2, &Device::getChannel, 12}};
    for (const Case& c : fields) {
        recorder->clear();
        post(new GenericIdEvent<double>(c.signal, 2, c.value));
        EXPECT_EQ((std::vector<int>{SelectedDeviceChanged, SaveProject}), answers()) << c.signal;
        EXPECT_EQ(c.expected, (placed->*c.read)()) << c.signal;
    }
    // The one selected device is shown again with its new divisor (an undone
    // divisor reaches the properties panel); another device's divisor is not.
    post(new SelectionEvent(SetMappingSelection, std::vector<long long>{2}, std::vector<long long>{}));
    for (long long id : {2LL, 1LL}) {
        recorder->clear();
        // Both devices clamp the divisor to 1. Only device 2, the single selected one, is shown
        // again.
        post(new GenericIdEvent<int>(SetDeviceDivisor, id, 0));
        EXPECT_EQ(1, application->getMappedDevice(id)->getDivisor()) << "a divisor of 0 is 1";
        EXPECT_EQ(id == 2 ? (std::vector<int>{DeviceDivisorChanged, SelectedDeviceChanged})
                          : (std::vector<int>{DeviceDivisorChanged}),
                  answers())
            << id;
    }
    recorder->clear();
    post(new GenericIdEvent<int>(SetDeviceDivisor, 2, 4));
    // The shown device must carry the new divisor 4 rather than the 1 from the loop, so the panel
    // sees the change.
    auto shown = recorder->last<GenericPEvent<Device>>(SelectedDeviceChanged);
    ASSERT_TRUE(shown && shown->getData());
    EXPECT_EQ(4, shown->getData()->getDivisor());
}

// The three cases run in order on device 1, whose model name is "Bar". "Left bar" is stored; ""
// then drops the stored entry and shows "Bar"; "Bar" itself stores nothing.
TEST_F(MappingEditTest, RenamingKeepsOnlyNamesThatDifferFromTheModelName) {
    struct Case {
        const char* name;
        std::string custom;
        bool stored;
    };
    const Case cases[] = {{"Left bar", "Left bar", true}, {"", "Bar", false}, {"Bar", "Bar", false}};
    for (const Case& c : cases) {
        recorder->clear();
        post(new GenericIdEvent<std::string>(RenameDevice, 1, c.name));
        // The same four answers come whether or not a name is stored.
        EXPECT_EQ((std::vector<int>{SelectedDeviceChanged, ApplyDeviceUpdate, DevicesUpdated, SaveProject}), answers())
            << c.name;
        EXPECT_EQ(c.custom, application->getMappedDevice(1)->getDeviceCustomName()) << c.name;
        EXPECT_EQ(c.stored ? 1u : 0u, application->getCustomNames().count(1)) << c.name;
    }
}

// The device file's reader takes so many custom names of so many bytes: a
// rename past either bound is not made, and the name held stays.
TEST_F(MappingEditTest, RenamingStopsAtTheBoundsTheDeviceFileIsReadWith) {
    // A name of exactly MaxCustomNameBytes bytes is accepted, while one more byte is refused with
    // no answers at all.
    post(new GenericIdEvent<std::string>(RenameDevice, 1, std::string(Application::MaxCustomNameBytes, 'n')));
    EXPECT_EQ(Application::MaxCustomNameBytes, application->getCustomNames().at(1).size());
    recorder->clear();
    post(new GenericIdEvent<std::string>(RenameDevice, 1, std::string(Application::MaxCustomNameBytes + 1, 'n')));
    EXPECT_TRUE(answers().empty());
    EXPECT_EQ(Application::MaxCustomNameBytes, application->getCustomNames().at(1).size());

    Application::CustomNameMap& names = application->getCustomNames();
    // Ids from 1000 fill the table up to the limit, and device 1's entry counts toward it.
    for (long long id = 1000; names.size() < Application::MaxCustomDeviceNames; ++id) names[id] = "other";
    post(new GenericIdEvent<std::string>(RenameDevice, 1, "Left bar"));
    EXPECT_EQ("Left bar", names.at(1)) << "a device that has a custom name may change it";
    recorder->clear();
    // Device 2 has no entry, so naming it would add one past the limit.
    post(new GenericIdEvent<std::string>(RenameDevice, 2, "Right bar"));
    EXPECT_TRUE(answers().empty()) << "no further device gets one";
    EXPECT_EQ(0u, names.count(2));
}

// With the name table full, a rename that stores no name still goes through:
// clearing a device's name and naming it by its own name.
TEST_F(MappingEditTest, AFullNameTableTakesRenamesThatStoreNoName) {
    Application::CustomNameMap& names = application->getCustomNames();
    // Ids from 1000 fill the table up to the limit, as in the bounds test.
    for (long long id = 1000; names.size() < Application::MaxCustomDeviceNames; ++id) names[id] = "other";
    // The custom name is set on the device only and never enters the table, so device 1 has no
    // entry while the table is full.
    loose->setDeviceCustomName("Shown");
    struct Case {
        const char* what;
        std::string name;
        std::string shown;
    } cases[] = {{"cleared", "", "Bar"}, {"its own name", "Bar", "Bar"}};
    for (const Case& c : cases) {
        recorder->clear();
        post(new GenericIdEvent<std::string>(RenameDevice, 1, c.name));
        EXPECT_EQ((std::vector<int>{SelectedDeviceChanged, ApplyDeviceUpdate, DevicesUpdated, SaveProject}), answers())
            << c.what;
        // The update replaces the model's device: look it up again.
        Device* renamed = application->getMappedDevice(1);
        ASSERT_TRUE(renamed) << c.what;
        EXPECT_EQ(c.shown, renamed->getDeviceCustomName()) << c.what;
        EXPECT_EQ(0u, names.count(1)) << c.what;
        // Neither rename grows the table, which stays exactly at the limit.
        EXPECT_EQ(Application::MaxCustomDeviceNames, names.size()) << c.what;
    }
    recorder->clear();
    post(new GenericIdEvent<std::string>(RenameDevice, 1, "Left bar"));
    EXPECT_TRUE(answers().empty()) << "a name that would be stored is still refused";
    EXPECT_EQ(0u, names.count(1));
}

// The project file's reader takes so many zones, with names of so many bytes.
TEST_F(MappingEditTest, ZonesStopAtTheBoundsTheProjectFileIsReadWith) {
    addZone(30, "Stage", 0, 0, 10, 10);
    // RenameZone carries no id, so EditZoneName must first pick the zone it applies to.
    post(new IdEvent(EditZoneName, 30));
    recorder->clear();
    post(new GenericEvent<std::string>(RenameZone, std::string(Application::MaxZoneNameBytes + 1, 'z')));
    EXPECT_TRUE(answers().empty());
    EXPECT_EQ("Stage", application->getZones()[30]->getName());

    // Ids from 31 fill the zone map up to MaxZones.
    for (long long id = 31; application->getZones().size() < Application::MaxZones; ++id)
        addZone(id, "Zone " + std::to_string(id), 0, 0, 10, 10);
    recorder->clear();
    // At the zone limit, a drawn rectangle no longer asks for a create command.
    post(new GenericEvent<RectD>(NewZoneRect, RectD(1, 2, 3, 4)));
    EXPECT_EQ(0, recorder->count(CreateZoneCommand));
    recorder->clear();
    post(new GenericPEvent<Zone>(AddZone, new Zone("One more", 2, 1, 4, 3, true)));
    EXPECT_TRUE(answers().empty());
    EXPECT_EQ(Application::MaxZones, application->getZones().size());
    // The refused zone is not in the map under any id.
    for (const auto& entry : application->getZones()) EXPECT_NE("One more", entry.second->getName());
}

// Every visual of a zone is written with the zone's name: a rename, a removal
// that leaves them to the default zone, or a zone brought back by an undo
// that a sequence's file could not hold is refused, and the zone list shows
// the zone as it is.
TEST_F(MappingEditTest, AZoneNameASequenceFileCannotHoldIsRefused) {
    // The room is installed globally, so it is reset to nullptr at the end to keep it away from
    // the other tests.
    SequenceRoom::install(std::make_shared<SequenceFileRoom>());
    Sequence* sequence = addSequence("Intro");
    addZone(30, "Stage", 0, 0, 10, 10);
    // The text of the filler cue on layer 0 is what leaveRoom pads to leave a given number of
    // bytes spare in the written file.
    PatternFile* filler = cue(sequence, 0, 0, 8);
    filler->getPatternSettings().setTextSupported(true);
    // Ten cues starting at 0, 8 and so on up to 72, all in zone 30, so each byte added to the zone
    // name adds ten bytes to the file: "Stage!" needs 10 spare bytes, and 9 is too few.
    for (int start = 0; start < 80; start += 8) cue(sequence, 1, start, 8)->getVisualSettings().setZoneId(30);
    auto leaveRoom = [&](long bytes) { SequenceFixture::leaveRoom(sequence, filler, bytes); };
    auto fits = [&] { return SequencePersister("", "").fitsWhenWritten(sequence, {}, {}); };
    post(new IdEvent(EditZoneName, 30));

    // Ten visuals, a byte each more.
    leaveRoom(9);
    recorder->clear();
    post(new GenericEvent<std::string>(RenameZone, "Stage!"));
    // On refusal the list is still sent the name the zone keeps, and neither the sequence nor the
    // project is saved.
    EXPECT_EQ(1, recorder->count(ZoneNameChanged)) << "the list shows the name it has";
    EXPECT_EQ(0, recorder->count(SaveSequence));
    EXPECT_EQ(0, recorder->count(SaveProject));
    EXPECT_EQ("Stage", application->getZones()[30]->getName());
    EXPECT_EQ(MESSAGE_SEQUENCE_FULL, lastMessage());
    // After the refusal the sequence still fits when written.
    EXPECT_TRUE(fits());
    leaveRoom(10);
    post(new GenericEvent<std::string>(RenameZone, "Stage!"));
    EXPECT_EQ("Stage!", application->getZones()[30]->getName());
    EXPECT_TRUE(fits());
    recorder->clear();
    post(new GenericEvent<std::string>(RenameZone, "S"));
    EXPECT_EQ("S", application->getZones()[30]->getName()) << "a shorter name takes less";
    // With 10 bytes spare, the shorter name fits and draws no message.
    EXPECT_EQ(0, lastMessage());

    // "Default zone" is longer than "S".
    leaveRoom(0);
    recorder->clear();
    // The removal would write the ten visuals with the default zone's name, which takes more than
    // the 0 bytes left, so it is refused with the message.
    post(new IdEvent(RemoveZone, 30));
    EXPECT_EQ(1u, application->getZones().count(30)) << "the zone stays";
    EXPECT_EQ(0, recorder->count(ZoneRemoved));
    EXPECT_EQ(MESSAGE_SEQUENCE_FULL, lastMessage());
    leaveRoom(1000);
    post(new IdEvent(RemoveZone, 30));
    EXPECT_EQ(0u, application->getZones().count(30));
    EXPECT_TRUE(fits());

    // Brought back under a name longer than the default zone's.
    leaveRoom(0);
    auto* back = new Zone("The stage, left", 0, 0, 10, 10, true);
    back->setId(30);
    recorder->clear();
    // The zone is refused with the message and posts no ZoneAdded.
    post(new GenericPEvent<Zone>(AddZone, back));
    EXPECT_EQ(0u, application->getZones().count(30));
    EXPECT_EQ(0, recorder->count(ZoneAdded));
    EXPECT_EQ(MESSAGE_SEQUENCE_FULL, lastMessage());
    EXPECT_TRUE(fits());
    leaveRoom(1000);
    // A new Zone is built for the second attempt, which is made with room to spare.
    back = new Zone("The stage, left", 0, 0, 10, 10, true);
    back->setId(30);
    post(new GenericPEvent<Zone>(AddZone, back));
    EXPECT_EQ(1u, application->getZones().count(30));
    EXPECT_TRUE(fits());
    SequenceRoom::install(nullptr);
}

// A zone's name is written only with its own visuals, and the default zone's
// also with those whose zone is no longer there: a sequence with none of them
// is not measured for a new name, however near its file is to the limit.
TEST_F(MappingEditTest, AZoneNameIsMeasuredOnlyWhereItIsWritten) {
    // A zone id of -1 leaves a visual in the default zone, and 55 is an id that no zone has.
    SequenceRoom::install(std::make_shared<SequenceFileRoom>());
    addZone(30, "Stage", 0, 0, 10, 10);
    const long long defaultId = application->getDefaultZone()->getId();
    struct Case {
        const char* what;
        long long renamed;
        long long zoneOfVisuals;  // in the one sequence written right at the limit
        bool refused;
    };
    const Case cases[] = {
        {"a zone none of its visuals is in", 30, -1, false},
        {"the default zone, its visuals all in another", defaultId, 30, false},
        {"the default zone, a visual's zone no longer there", defaultId, 55, true},
        {"the default zone, its visuals in it", defaultId, -1, true},
        {"the zone of its visuals", 30, 30, true},
    };
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case adds its own sequence, and the sequences of earlier cases stay in the
        // application.
        Sequence* full = addSequence("Full " + std::to_string(++made));
        PatternFile* filler = cue(full, 0, 0, 8);
        filler->getPatternSettings().setTextSupported(true);
        cue(full, 1, 0, 8);
        for (int layer = 0; layer < 2; ++layer)
            full->getLayer(layer)->getVisualElement(0)->getVisualSettings().setZoneId(c.zoneOfVisuals);
        // With 0 bytes spare, the written file is exactly kMaxSequenceFileSize, so the "!" would
        // push it over wherever the name is written.
        ASSERT_EQ(kMaxSequenceFileSize, SequenceFixture::leaveRoom(full, filler, 0));
        Zone* zone = c.renamed == defaultId ? application->getDefaultZone() : application->getZones()[30].get();
        const std::string name = zone->getName();
        post(new IdEvent(EditZoneName, c.renamed));
        recorder->clear();
        // The rename adds one byte to the name.
        post(new GenericEvent<std::string>(RenameZone, name + "!"));
        EXPECT_EQ(c.refused ? name : name + "!", zone->getName());
        EXPECT_EQ(c.refused ? MESSAGE_SEQUENCE_FULL : 0, lastMessage());
        EXPECT_TRUE(SequencePersister("", "").fitsWhenWritten(full, {}, {}));
        // Room again, for the cases after.
        filler->getPatternSettings().setText("");
    }
    SequenceRoom::install(nullptr);
}

TEST_F(MappingEditTest, ZonesAreAddedRenamedAndRemoved) {
    addZone(30, "Zone 001", 0, 0, 10, 10);
    addZone(31, "Zone 003", 0, 0, 10, 10);
    // With "Zone 001" and "Zone 003" taken, the proposed name fills the gap as "Zone 002".
    post(new GenericEvent<RectD>(NewZoneRect, RectD(1, 2, 3, 4)));
    EXPECT_EQ("Zone 002", (recorder->last<GenericPairEvent<std::string, RectD>>(CreateZoneCommand)->getFirst()));

    auto* zone = new Zone("Zone 002", 2, 1, 4, 3, true);
    // The id is read before posting, because the event passes the zone on by pointer.
    const long long id = zone->getId();
    recorder->clear();
    post(new GenericPEvent<Zone>(AddZone, zone));
    EXPECT_EQ((std::vector<int>{ZoneAdded, SaveProject}), answers());
    EXPECT_EQ(1u, application->getZones().count(id));

    post(new IdEvent(EditZoneName, id));
    struct Case {
        const char* what;
        std::string name;
        bool renamed;
    };
    // The cases run in order. A name held by another zone and an empty name are refused silently;
    // the zone's own name is accepted and answered like a new one.
    const Case names[] = {{"another zone's name", "Zone 001", false},
                          {"empty", "", false},
                          {"its own name", "Zone 002", true},
                          {"a new name", "Stage", true}};
    for (const Case& c : names) {
        recorder->clear();
        post(new GenericEvent<std::string>(RenameZone, c.name));
        const std::vector<int> expected =
            c.renamed ? std::vector<int>{ZoneNameChanged, SaveSequence, SaveProject} : std::vector<int>();
        EXPECT_EQ(expected, answers()) << c.what;
    }
    EXPECT_EQ("Stage", application->getZones()[id]->getName());

    recorder->clear();
    // A toggle on a visible zone hides it and saves the project.
    post(new IdEvent(ToggleZoneVisibility, id));
    EXPECT_EQ((std::vector<int>{ZoneVisibilityChanged, SaveProject}), answers());
    EXPECT_FALSE(application->getZones()[id]->isVisible());

    recorder->clear();
    post(new IdEvent(RemoveZone, id));
    // On removal the project is saved before ZoneRemoved is posted.
    EXPECT_EQ((std::vector<int>{SaveProject, ZoneRemoved}), answers());
    EXPECT_EQ(0u, application->getZones().count(id));
    recorder->clear();
    // The default zone cannot be removed, and nothing is posted.
    post(new IdEvent(RemoveZone, application->getDefaultZone()->getId()));
    EXPECT_TRUE(answers().empty()) << "the default zone stays";
}

TEST_F(MappingEditTest, ZonesMoveAndResizeByWholePixels) {
    Zone* zone = addZone(30, "Stage", 10, 20, 40, 60);
    // Panel positions are rounded: 10.4 rounds to the current left edge of 10, so nothing is
    // posted, while 10.5 rounds to 11.
    post(new GenericIdEvent<double>(ZonePositionXEdited, 30, 10.4));
    EXPECT_EQ(0, recorder->count(MoveZoneTo)) << "rounds to the current edge";
    post(new GenericIdEvent<double>(ZonePositionXEdited, 30, 10.5));
    // A zone moves by its top-left corner, with the top kept at 20; a device moves by its center.
    EXPECT_EQ(CoordinateF(11, 20), recorder->last<GenericIdEvent<CoordinateF>>(MoveZoneTo)->getData());

    post(new SelectionEvent(SetMappingSelection, {}, {30}));
    recorder->clear();
    // With only the zone selected, its properties are posted after the save.
    post(new GenericListEvent<MoveMappingItemData>(MoveZones, {{30, 12.7, 22.2, false, false}}));
    EXPECT_EQ((std::vector<int>{ZoneMoved, SaveProject, ZoneProperties}), answers());
    // A move drops the fraction, so 12.7 gives a left of 12, and the width of 30 is kept, so the
    // right is 42; ZoneMoved still carries the unrounded point.
    EXPECT_EQ(12, zone->getLeft());
    EXPECT_EQ(42, zone->getRight());
    EXPECT_EQ(CoordinateF(12.7, 22.2), recorder->last<GenericIdEvent<CoordinateF>>(ZoneMoved)->getData());

    post(new SelectionEvent(SetMappingSelection, {2}, {30}));
    recorder->clear();
    post(new GenericListEvent<MoveMappingItemData>(MoveZones, {{30, 0, 0, false, false}}));
    // With a device selected as well, ZoneProperties is not posted.
    EXPECT_EQ((std::vector<int>{ZoneMoved, SaveProject}), answers()) << "a device is selected too";
    recorder->clear();
    post(new GenericListEvent<MoveMappingItemData>(MoveZones, {{99, 0, 0, false, false}}));
    EXPECT_TRUE(answers().empty()) << "an unknown zone: not even saved";

    recorder->clear();
    // The width of -1 is skipped, and 15.9 x 7.5 is cut to 15 x 7 with one ZoneResized and a save.
    post(new GenericListEvent<ResizeMappingItemData>(ResizeZones, {{30, -1, 5, false}, {30, 15.9, 7.5, false}}));
    EXPECT_EQ((std::vector<int>{ZoneResized, SaveProject}), answers());
    EXPECT_EQ(15, zone->getWidth());
    EXPECT_EQ(7, zone->getHeight());
}

TEST_F(MappingEditTest, CanvasSizesAreRoundedAndLimited) {
    struct Case {
        double width, height;
        int message;
        SizeF size;
    };
    // Width 12 or height under 16 gives message 10, and either side over 1024 gives 11; 12 x 2000
    // gives 10, so the small check wins. Accepted widths are adjusted (13 to 16, 1022 to 1024,
    // 100.5 to 100), while the height passes unrounded (200.25).
    const Case cases[] = {{13, 16, 0, {16, 16}},      {12, 16, 10, {}},     {16, 15.9, 10, {}},
                          {12, 2000, 10, {}},          {1024, 1024, 0, {1024, 1024}},
                          {1022, 100, 0, {1024, 100}}, {1025, 100, 11, {}}, {100, 1024.5, 11, {}},
                          {100.5, 200.25, 0, {100, 200.25}}};
    for (const Case& c : cases) {
        recorder->clear();
        post(new GenericIdEvent<SizeF>(ResizeCanvas, 0, SizeF(c.width, c.height)));
        const std::string what = std::to_string(c.width) + " x " + std::to_string(c.height);
        EXPECT_EQ(c.message, lastMessage()) << what;
        auto resized = recorder->last<GenericIdEvent<SizeF>>(CanvasResized);
        // A message means no CanvasResized was posted at all.
        if (c.message) {
            EXPECT_FALSE(resized) << what;
        } else {
            ASSERT_TRUE(resized) << what;
            EXPECT_EQ(c.size, resized->getData()) << what;
        }
    }
    recorder->clear();
    // The view gets the size as posted, while the default zone's right and bottom drop the
    // fractions: 320 and 240.
    post(new GenericIdEvent<SizeF>(CanvasResized, 0, SizeF(320.7, 240.2)));
    EXPECT_EQ((std::vector<int>{MappingViewCanvasResized}), answers());
    EXPECT_EQ(SizeF(320.7, 240.2), recorder->last<GenericIdEvent<SizeF>>(MappingViewCanvasResized)->getData());
    EXPECT_EQ(320, application->getDefaultZone()->getRight());
    EXPECT_EQ(240, application->getDefaultZone()->getBottom());
}

TEST_F(MappingEditTest, CroppingTakesThePlacedDevicesAndTheGridSwitchesToggle) {
    // Only the placed device is carried in the crop event, since the loose one is not on the
    // canvas.
    post(new GenericEvent<RectD>(CropCanvasToRect, RectD(5, 65, 10, 110)));
    auto crop = recorder->last<CropCanvasToDevicesEvent>(CropCanvasToDevices);
    ASSERT_TRUE(crop);
    EXPECT_EQ(CoordinateF(10, 5), crop->getTranslate());
    // The new size is 110 - 10 by 65 - 5.
    EXPECT_EQ(SizeF(100, 60), crop->getNewSize());
    ASSERT_EQ(1u, crop->getDevices().size());
    EXPECT_EQ(2, crop->getDevices().front().getUniqueId());

    // Two rounds prove the switch flips both ways, each posting the new state as 1 or 0.
    for (int round = 0; round < 2; ++round) {
        const bool shown = application->getShowGrid();
        recorder->clear();
        post(ToggleShowGrid);
        EXPECT_EQ((std::vector<int>{ShowGridChanged, RefreshToolbar, SaveApplication}), answers());
        EXPECT_EQ(shown ? 0 : 1, recorder->last<GenericEvent<int>>(ShowGridChanged)->getData());
    }
    recorder->clear();
    // Snap to grid starts off in the fixture, so one toggle turns it on.
    post(ToggleSnapToGrid);
    EXPECT_EQ((std::vector<int>{SnapToGridChanged, RefreshToolbar, SaveApplication}), answers());
    EXPECT_TRUE(application->getSnapToGrid());
}

}  // namespace
