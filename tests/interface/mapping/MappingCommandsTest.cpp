// The mapping page's own undo commands pushed on the stack, undone and
// redone: the events each posts in each direction with its log line, and
// what they carry. The split commands and the LED output command are applied
// and checked the same way.

#include <QUndoStack>

#include "MappingWorld.h"
#include "mapping/ChangeDeviceCommand.h"
#include "mapping/DeleteItemCommand.h"
#include "mapping/ResizeMappingItemCommand.h"
#include "mapping/SplitDeviceCommand.h"
#include "mapping/TrellForceChangeLEDOutputLengthCommand.h"
#include "mapping/UnsplitDeviceCommand.h"
#include "mapping/UpdateDeviceArtNetCommand.h"
#include "model/MoveMappingItemData.h"
#include "model/ResizeMappingItemData.h"

namespace {

typedef GenericPairEvent<std::vector<long long>, std::vector<long long>> SelectionEvent;

class MappingCommandsTest : public MappingWorld {
protected:
    // Redo (by the push), undo, redo: the signals of each step and its log lines.
    struct Steps {
        std::vector<int> redo, undo, again;
        std::vector<std::string> logs;
    };
    // QUndoStack::push runs redo, so the first recording is the redo step. The recorder is cleared
    // before each step so each list holds only that step's signals; the logs are read once, after
    // all three steps, so they hold three lines.
    Steps run(QUndoCommand* command) {
        Steps steps;
        QUndoStack stack;
        recorder->clear();
        stack.push(command);
        steps.redo = recorder->signalList();
        releaseZones();
        recorder->clear();
        stack.undo();
        steps.undo = recorder->signalList();
        releaseZones();
        recorder->clear();
        stack.redo();
        steps.again = recorder->signalList();
        steps.logs = logger->userLogs();
        releaseZones();
        return steps;
    }
    // The zone service's part: the zones handed over in AddZone are kept by the test.
    void releaseZones() {
        // A dynamic cast keeps only AddZone events that carry a zone; each zone's pointer goes
        // into kept, which frees it when the fixture is destroyed.
        for (const auto& event : recorder->of(AddZone))
            if (auto e = std::dynamic_pointer_cast<GenericPEvent<Zone>>(event)) kept.emplace_back(e->getData());
    }
    std::vector<std::unique_ptr<Zone>> kept;
};

// Each case builds a fresh command, runs it on its own stack, and expects redo after undo to post
// exactly what the first redo did. A command with a log name writes three lines, the name with "
// redo", " undo" and " redo"; a null log means none.
TEST_F(MappingCommandsTest, EachCommandPostsItsEventsBothWays) {
    const Zone zone("Stage", 1, 2, 11, 22, true);
    struct Case {
        const char* name;
        std::function<QUndoCommand*()> make;
        std::vector<int> redo, undo;
        const char* log;  // nullptr: the command writes none
    };
    const Case cases[] = {
        {"resize, selecting", [] { return new ResizeMappingItemCommand(7, true, true, 4, 2, 6, 3, 10, 10, 11, 10.5); },
         {93, 138, 136, 122, 143, 93}, {93, 138, 136, 122, 143, 93}, "ResizeMappingItemCommand"},
        {"resize, not selecting",
         [] { return new ResizeMappingItemCommand(7, true, false, 4, 2, 6, 3, 10, 10, 11, 10.5); },
         {138, 136, 122, 143}, {138, 136, 122, 143}, "ResizeMappingItemCommand"},
        {"delete", [&zone] { return new DeleteItemCommand({Device()}, {zone}); }, {160, 82}, {155, 87, 93},
         "DeleteItemCommand"},
        {"delete zones only", [&zone] { return new DeleteItemCommand(std::vector<Zone>{zone}); }, {82}, {87, 93},
         "DeleteItemCommand"},
        {"rename", [] { return new ChangeDeviceCommand(7, "", "Left bar"); }, {93, 157, 93}, {93, 157, 93},
         "ChangeDeviceCommand"},
        {"Art-Net address",
         [] {
             auto* command = new UpdateDeviceArtNetCommand(7);
             command->setSubnet(1, 2);
             command->setUniverse(3, 4);
             command->setChannel(5, 6);
             return command;
         },
         {119, 120, 121}, {119, 120, 121}, "UpdateDeviceArtNetCommand"},
        {"Art-Net universe only",
         [] {
             auto* command = new UpdateDeviceArtNetCommand(7);
             command->setUniverse(3, 4);
             return command;
         },
         {120}, {120}, "UpdateDeviceArtNetCommand"},
        {"output length", [] { return new TrellForceChangeLEDOutputLengthCommand(9, 2, 64, 100); }, {432}, {432},
         nullptr},
    };
    for (const Case& c : cases) {
        // The logger is cleared per case, so each case sees only its own log lines.
        logger->clear();
        Steps steps = run(c.make());
        EXPECT_EQ(steps.redo, c.redo) << c.name;
        EXPECT_EQ(steps.undo, c.undo) << c.name;
        EXPECT_EQ(steps.again, c.redo) << c.name;
        std::vector<std::string> expected;
        if (c.log) expected = {std::string(c.log) + " redo", std::string(c.log) + " undo", std::string(c.log) + " redo"};
        EXPECT_EQ(steps.logs, expected) << c.name;
    }
}

// Records with the flag true (7 and 8) are treated as devices and the one with false (30) as a
// zone. Undo posts the old values: width 5 for device 8, 10x8 for zone 30, x 10 for device 7 and y
// 2 for the zone. The selection is posted both before and after the edit.
TEST_F(MappingCommandsTest, ResizeSortsItsRecordsByKindAndSelectsThemAroundTheEdit) {
    std::vector<ResizeMappingItemRecord> records = {
        {7, SizeF(4, 2), SizeF(6, 3), CoordinateF(10, 10), CoordinateF(11, 10.5), true},
        {8, SizeF(5, 5), SizeF(7, 5), CoordinateF(20, 20), CoordinateF(21, 20), true},
        {30, SizeF(10, 8), SizeF(12, 9), CoordinateF(1, 2), CoordinateF(0, 1), false}};
    QUndoStack stack;
    stack.push(new ResizeMappingItemCommand(records));
    recorder->clear();
    stack.undo();
    auto selection = recorder->last<SelectionEvent>(SetMappingSelection);
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->getFirst(), (std::vector<long long>{7, 8}));
    EXPECT_EQ(selection->getSecond(), (std::vector<long long>{30}));
    EXPECT_EQ(recorder->count(SetMappingSelection), 2) << "before and after";
    auto devices = recorder->last<GenericListEvent<ResizeMappingItemData>>(ResizeDevices);
    ASSERT_TRUE(devices);
    ASSERT_EQ(devices->getList().size(), 2u);
    EXPECT_EQ(devices->getList()[1].id, 8);
    EXPECT_EQ(devices->getList()[1].width, 5);
    EXPECT_TRUE(devices->getList()[1].flag);
    auto zones = recorder->last<GenericListEvent<ResizeMappingItemData>>(ResizeZones);
    ASSERT_TRUE(zones);
    ASSERT_EQ(zones->getList().size(), 1u);
    EXPECT_EQ(zones->getList()[0].width, 10);
    EXPECT_EQ(zones->getList()[0].height, 8);
    auto moves = recorder->last<GenericListEvent<MoveMappingItemData>>(MoveDevices);
    ASSERT_TRUE(moves);
    EXPECT_EQ(moves->getList()[0].x, 10);
    EXPECT_FALSE(moves->getList()[0].changed);
    auto zoneMoves = recorder->last<GenericListEvent<MoveMappingItemData>>(MoveZones);
    ASSERT_TRUE(zoneMoves);
    EXPECT_EQ(zoneMoves->getList()[0].y, 2);
}

