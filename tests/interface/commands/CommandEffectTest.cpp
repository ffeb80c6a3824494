// Undo commands against the programming and mapping controllers: undo and
// redo change the model as the edit did, any number of times, and an undo
// after the selection moved on still reaches the cue that was edited.

#include <algorithm>

#include <QUndoStack>

#include "FakeTrellNet.h"
#include "ProgrammingFixture.h"
#include "common/AddDeviceCommand.h"
#include "common/AddVisualCommand.h"
#include "common/ChangeEffectSettingsCommand.h"
#include "common/ChangeMixingSettingsCommand.h"
#include "common/ChangeVisualSettingsCommand.h"
#include "common/DeleteSequenceCommand.h"
#include "common/DeleteVisualCommand.h"
#include "common/MoveMappingItemCommand.h"
#include "common/ReplaceVisualCommand.h"
#include "controllers/MappingController.h"
#include "controllers/PerformanceController.h"
#include "model/Layer.h"
#include "persistence/SequenceFileRoom.h"
#include "services/SequenceRoom.h"
#include "services/TrellNetServiceImpl.h"

namespace {

// Programming fixture with a fresh fake TrellNet table behind the service, a registered mapping
// controller, and one undo stack shared by every push in a test.
class CommandEffectTest : public ProgrammingFixture {
protected:
    // The fake is reset before its table is copied, so each test starts from the same table. The
    // service then gets a pointer to the fixture's copy, and the mapping controller is made only
    // once that service is in place.
    void SetUp() override {
        ProgrammingFixture::SetUp();
        FakeTrellNet::instance().reset();
        table = FakeTrellNet::table();
        T_StaticSingleton<ServiceManager>::Instance().setTrellNetService(std::make_shared<TrellNetServiceImpl>(&table));
        mapping = std::make_unique<Registered<MappingController>>();
    }
    // The stack is cleared first, so its commands are destroyed while the mapping controller and
    // the programming fixture still exist, not later when the members go. Uninstalling the
    // sequence room removes any size check a test put in.
    void TearDown() override {
        stack.clear();
        mapping.reset();
        SequenceRoom::install(nullptr);
        ProgrammingFixture::TearDown();
    }

