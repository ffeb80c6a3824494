// Every undo command pushed on a QUndoStack, undone and redone: the events
// each posts in each direction, in order, with its log line, and fresh copies
// of cues and zones with the same ids on every step.

#include <QUndoStack>

#include <functional>
#include <memory>

#include "SequenceFixture.h"
#include "common/AddDeviceCommand.h"
#include "common/AddSequenceCellMappingCommand.h"
#include "common/AddVisualCommand.h"
#include "common/AddZoneCommand.h"
#include "common/ChangeEffectSettingsCommand.h"
#include "common/ChangeMixingSettingsCommand.h"
#include "common/ChangeVisualColorCommand.h"
#include "common/ChangeVisualSettingsCommand.h"
#include "common/CommandEvent.h"
#include "common/CropDeviceCanvasCommand.h"
#include "common/DeleteSequenceCellMappingCommand.h"
#include "common/DeleteSequenceCommand.h"
#include "common/DeleteVisualCommand.h"
#include "common/DeviceDivisorCommand.h"
#include "common/FlipDeviceCommand.h"
#include "common/MoveMappingItemCommand.h"
#include "common/MoveSequenceCellMappingCommand.h"
#include "common/MoveVisualCommand.h"
#include "common/ReplaceVisualCommand.h"
#include "common/ResizeCanvasCommand.h"
#include "common/ResizeVisualCommand.h"
#include "common/RotateDeviceCommand.h"
#include "common/TrellForceChangeLEDGroupProtocolCommand.h"
#include "model/CueSettingsEvent.h"
#include "model/MoveMappingItemData.h"
#include "model/RotateDeviceEventStruct.h"
#include "model/SequenceCellMappingEvent.h"

namespace {

// Sequence fixture for commands driven through their own undo stacks. No zone service takes the
// zones, so the fixture frees each zone an AddZone event carried.
class CommandTableTest : public SequenceFixture {
protected:
    void TearDown() override {
        // Zones are freed before the base teardown, while the recorder still holds their events.
        releaseZones();
        SequenceFixture::TearDown();
    }

    // The test stands in for the zone service, which keeps the zones handed to it.
    void releaseZones() {
        // Each AddZone event's zone is deleted once, and the recorder is then cleared so a later
        // call cannot delete it again. The cast skips events that carry no zone.
        for (const auto& event : recorder->of(AddZone))
            if (auto e = std::dynamic_pointer_cast<GenericPEvent<Zone>>(event)) delete e->getData();
        recorder->clear();
    }

    // Returns the signals posted since the last clear, in order. Releasing the zones also clears
    // the recorder, so each call sees one step only.
    std::vector<int> posted() {
        std::vector<int> list = recorder->signalList();
        releaseZones();
        return list;
    }