// Pushing posts UnmapDevice and RemoveZone by id. Undo restores the device with its own centre and
// rotation, and re-adds a new Zone with the old id, name, right edge and hidden state.
TEST_F(MappingCommandsTest, DeleteRestoresItsOwnCopiesAndSelectsThem) {
    Device device;
    device.setUniqueId(7);
    device.setCenter(CoordinateF(5, 6));
    device.setSize(SizeF(8, 1));
    device.setRotation(90);
    Zone zone("Stage Left 2", 1, 2, 11, 22, false);
    QUndoStack stack;
    stack.push(new DeleteItemCommand({device}, {zone}));
    EXPECT_EQ(posted<IdEvent>(UnmapDevice).at(0)->getId(), 7);
    EXPECT_EQ(posted<IdEvent>(RemoveZone).at(0)->getId(), zone.getId());
    recorder->clear();
    stack.undo();
    auto restored = recorder->last<GenericPEvent<Device>>(RestoreDevice);
    ASSERT_TRUE(restored && restored->getData());
    EXPECT_EQ(restored->getData()->getCenter().x, 5);
    EXPECT_EQ(restored->getData()->getRotation(), 90);
    auto added = recorder->last<GenericPEvent<Zone>>(AddZone);
    ASSERT_TRUE(added && added->getData());
    // The AddZone event hands over a raw zone, so the test takes ownership here.
    std::unique_ptr<Zone> fresh(added->getData());
    EXPECT_EQ(fresh->getId(), zone.getId()) << "a fresh copy with the old id";
    EXPECT_EQ(fresh->getName(), "Stage Left 2");
    EXPECT_EQ(fresh->getRight(), 22);
    EXPECT_FALSE(fresh->isVisible());
    auto selection = recorder->last<SelectionEvent>(SetMappingSelection);
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->getFirst(), std::vector<long long>{7});
    EXPECT_EQ(selection->getSecond(), std::vector<long long>{zone.getId()});
}