    // The installed service reads this through a pointer, so it has to live as long as that
    // service is in use.
    TrellNetService table{};
    std::unique_ptr<Registered<MappingController>> mapping;
    // Members are destroyed in reverse order, so the stack would go before the controller and the
    // table even without the clear in TearDown.
    QUndoStack stack;
};

TEST_F(CommandEffectTest, SettingsUndoneAfterTheSelectionMovedOnReachTheEditedCue) {
    // Two cues, on layers 1 and 2, each start at cell 0 and run eight cells. They get the same
    // transparency, play count and effect, so a change shows on one of them alone.
    PatternFile* a = placeCue(1, 0, 8);
    PatternFile* b = placeCue(2, 0, 8);
    a->getMixingSettings().setTransparency(255);
    b->getMixingSettings().setTransparency(255);
    a->getVisualSettings().setPlayTimes(1);
    b->getVisualSettings().setPlayTimes(1);
    // Both cues share one effect object, so the later check on b compares pointers and proves b
    // still holds this very instance.
    auto before = std::make_shared<VisualEffect>("Before", 1);
    a->setEffect(before);
    b->setEffect(before);
    selectCues({a->getId()});

    // Only the transparency differs between old and new: 255 before, 100 after.
    MixingSettings oldMixing = a->getMixingSettings(), newMixing = oldMixing;
    newMixing.setTransparency(100);
    stack.push(new ChangeMixingSettingsCommand(a->getId(), oldMixing, newMixing));
    // These are default settings with only the effect set. Like the other two commands, this one
    // gets a's id rather than the selection.
    EffectSettings oldEffect, newEffect;
    oldEffect.setEffect(before);
    newEffect.setEffect(std::make_shared<VisualEffect>("After", 1));
    stack.push(new ChangeEffectSettingsCommand(a->getId(), oldEffect, newEffect));
    VisualSettings oldVisual = a->getVisualSettings(), newVisual = oldVisual;
    newVisual.setPlayTimes(4);
    // Old and new pattern settings are the same, so this command changes only the play count, from
    // 1 to 4.
    stack.push(new ChangeVisualSettingsCommand(a->getId(), VisualSettingsDto(oldVisual), VisualSettingsDto(newVisual),
                                               PatternSettingsDto(a->getPatternSettings()),
                                               PatternSettingsDto(a->getPatternSettings())));
    EXPECT_EQ(100, a->getMixingSettings().getTransparency());
    EXPECT_EQ("After", a->getEffect()->getName());
    EXPECT_EQ(4, a->getVisualSettings().getPlayTimes());

    // The selection now points at b, yet the undos must still land on a. That shows each command
    // finds its cue by the id it was made with.
    selectCues({b->getId()});
    // Undos run in reverse push order: play count, then effect, then transparency.
    stack.undo();
    stack.undo();
    stack.undo();
    EXPECT_EQ(1, a->getVisualSettings().getPlayTimes());
    EXPECT_EQ("Before", a->getEffect()->getName());
    EXPECT_EQ(255, a->getMixingSettings().getTransparency());
    EXPECT_EQ(1, b->getVisualSettings().getPlayTimes()) << "the cue selected now is left alone";
    EXPECT_EQ(before, b->getEffect());
    EXPECT_EQ(255, b->getMixingSettings().getTransparency());

    // b is selected again so the redo also runs while a is not selected.
    selectCues({b->getId()});
    // All three commands are undone, so one redo reapplies only the first one pushed, the
    // transparency change. The effect and play count stay as undone.
    stack.redo();
    EXPECT_EQ(100, a->getMixingSettings().getTransparency());
    EXPECT_EQ(255, b->getMixingSettings().getTransparency());
}

TEST_F(CommandEffectTest, OneUndoOfAFillPutsTheCueBackWhereItWas) {
    // Layer 2's 128-cell cue fixes the sequence length at 128 cells. The cue under test sits on
    // layer 1, from cell 4 for 80 cells.
    placeCue(2, 0, 128);
    PatternFile* cue = placeCue(1, 4, 80);
    const int length = sequence->getDurationInCells();
    ASSERT_EQ(length, 128);
    selectCues({cue->getId()});
    VisualSettings before = cue->getVisualSettings(), filled = before;
    filled.setLayerOccupied(true);
    const PatternSettingsDto pattern(cue->getPatternSettings());
    // Renders the cue's place as start+length, adding " full" when the cue fills its layer. It
    // reads 4+80 before the fill and 0+128 full after it.
    auto place = [&] {
        return std::to_string(cue->getStartCell()) + "+" + std::to_string(cue->getDurationInCells()) +
               (cue->getVisualSettings().isLayerOccupied() ? " full" : "");
    };
    const std::string wasPlace = "4+80", fullPlace = "0+" + std::to_string(length) + " full";
    // Old and new differ only in the layer-occupied flag. The command itself moves the cue to cell
    // 0 and stretches it to the sequence length.
    stack.push(new ChangeVisualSettingsCommand(cue->getId(), VisualSettingsDto(before), VisualSettingsDto(filled),
                                               pattern, pattern));
    EXPECT_EQ(place(), fullPlace) << "filled";
    // Two rounds show that undo restores start, length and flag together every time, not only on
    // the first undo.
    for (int cycle = 0; cycle < 2; ++cycle) {
        stack.undo();
        EXPECT_EQ(place(), wasPlace) << "undo " << cycle << ": the flag, the start and the length together";
        stack.redo();
        EXPECT_EQ(place(), fullPlace) << "redo " << cycle;
    }

    // Unchecked by hand the cue keeps its length; undoing that and then the
    // fill still finds the place the fill left.
    stack.push(new ChangeVisualSettingsCommand(cue->getId(), VisualSettingsDto(filled), VisualSettingsDto(before),
                                               pattern, pattern));
    // The flag is cleared but start 0 and length 128 stay, so the text has no " full".
    EXPECT_EQ(place(), "0+" + std::to_string(length));
    // Undoing the hand edit brings the flag back over the same 0+128 place. The next undo returns
    // the cue to 4+80.
    stack.undo();
    EXPECT_EQ(place(), fullPlace);
    stack.undo();
    EXPECT_EQ(place(), wasPlace);
}

TEST_F(CommandEffectTest, ReplacingAddingAndDeletingCuesCycleWithTheSameIds) {
    PatternFile* old = placeCue(1, 0, 8);
    const long long oldId = old->getId();
    // The incoming cue is a local object with id 900 on layer 1. The checks below reach it only
    // through the sequence, by that id.
    PatternFile dropped("long.pat");
    dropped.setId(900);
    dropped.setLayerIndex(1);
    dropped.setDurationInCells(8);
    stack.push(new ReplaceVisualCommand(old, &dropped));
    // Each of the three rounds starts and ends with the replacement in place. The selection
    // follows whichever of the two cues is in the sequence.
    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        EXPECT_EQ(nullptr, sequence->getElement(oldId));
        ASSERT_NE(nullptr, sequence->getElement(900));
        EXPECT_EQ("long.pat", sequence->getElement(900)->getName());
        EXPECT_EQ(std::vector<long long>{900}, pmc()->getSelectedCueIds());
        stack.undo();
        EXPECT_EQ(nullptr, sequence->getElement(900));
        ASSERT_NE(nullptr, sequence->getElement(oldId));
        EXPECT_EQ(std::vector<long long>{oldId}, pmc()->getSelectedCueIds());
        stack.redo();
    }