    // A cue with only a name, an id and a layer set; every other field keeps its default.
    static PatternFile pattern(long long id, int layer) {
        PatternFile cue("p.pat");
        cue.setId(id);
        cue.setLayerIndex(layer);
        return cue;
    }
};

TEST_F(CommandTableTest, EachCommandPostsItsEventsInBothDirectionsWithItsLogLine) {
    addSequence("Intro");
    // Both cues must outlive the table, because the lambdas below take them by reference.
    PatternFile oldCue = pattern(11, 1), newCue = pattern(12, 1);
    // One default device, passed by reference to the crop command.
    std::list<Device> cropped(1);
    struct Case {
        const char* name;
        std::function<QUndoCommand*()> make;
        std::vector<int> redo, undo;
        bool logs;
    };
    // Each row holds a factory for a new command, the signals expected in order on push or redo
    // and on undo, and whether each step writes a user log line of the form "name redo" or "name
    // undo". For the cell mapping, naming an earlier sequence ("Outro") adds a second signal to
    // the undo, while an empty name leaves one.
    const Case cases[] = {
        {"DeviceDivisorCommand", [] { return new DeviceDivisorCommand(7, 2, 4); }, {158}, {158}, true},
        {"ChangeEffectSettingsCommand", [] { return new ChangeEffectSettingsCommand(11, EffectSettings(), EffectSettings()); },
         {267, 315, 407}, {267, 315, 407}, true},
        {"TrellForceChangeLEDGroupProtocolCommand", [] { return new TrellForceChangeLEDGroupProtocolCommand(1, 2, 3, 4); },
         {431}, {431}, false},
        {"ReplaceVisualCommand", [&] { return new ReplaceVisualCommand(&oldCue, &newCue); }, {222}, {222}, true},
        {"AddSequenceCellMappingCommand", [] { return new AddSequenceCellMappingCommand(1, 2, "", "Intro", DECK_B); },
         {323}, {324}, true},
        {"AddSequenceCellMappingCommand", [] { return new AddSequenceCellMappingCommand(1, 2, "Outro", "Intro", DECK_A); },
         {323}, {324, 323}, true},
        {"DeleteSequenceCellMappingCommand", [] { return new DeleteSequenceCellMappingCommand(1, 2, "Intro", DECK_A); },
         {324}, {323}, true},
        {"MoveSequenceCellMappingCommand", [] { return new MoveSequenceCellMappingCommand(1, 2, 3, 4, "Intro", DECK_A); },
         {324, 323}, {323, 324}, true},
        {"AddZoneCommand", [] { return new AddZoneCommand(Zone("Stage", 0, 0, 10, 10, true)); }, {87}, {82}, true},
        {"CropDeviceCanvasCommand", [&] { return new CropDeviceCanvasCommand(cropped, 5, 6, 100, 100, 50, 40); },
         {143, 169}, {143, 169}, true},
        {"ResizeCanvasCommand", [] { return new ResizeCanvasCommand(100, 100, 64, 32); }, {169}, {169}, true},
        {"RotateDeviceCommand", [] { return new RotateDeviceCommand(RotateDeviceItem(7, 0, 90)); }, {93, 124, 93},
         {93, 124, 93}, true},
        {"FlipDeviceCommand", [] { return new FlipDeviceCommand(FlipDeviceItem(7, 1, 0, 0, 0)); }, {93, 112, 93},
         {93, 112, 93}, true},
        {"ChangeMixingSettingsCommand", [] { return new ChangeMixingSettingsCommand(11, MixingSettings(), MixingSettings()); },
         {313, 407}, {267, 313, 407}, true},
        {"ChangeVisualSettingsCommand",
         [] { return new ChangeVisualSettingsCommand(11, VisualSettingsDto(), VisualSettingsDto(), PatternSettingsDto(), PatternSettingsDto()); },
         {311, 407}, {267, 311, 407}, true},
        {"AddDeviceCommand", [] { return new AddDeviceCommand(7, 10, 20); }, {154}, {160}, true},
        {"DeleteSequenceCommand", [] { return new DeleteSequenceCommand(); }, {283}, {407, 258}, true},
        {"AddVisualCommand", [&] { return new AddVisualCommand(newCue); }, {266}, {211}, true},
        {"DeleteVisualCommand", [&] { return new DeleteVisualCommand({&oldCue, &newCue}); }, {211}, {266}, true},
        {"MoveMappingItemCommand", [] { return new MoveMappingItemCommand(7, true, 1, 2, 3, 4); }, {93, 143, 136, 93},
         {93, 143, 136, 93}, true},
        {"MoveVisualCommand", [] { return new MoveVisualCommand({Coordinate(0, 1)}, {Coordinate(8, 2)}, {11}); }, {272},
         {272}, true},
        {"ResizeVisualCommand", [] { return new ResizeVisualCommand({11}, {SizeI(0, 8)}, {SizeI(0, 16)}); }, {274},
         {274}, true},
    };
    // Every row gets a new stack and a clean logger and recorder, so no row's events leak into the
    // next.
    for (const Case& c : cases) {
        QUndoStack stack;
        logger->clear();
        recorder->clear();
        // push runs redo at once, so the first check uses the redo list.
        stack.push(c.make());
        EXPECT_EQ(c.redo, posted()) << c.name << " pushed";
        stack.undo();
        EXPECT_EQ(c.undo, posted()) << c.name << " undone";
        stack.redo();
        EXPECT_EQ(c.redo, posted()) << c.name << " redone";
        // A logging command writes one line per step: redo, undo, redo.
        const std::vector<std::string> expected =
            c.logs ? std::vector<std::string>{std::string(c.name) + " redo", std::string(c.name) + " undo",
                                              std::string(c.name) + " redo"}
                   : std::vector<std::string>{};
        EXPECT_EQ(expected, logger->userLogs()) << c.name;
    }
    // The one departing line.
    QUndoStack stack;
    logger->clear();
    // This command is checked apart from the table because its redo line's text differs from its
    // undo line's, which the table's single name cannot build.
    stack.push(new ChangeVisualColorCommand(11, 1, 2));
    stack.undo();
    EXPECT_EQ((std::vector<std::string>{"ChangeVisaulColorCommand redo", "ChangeVisualColorCommand undo"}),
              logger->userLogs());
    // Undo sends the second argument, 1, as the cue colour.
    EXPECT_EQ(1, recorder->last<GenericIdEvent<int>>(SetCueColor)->getData());
}

TEST_F(CommandTableTest, ValuesGoOutOldOnUndoAndNewOnRedo) {
    QUndoStack stack;
    // Undo sends 4, the third argument.
    stack.push(new DeviceDivisorCommand(7, 2, 4));
    stack.undo();
    EXPECT_EQ(4, recorder->last<GenericIdEvent<int>>(SetDeviceDivisor)->getData()) << "the old divisor exactly";

    // Undo maps the earlier sequence, Outro, back to bank 3 cell 5 on deck B. All four fields come
    // from the command's arguments.
    stack.push(new AddSequenceCellMappingCommand(3, 5, "Outro", "Intro", DECK_B));
    stack.undo();
    auto back = recorder->last<SequenceCellMappingEvent>(MapSequenceToCell);
    EXPECT_EQ("Outro", back->getSequenceName());
    EXPECT_EQ(3, back->getBankNumber());
    EXPECT_EQ(5, back->getCellNumber());
    EXPECT_EQ(DECK_B, back->getDeckId());

    // The selection goes out before and after the change, the same event twice.
    recorder->clear();
    // Each device carries a second and a third value. Redo sends the third (180 for device 8) and
    // undo sends the second (20).
    stack.push(new RotateDeviceCommand({RotateDeviceItem(7, 10, 90), RotateDeviceItem(8, 20, 180)}));
    std::vector<std::shared_ptr<Event>> selections = recorder->of(SetMappingSelection);
    ASSERT_EQ(2u, selections.size());
    // The same event object is posted twice, which is checked by comparing addresses.
    EXPECT_EQ(selections[0].get(), selections[1].get());
    auto devices = std::dynamic_pointer_cast<GenericPairEvent<std::vector<long long>, std::vector<long long>>>(selections[0]);
    EXPECT_EQ((std::vector<long long>{7, 8}), devices->getFirst());
    auto rotations = recorder->last<GenericEvent<std::vector<RotateDeviceEventStruct>>>(RotateDevices);
    EXPECT_EQ(180, rotations->getData()[1].rotation);
    stack.undo();
    rotations = recorder->last<GenericEvent<std::vector<RotateDeviceEventStruct>>>(RotateDevices);
    EXPECT_EQ(20, rotations->getData()[1].rotation);

    // Moving only zones still sends an empty device list.
    recorder->clear();
    // false marks the item as a zone. The undo then fills the zone list and still posts the device
    // list, empty.
    stack.push(new MoveMappingItemCommand(MovedMappingItem(40, 1, 2, 3, 4, false)));
    stack.undo();
    auto devicesMoved = recorder->last<GenericListEvent<MoveMappingItemData>>(MoveDevices);
    auto zonesMoved = recorder->last<GenericListEvent<MoveMappingItemData>>(MoveZones);
    EXPECT_TRUE(devicesMoved->getList().empty());
    ASSERT_EQ(1u, zonesMoved->getList().size());
    // The undo reports x as 1, the first coordinate given, which is the old position.
    EXPECT_EQ(1, zonesMoved->getList()[0].x);
    EXPECT_FALSE(zonesMoved->getList()[0].changed);
    EXPECT_TRUE(zonesMoved->getList()[0].showProperties);

    // The crop moves every device back by the rectangle's corner, each reported as changed.
    Device device;
    device.setUniqueId(9);
    device.setCenter(CoordinateF(30, 40));
    // The device centre is (30, 40) and the crop corner is (10, 15). Redo reports (20, 25), that
    // is 30-10 and 40-15, and shrinks the canvas from 100 by 100 to 50 by 40.
    stack.push(new CropDeviceCanvasCommand({device}, 10, 15, 100, 100, 50, 40));
    auto cropped = recorder->last<GenericListEvent<MoveMappingItemData>>(MoveDevices)->getList();
    ASSERT_EQ(1u, cropped.size());
    EXPECT_EQ(20, cropped[0].x);
    EXPECT_EQ(25, cropped[0].y);
    EXPECT_TRUE(cropped[0].changed && cropped[0].showProperties);
    EXPECT_EQ(SizeF(50, 40), recorder->last<GenericIdEvent<SizeF>>(ResizeCanvas)->getData());
    // Undo puts the device back at x 30 and the canvas back at 100 by 100.
    stack.undo();
    EXPECT_EQ(30, recorder->last<GenericListEvent<MoveMappingItemData>>(MoveDevices)->getList()[0].x);
    EXPECT_EQ(SizeF(100, 100), recorder->last<GenericIdEvent<SizeF>>(ResizeCanvas)->getData());
    // Here this only clears the recorder, because no zone was added.
    releaseZones();

    // The visual settings go out whole, with the lists the panel offers.
    VisualSettingsDto oldVisual, newVisual;
    // The zone list, zone name and fill flag do not change. The checks below make sure undo sends
    // them too, not only the changed play count.
    oldVisual.getZones().emplace_back(3, "Stage");
    oldVisual.setZoneName("Stage");
    oldVisual.setCanFillLayer(true);
    newVisual = oldVisual;
    newVisual.setPlayTimes(3);
    PatternSettingsDto oldPattern;
    oldPattern.setFonts({"Sans", "Serif"});
    oldPattern.setShapes({ShapeItem("Circle", nullptr), ShapeItem("Star", nullptr)});
    // Old and new pattern settings are the same object, yet the fonts and shapes must still come
    // back on undo.
    stack.push(new ChangeVisualSettingsCommand(11, oldVisual, newVisual, oldPattern, oldPattern));
    stack.undo();
    auto restored = recorder->last<CueSettingsEvent>(CueVisualSettingsRestored);
    ASSERT_TRUE(restored);
    ASSERT_EQ(1u, restored->getVisualSettings().getZones().size());
    EXPECT_EQ("Stage", restored->getVisualSettings().getZoneName());
    EXPECT_TRUE(restored->getVisualSettings().isCanFillLayer());
    EXPECT_EQ((std::vector<std::string>{"Sans", "Serif"}), restored->getPatternSettings().getFonts());
    ASSERT_EQ(2u, restored->getPatternSettings().getShapes().size());
    EXPECT_EQ("Star", restored->getPatternSettings().getShapes()[1].getName());
}

TEST_F(CommandTableTest, CuesAndZonesGoOutAsFreshCopiesWithTheSameIds) {
    PatternFile cue = pattern(21, 3);
    cue.setStartCell(16);
    QUndoStack stack;
    // Push, undo, redo: two insertions with a removal between them.
    stack.push(new AddVisualCommand(cue));
    stack.undo();
    stack.redo();
    std::vector<std::shared_ptr<Event>> inserted = recorder->of(InsertCues);
    ASSERT_EQ(2u, inserted.size());
    auto first = std::dynamic_pointer_cast<GenericEvent<std::vector<VisualPositionElement*>>>(inserted[0]);
    auto second = std::dynamic_pointer_cast<GenericEvent<std::vector<VisualPositionElement*>>>(inserted[1]);
    ASSERT_EQ(1u, first->getData().size());
    // The two insertions carry different objects with the same id and start, so each step makes
    // its own copy.
    EXPECT_NE(first->getData()[0], second->getData()[0]);
    EXPECT_EQ(21, second->getData()[0]->getId());
    EXPECT_EQ(16, second->getData()[0]->getStartCell());
    EXPECT_NE(nullptr, dynamic_cast<PatternFile*>(second->getData()[0])) << "of the kind it was made with";
    // The removal carries only the id.
    EXPECT_EQ(std::vector<long long>{21}, recorder->last<GenericListEvent<long long>>(RemoveCues)->getList());

    // A replacement carries a fresh copy of the cue coming in and the id of the one going.
    recorder->clear();
    PatternFile incoming = pattern(23, 3);
    // The outgoing cue is the one the add used. On undo it comes back as a copy that keeps start
    // cell 16.
    stack.push(new ReplaceVisualCommand(&cue, &incoming));
    stack.undo();
    // Push and undo give exactly two replace events, redo's first and then undo's.
    std::vector<std::shared_ptr<Event>> replaced = recorder->of(ReplaceCues);
    ASSERT_EQ(2u, replaced.size());
    auto redone = std::dynamic_pointer_cast<GenericPairEvent<VisualPositionElement*, long long>>(replaced[0]);
    auto undone = std::dynamic_pointer_cast<GenericPairEvent<VisualPositionElement*, long long>>(replaced[1]);
    ASSERT_TRUE(redone && undone);
    EXPECT_EQ(23, redone->getFirst()->getId());
    EXPECT_EQ(21, redone->getSecond());
    EXPECT_EQ(21, undone->getFirst()->getId());
    EXPECT_EQ(16, undone->getFirst()->getStartCell());
    EXPECT_EQ(23, undone->getSecond());

    // The command needs nothing of the caller's cue once made.
    auto video = std::make_unique<SystemVideoFile>("/clips/a.mp4");
    video->setId(22);
    stack.push(new AddVisualCommand(*video));
    // The caller's video file is destroyed right after the push, yet the redo still inserts a cue
    // named by its path.
    video.reset();
    stack.undo();
    stack.redo();
    auto last = recorder->last<GenericEvent<std::vector<VisualPositionElement*>>>(InsertCues);
    EXPECT_EQ("/clips/a.mp4", last->getData()[0]->getName());

    recorder->clear();
    Zone zone("Stage", 1, 2, 3, 4, true);
    stack.push(new AddZoneCommand(zone));
    stack.undo();
    stack.redo();
    std::vector<std::shared_ptr<Event>> zones = recorder->of(AddZone);
    ASSERT_EQ(2u, zones.size());
    // Two different zone objects, both with the original's id. TearDown frees them through
    // releaseZones.
    Zone* a = std::dynamic_pointer_cast<GenericPEvent<Zone>>(zones[0])->getData();
    Zone* b = std::dynamic_pointer_cast<GenericPEvent<Zone>>(zones[1])->getData();
    EXPECT_NE(a, b);
    EXPECT_EQ(zone.getId(), b->getId());
    EXPECT_EQ(zone.getId(), recorder->last<IdEvent>(RemoveZone)->getId());
}

TEST_F(CommandTableTest, TheCommandEventCarriesButNeverOwnsItsCommand) {
    // Owned by the unique_ptr, not by the event.
    auto command = std::make_unique<ResizeCanvasCommand>(1, 2, 3, 4);
    {
        // The event is made and destroyed inside this block, and the command must still work
        // afterwards.
        CommandEvent event(command.get());
        EXPECT_EQ(PushUndoCommand, event.getSignal());
        EXPECT_EQ(command.get(), event.getCommand());
    }
    // A redo outside any stack posts the resize once, showing the event's end left the command
    // whole.
    command->redo();
    EXPECT_EQ(1, recorder->count(ResizeCanvas));
}

}  // namespace