// Undo posts the old name even when it is empty, so renaming a device and undoing clears the name
// rather than skipping the event.
TEST_F(MappingCommandsTest, RenamingAndUndoingPostsTheOldNameEvenWhenEmpty) {
    QUndoStack stack;
    stack.push(new ChangeDeviceCommand(7, "", "Left bar"));
    EXPECT_EQ(posted<GenericIdEvent<std::string>>(RenameDevice).back()->getData(), "Left bar");
    stack.undo();
    auto renamed = posted<GenericIdEvent<std::string>>(RenameDevice).back();
    EXPECT_EQ(renamed->getId(), 7);
    EXPECT_EQ(renamed->getData(), "");
}

// The channel goes from 5 to 6: redo posts 6 and undo posts 5. The output length goes from 64 to
// 100, so redo, undo and redo post 100, 64, 100, with the first two fields (9 and 2) carried
// through unchanged.
TEST_F(MappingCommandsTest, ArtNetAndOutputValuesGoBothWays) {
    QUndoStack stack;
    auto* address = new UpdateDeviceArtNetCommand(7);
    address->setChannel(5, 6);
    stack.push(address);
    stack.undo();
    auto channels = posted<GenericIdEvent<double>>(SetDeviceChannel);
    ASSERT_EQ(channels.size(), 2u);
    EXPECT_EQ(channels[0]->getData(), 6);
    EXPECT_EQ(channels[1]->getData(), 5);

    stack.push(new TrellForceChangeLEDOutputLengthCommand(9, 2, 64, 100));
    stack.undo();
    stack.redo();
    auto lengths = posted<GenericTripletEvent<unsigned int, unsigned int, unsigned int>>(SetTrellForceOutputLength);
    ASSERT_EQ(lengths.size(), 3u);
    std::vector<unsigned int> values;
    for (const auto& length : lengths) values.push_back(length->getThird());
    EXPECT_EQ(values, (std::vector<unsigned int>{100, 64, 100}));
    EXPECT_EQ(lengths[0]->getFirst(), 9u);
    EXPECT_EQ(lengths[0]->getSecond(), 2u);
}

// Run directly, without a stack: each redo posts one request carrying its argument (5, or true),
// both undos post nothing, and neither command logs.
TEST_F(MappingCommandsTest, SplitCommandsPostTheirRequestAndNothingOnUndo) {
    SplitDeviceCommand split(7, 5);
    split.redo();
    split.undo();
    UnsplitDeviceCommand unsplit(7, true);
    unsplit.redo();
    unsplit.undo();
    EXPECT_EQ(recorder->signalList(), (std::vector<int>{SplitMappedDevice, UnsplitMappedDevice}));
    EXPECT_EQ(posted<GenericIdEvent<int>>(SplitMappedDevice)[0]->getData(), 5);
    EXPECT_TRUE(posted<GenericIdEvent<bool>>(UnsplitMappedDevice)[0]->getData());
    EXPECT_TRUE(logger->userLogs().empty()) << "they log nothing";
}

}  // namespace