    PatternFile added("p.pat");
    added.setId(901);
    added.setLayerIndex(4);
    added.setStartCell(8);
    added.setDurationInCells(8);
    // Id 901 goes on layer 4 from cell 8. The layer check shows the cue ends up on the layer its
    // index names.
    stack.push(new AddVisualCommand(added));
    ASSERT_NE(nullptr, sequence->getElement(901));
    EXPECT_EQ(sequence->getLayer(4), sequence->getElement(901)->getLayer());
    // One command deletes both cues, so one undo brings both back.
    stack.push(new DeleteVisualCommand({sequence->getElement(901), sequence->getElement(900)}));
    EXPECT_EQ(nullptr, sequence->getElement(901));
    EXPECT_EQ(nullptr, sequence->getElement(900));
    stack.undo();
    EXPECT_NE(nullptr, sequence->getElement(901));
    EXPECT_NE(nullptr, sequence->getElement(900));
    // This second undo reverses the add, taking 901 out again.
    stack.undo();
    EXPECT_EQ(nullptr, sequence->getElement(901));
}

// A replacement is one change: where the sequence file has no room for the
// cue coming back, an undo (or a redo) leaves both cues as they are, and the
// user is told once; with room it goes through.
TEST_F(CommandEffectTest, AReplacementTheSequenceFileCannotHoldLeavesBothCues) {
    // Once the file-based room check is installed, a change that would grow the sequence file past
    // its limit is refused. The fixture's TearDown uninstalls it.
    SequenceRoom::install(std::make_shared<SequenceFileRoom>());
    // A text-capable cue on layer 0 whose text pads the file, so that a chosen amount of room is
    // left.
    PatternFile* filler = placeCue(0, 0, 8);
    filler->getPatternSettings().setTextSupported(true);
    auto withText = [](PatternFile* cue, size_t length) {
        cue->getPatternSettings().setTextSupported(true);
        cue->getPatternSettings().setText(std::string(length, 't'));
    };
    struct Case {
        const char* what;
        size_t oldText, newText;
        bool undone;  // the step judged is the undo, else the redo after it
    };
    const Case cases[] = {
        {"an undo bringing back a longer cue", 300, 0, true},
        {"a redo bringing back a longer cue", 0, 300, false},
    };
    // Each of the four runs takes a fresh layer, so the ids 901 to 904 and each layer's cue count
    // stay apart.
    int layer = 0;
    for (const Case& c : cases) {
        // With 0 room the 300-character text cannot come back. With 1000 it can.
        for (long room : {0L, 1000L}) {
            SCOPED_TRACE(std::string(c.what) + (room ? ", with room" : ", without room"));
            // Commands from the previous run are dropped, so the undo and redo below act on this
            // run's replacement alone.
            stack.clear();
            // Plenty of room is left first, so placing the cue and pushing the replacement are
            // never refused.
            SequenceFixture::leaveRoom(sequence, filler, 100000);
            PatternFile* old = placeCue(++layer, 0, 8);
            withText(old, c.oldText);
            PatternFile dropped("long.pat");
            dropped.setId(900 + layer);
            dropped.setLayerIndex(layer);
            dropped.setDurationInCells(8);
            withText(&dropped, c.newText);
            const long long oldId = old->getId();
            stack.push(new ReplaceVisualCommand(old, &dropped));
            // In the redo case, an undo comes first so the short cue is in place. The redo is then
            // the step that brings the 300-character cue back.
            if (!c.undone) stack.undo();
            // "in" is the cue the judged step would bring back, and "out" is the one now in place.
            // In the first case, in is the old 300-character cue and out is the cue with empty
            // text.
            const long long in = c.undone ? oldId : dropped.getId();
            const long long out = c.undone ? dropped.getId() : oldId;
            ASSERT_NE(nullptr, sequence->getElement(out));
            ASSERT_EQ(nullptr, sequence->getElement(in));
            // leaveRoom returns the file's written size, so 0 room gives exactly
            // kMaxSequenceFileSize and 1000 gives 1000 less.
            ASSERT_EQ(kMaxSequenceFileSize - room, SequenceFixture::leaveRoom(sequence, filler, room));
            // Selection and log line count are taken after the room is set, so any later change
            // comes from the judged step alone.
            const std::vector<long long> selected = pmc()->getSelectedCueIds();
            const int linesBefore = fullLines();
            recorder->clear();
            if (c.undone)
                stack.undo();
            else
                stack.redo();
            // With room, the swap goes through: the cue comes in, is selected, and no message is
            // shown.
            if (room) {
                EXPECT_NE(nullptr, sequence->getElement(in));
                EXPECT_EQ(nullptr, sequence->getElement(out));
                EXPECT_EQ(std::vector<long long>{in}, pmc()->getSelectedCueIds());
                EXPECT_EQ(0, lastMessage());
                continue;
            }
            // Without room nothing moves. There is no removal or insertion event, the selection is
            // unchanged, one sequence-full message and one log line appear, and the file stays
            // exactly at its limit.
            EXPECT_NE(nullptr, sequence->getElement(out)) << "the cue in place stays";
            EXPECT_EQ(nullptr, sequence->getElement(in));
            EXPECT_EQ(0, recorder->count(CuesRemoved));
            EXPECT_EQ(0, recorder->count(CuesAdded));
            EXPECT_EQ(selected, pmc()->getSelectedCueIds());
            EXPECT_EQ(MESSAGE_SEQUENCE_FULL, lastMessage());
            EXPECT_EQ(linesBefore + 1, fullLines()) << "one line in the log";
            EXPECT_EQ(kMaxSequenceFileSize, SequencePersister("", "").writtenSize(sequence));

            // The undo stack took the refused step all the same: the step
            // back over it, once there is room, leaves the one cue in place.
            SequenceFixture::leaveRoom(sequence, filler, 100000);
            // This is the step opposite the refused one. Since the refused step never swapped the
            // cues, this one must not add out a second time.
            if (c.undone)
                stack.redo();
            else
                stack.undo();
            EXPECT_NE(nullptr, sequence->getElement(out));
            EXPECT_EQ(nullptr, sequence->getElement(in));
            // The run's own layer holds one element: out, with no duplicate.
            EXPECT_EQ(1, sequence->getLayer(layer)->getElementsCount()) << "no cue twice";
        }
    }
}

TEST_F(CommandEffectTest, AnUndoneDeletionBringsTheSequenceBackSelected) {
    // The cue on layer 2 lets the restore be checked for the sequence's content, not only its
    // name.
    PatternFile* kept = placeCue(2, 4, 8);
    const long long cueId = kept->getId();
    addSequence("Outro");
    // Intro is selected, so the delete takes Intro rather than Outro.
    post(new GenericEvent<std::string>(SelectSequence, "Intro"));
    stack.push(new DeleteSequenceCommand());
    EXPECT_EQ(nullptr, application->getSequenceByName("Intro"));
    // The recorder is cleared so the selection count below covers the undo alone.
    recorder->clear();
    stack.undo();
    Sequence* restored = application->getSequenceByName("Intro");
    ASSERT_NE(nullptr, restored);
    EXPECT_EQ(restored, application->getProgrammingCue());
    EXPECT_NE(nullptr, restored->getElement(cueId));
    EXPECT_EQ(1, recorder->count(SequenceSelected));
    // Either a file on disk or exactly one save request counts as proof that the restored sequence
    // gets saved.
    EXPECT_TRUE(std::filesystem::exists(sequencesFolder() + "Intro.sxml") || recorder->count(SaveSequence) == 1);

    // Redone, it copies the programming sequence of that moment.
    post(new GenericEvent<std::string>(SelectSequence, "Outro"));
    // With Outro selected, the redo deletes Outro while Intro stays. The undo after it brings
    // Outro back.
    stack.redo();
    EXPECT_EQ(nullptr, application->getSequenceByName("Outro"));
    stack.undo();
    EXPECT_NE(nullptr, application->getSequenceByName("Outro"));
}

// A cell given to another sequence while the deleted one was away keeps it.
TEST_F(CommandEffectTest, AnUndoneDeletionLeavesACellTakenSinceToItsNewSequence) {
    Registered<PerformanceController> performance;
    DeckCellSequenceMappings& grid = application->getDeckCellSequenceMappings();
    Sequence* outro = addSequence("Outro");
    // Outro is mapped to bank 0 cell 0 and to bank 3 cell 9. The delete below takes Outro, as the
    // check after it shows.
    grid.mapSequence(0, 0, outro);
    grid.mapSequence(3, 9, outro);
    stack.push(new DeleteSequenceCommand());
    ASSERT_EQ(nullptr, application->getSequenceByName("Outro"));
    // Bank 3 cell 9 goes to the fixture's sequence while Outro is deleted.
    grid.mapSequence(3, 9, sequence);
    stack.undo();
    Sequence* restored = application->getSequenceByName("Outro");
    ASSERT_NE(nullptr, restored);
    // The untouched cell gets Outro back. The retaken cell keeps its new sequence, and a user log
    // line says so.
    EXPECT_EQ(restored, grid.getMappedSequence(0, 0));
    EXPECT_EQ(sequence, grid.getMappedSequence(3, 9));
    const std::vector<std::string> lines = logger->userLogs();
    // On failure the whole log is printed to show what was written instead.
    EXPECT_NE(lines.end(), std::find(lines.begin(), lines.end(),
                                     "Bank 3 cell 9 keeps the sequence it holds now, not 'Outro'"))
        << ::testing::PrintToString(lines);
}

TEST_F(CommandEffectTest, DevicesArePlacedAndMovedAndPutBack) {
    // A fake output wrapped in a Device with id 700 and added to the application. The command
    // below is what places it on the canvas.
    auto* device = new Device(FakeTrellNet::output(5, 0, 0, 30, 10, false));
    device->setUniqueId(700);
    application->addMappedDevice(device);
    // The expected centre is 15 and 5 past the given point (100, 50), so that point is not taken
    // as the centre.
    stack.push(new AddDeviceCommand(700, 100, 50));
    EXPECT_TRUE(device->isMapped());
    EXPECT_EQ(CoordinateF(115, 55), device->getCenter());
    // The old centre given here, 115/55, is the one the add left, so undo returns exactly there.
    stack.push(new MoveMappingItemCommand(700, true, 115, 55, 200, 80));
    EXPECT_EQ(CoordinateF(200, 80), device->getCenter());
    stack.undo();
    EXPECT_EQ(CoordinateF(115, 55), device->getCenter());
    // Two undos take back the move and then the placement. The redo then places the device again.
    stack.undo();
    EXPECT_FALSE(device->isMapped());
    stack.redo();
    EXPECT_TRUE(device->isMapped());
}

}  // namespace
