// A sequence its file can only just hold: every edit that adds a visual
// (added after the selection, at the playback cell, as a full-layer cue,
// pasted, dropped, copied by a drag, or brought back by an undo), gives a
// pattern a text that takes more room, or makes a cue take more room (moved,
// resized, its settings edited) stops with the user's message and a log line,
// and the sequence stays one its writer writes. With room left the same edits
// go through.

#include <functional>
#include <string>

#include "ProgrammingFixture.h"
#include "model/Coordinate.h"
#include "model/CueSettingsEvent.h"
#include "model/Layer.h"
#include "model/SizeVisualElementsEvent.h"
#include "model/VisualEffect.h"
#include "model/Zone.h"
#include "model/VisualDimension.h"
#include "persistence/SequenceFileRoom.h"
#include "persistence/SequencePersister.h"
#include "persistence/XmlHelpers.h"

namespace {

class FullSequenceTest : public ProgrammingFixture {
protected:
    void SetUp() override {
        ProgrammingFixture::SetUp();
        SequenceRoom::install(std::make_shared<SequenceFileRoom>());
        // One cell a column of 10 pixels, one layer a row of 10 pixels.
        post(new GenericEvent<VisualDimension>(SequenceGridDimensions, VisualDimension(1, 10, 10)));
        filler = placeCue(0, 0, 8);
        filler->getPatternSettings().setTextSupported(true);
        small = placeCue(1, 0, 8);
    }
    void TearDown() override {
        SequenceRoom::install(nullptr);
        ProgrammingFixture::TearDown();
    }

    // Gives the filler's text the room left but half a visual's, or none.
    void fill(bool full) {
        filler->getPatternSettings().setText("");
        SequencePersister measure("", "");
        const long now = measure.writtenSize(sequence);
        PatternFile another("p.pat");
        another.setStartCell(VisualPositionElement::MaxCells - 8);
        const long one = measure.growth({&another}, {});
        if (full) filler->getPatternSettings().setText(std::string(kMaxSequenceFileSize - now - one / 2, 'x'));
        ASSERT_TRUE(measure.fitsWhenWritten(sequence, {}, {})) << "the sequence itself is saved";
    }

    // Gives the filler's text what room there is but that many bytes.
    void leaveRoom(long bytes) {
        ASSERT_EQ(kMaxSequenceFileSize - bytes, SequenceFixture::leaveRoom(sequence, filler, bytes));
    }

    int visualsInSequence() {
        int count = 0;
        for (int i = 0; i < sequence->getLayerCount(); ++i) count += sequence->getLayer(i)->getElementsCount();
        return count;
    }

    // Whether a visual dragged over that cell of that layer may be dropped
    // there: the controller's grid answers.
    bool dropAccepted(int cell, int layer) {
        int loaded = 0;
        post(visual(DropNewVisual));
        post(new GenericEvent<Coordinate>(VisualDragMoved, Coordinate((cell + 1) * 10 + 5, layer * 10 + 5)));
        recorder->clear();
        post(new LoadedEvent(VisualDragEntered, &loaded));
        const bool accepted = recorder->count(AcceptVisualDrop) == 1;
        post(VisualDragLeft);
        return accepted;
    }

    // The small cue placed anew, the grid rebuilt and the cue selected.
    void placeSmall(int start, int duration, bool fullLayer) {
        small->setStartCell(start);
        small->setDurationInCells(duration);
        small->getVisualSettings().setLayerOccupied(fullLayer);
        post(new GenericEvent<std::string>(SelectSequence, sequence->getName()));
        selectCues({small->getId()});
    }

    PatternFile* filler = nullptr;
    PatternFile* small = nullptr;
};

TEST_F(FullSequenceTest, EveryEditThatAddsAVisualStopsAtWhatTheFileHolds) {
    int loaded = 0;
    long long looseId = 9000;
    struct Case {
        const char* what;
        std::function<void()> edit;
        Signal added;  // the signal that shows the visual added, or about to be
    };
    const Case cases[] = {
        {"add after the selected cue",
         [&] {
             selectCues({small->getId()});
             post(visual(AddVisualAfterSelected));
         },
         CreateAddVisualCommand},
        {"add at the playback cell", [&] { post(visual(AddVisualInNewLayer)); }, CreateAddVisualCommand},
        {"add as a full-layer cue", [&] { post(visual(AddVisualAsFullLayerCue)); }, CreateAddVisualCommand},
        {"paste",
         [&] {
             selectCues({small->getId()});
             post(MenuCopy);
             post(PasteCue);
         },
         CreateAddVisualCommand},
        {"drop a new visual on free cells",
         [&] {
             post(visual(DropNewVisual));
             post(new GenericEvent<Coordinate>(VisualDragMoved, Coordinate(305, 45)));
             post(new LoadedEvent(VisualDragEntered, &loaded));
             post(VisualDropped);
         },
         CreateAddVisualCommand},
        {"copy a cue by dragging it",
         [&] {
             selectCues({small->getId()});
             post(new GenericIdEvent<Coordinate>(StartCueCopyMove, small->getId(), Coordinate(5, 15)));
             post(new GenericEvent<Coordinate>(CueDragged, Coordinate(405, 65)));
             post(CueMoveEnded);
         },
         CreateAddVisualCommand},
        {"bring a removed cue back (an undo)",
         [&] {
             OwnedListEvent<VisualPositionElement>::List cues;
             cues.push_back(looseCue(3, 40, 8, ++looseId));
             post(new OwnedListEvent<VisualPositionElement>(InsertCues, std::move(cues)));
         },
         CuesAdded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fill(true);
        const int before = visualsInSequence();
        const int linesBefore = fullLines();
        recorder->clear();
        c.edit();
        EXPECT_EQ(0, recorder->count(c.added)) << "nothing is added to a full sequence";
        EXPECT_EQ(0, recorder->count(CuesAdded));
        EXPECT_EQ(before, visualsInSequence()) << "the sequence is as it was";
        EXPECT_EQ(MESSAGE_SEQUENCE_FULL, lastMessage());
        EXPECT_EQ(linesBefore + 1, fullLines()) << "one line in the log";
        EXPECT_TRUE(SequencePersister("", "").fitsWhenWritten(sequence, {}, {})) << "and it is still saved";
        EXPECT_EQ(ProgrammingModeController::ACTIVE_STATE, pmc()->getCurrentStateID());

        fill(false);
        recorder->clear();
        c.edit();
        EXPECT_EQ(1, recorder->count(c.added)) << "with room left the edit goes through";
        EXPECT_EQ(0, lastMessage());
    }
}

// A pattern's text is written with it: a text the file cannot hold is not
// taken, and the settings announced are the cue's own, with its old text.
TEST_F(FullSequenceTest, ATextTheFileCannotHoldIsNotTaken) {
    small->getPatternSettings().setTextSupported(true);
    small->getPatternSettings().setText("short");
    const std::string longer(1000, 'y');
    auto setText = [&](const std::string& text) {
        CueSettingsEvent settings(SetCueVisualSettings, small->getId());
        settings.getPatternSettings().setText(text);
        selectCues({small->getId()});
        recorder->clear();
        post(new CueSettingsEvent(settings));
        auto changed = recorder->last<CueSettingsEvent>(CueVisualSettingsChanged);
        return changed ? changed->getPatternSettings().getText() : std::string("(none)");
    };
    fill(true);
    EXPECT_EQ("short", setText(longer)) << "the cue keeps its text";
    ASSERT_EQ(1, recorder->count(CueSettings)) << "the panel shows it again";
    EXPECT_EQ("short", recorder->last<CueSettingsEvent>(CueSettings)->getPatternSettings().getText());
    EXPECT_EQ("short", small->getPatternSettings().getText());
    EXPECT_EQ(MESSAGE_SEQUENCE_FULL, lastMessage());
    EXPECT_EQ(1, fullLines());
    EXPECT_TRUE(SequencePersister("", "").fitsWhenWritten(sequence, {}, {}));
    EXPECT_EQ("", setText("")) << "a shorter text fits";

    fill(false);
    EXPECT_EQ(longer, setText(longer)) << "with room left the text is taken";
    EXPECT_EQ(longer, small->getPatternSettings().getText());
    EXPECT_EQ(0, lastMessage());
}

// Moves, resizes and settings write longer numbers, another zone's name or an
// effect's values: with no byte to spare they are refused and the cue stays
// as it is (the grid and the settings panels are told again how it is); with
// room they are made.
TEST_F(FullSequenceTest, EveryEditThatGrowsACueStopsAtWhatTheFileHolds) {
    auto* stage = new Zone(std::string(200, 's'), 0, 0, 10, 10, true);
    stage->setId(77);
    application->getZones().emplace(77, std::unique_ptr<Zone>(stage));
    const long long id = small->getId();
    auto settingsOf = [&](Signal signal) {
        auto settings = new CueSettingsEvent(signal, id);
        settings->setVisualSettings(VisualSettingsDto(small->getVisualSettings()));
        settings->setPatternSettings(PatternSettingsDto(small->getPatternSettings()));
        settings->setMixingSettings(MixingSettingsDto(small->getMixingSettings()));
        return settings;
    };
    struct Case {
        const char* what;
        std::function<void()> edit;
        std::function<bool()> made;  // whether the cue shows the edit
        Signal told;                 // what tells the interface how the cue is
        std::function<void()> prepare = nullptr;
    };
    const Case cases[] = {
        {"move to a later cell",
         [&] {
             post(new GenericPairEvent<std::vector<Coordinate>, std::vector<long long>>(
                 MoveCues, {Coordinate(1000, 1)}, {id}));
         },
         [&] { return small->getStartCell() == 1000; }, CuesMovedInSequence},
        {"resize to more cells",
         [&] {
             post(new SizeVisualElementsEvent(ResizeCues, {id}, {SizeI(small->getStartCell(), 9999)}));
         },
         [&] { return small->getDurationInCells() == 9999; }, CuesSizeChanged},
        {"a zone of a longer name",
         [&] {
             CueSettingsEvent* settings = settingsOf(SetCueVisualSettings);
             settings->getVisualSettings().setZoneId(77);
             post(settings);
         },
         [&] { return small->getVisualSettings().getZoneId() == 77; }, CueSettings},
        {"mixing values of more digits",
         [&] {
             CueSettingsEvent* settings = settingsOf(SetCueMixingSettings);
             settings->getMixingSettings().setMaskCenter(123456);
             settings->getMixingSettings().setMaskWidth(654321);
             post(settings);
         },
         [&] { return small->getMixingSettings().getMaskCenter() == 123456; }, CueSettings},
        {"an effect with its values",
         [&] {
             auto settings = new CueSettingsEvent(SetCueEffectSettings, id);
             EffectSettings effect;
             effect.setEffect(std::make_shared<VisualEffect>("Kaleidoscope", 4));
             settings->setEffectSettings(effect);
             post(settings);
         },
         [&] { return small->getEffect() && small->getEffect()->getName() == "Kaleidoscope"; }, CueSettings},
        {"a colour of more digits", [&] { post(new GenericIdEvent<int>(SetCueColor, id, 16777215)); },
         [&] { return small->getColorValue() == 16777215; }, CueColorChanged},
        // A drag moves and resizes the cues as it goes: its end is measured
        // from where it started.
        {"drag to a later cell",
         [&] {
             post(new GenericIdEvent<Coordinate>(StartCueMove, id, Coordinate(105, 15)));
             post(new GenericEvent<Coordinate>(CueDragged, Coordinate(1005, 15)));
             post(CueMoveEnded);
         },
         [&] { return small->getStartCell() == 100 && recorder->count(CreateMoveCueCommand) == 1; }, CuesMoved,
         [&] {
             post(new GenericPairEvent<std::vector<Coordinate>, std::vector<long long>>(MoveCues, {Coordinate(10, 1)},
                                                                                        {id}));
         }},
        {"drag the end to more cells",
         [&] {
             post(new GenericIdEvent<SizeI>(StartCueResize, id, SizeI(200, 8)));
             post(new GenericEvent<int>(CueResizeApplied, 100));
             post(CueResizeEnded);
         },
         [&] { return small->getDurationInCells() == 108 && recorder->count(CreateResizeCueCommand) == 1; },
         CuesSizeChanged, [&] { post(new SizeVisualElementsEvent(ResizeCues, {id}, {SizeI(200, 8)})); }},
    };
    selectCues({id});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        leaveRoom(1000);
        if (c.prepare) c.prepare();
        leaveRoom(0);
        const int linesBefore = fullLines();
        recorder->clear();
        c.edit();
        EXPECT_FALSE(c.made()) << "the cue is as it was";
        EXPECT_EQ(1, recorder->count(c.told));
        if (c.told == CueSettings) {
            auto shown = recorder->last<CueSettingsEvent>(CueSettings);
            EXPECT_EQ(id, shown->getElementId());
        }
        for (Signal changed : {CueVisualSettingsChanged, CueMixingSettingsChanged, CueEffectSettingsChanged})
            EXPECT_EQ(0, recorder->count(changed)) << "playback is told of no change";
        EXPECT_EQ(0, recorder->count(SaveSequence));
        EXPECT_EQ(MESSAGE_SEQUENCE_FULL, lastMessage());
        EXPECT_EQ(linesBefore + 1, fullLines()) << "one line in the log";
        EXPECT_TRUE(SequencePersister("", "").fitsWhenWritten(sequence, {}, {})) << "and it is still saved";

        leaveRoom(1000);
        if (c.prepare) c.prepare();
        recorder->clear();
        c.edit();
        EXPECT_TRUE(c.made()) << "with room left the edit goes through";
        EXPECT_EQ(0, lastMessage());
        EXPECT_TRUE(SequencePersister("", "").fitsWhenWritten(sequence, {}, {}));
    }
}

// Deleted from a sequence written right at the limit, a cue comes back with
// the undo: the sequence is then the one the reader took, whether the cue
// was the last of its layer or not.
TEST_F(FullSequenceTest, ACueDeletedAtTheLimitComesBackWithItsUndo) {
    for (bool alone : {true, false}) {
        SCOPED_TRACE(alone ? "the last cue of its layer" : "a cue beside another");
        if (!alone) placeCue(1, 8, 8);
        leaveRoom(0);
        const long long id = small->getId();
        std::unique_ptr<VisualPositionElement> kept(small->clone());
        selectCues({id});
        post(new GenericListEvent<long long>(RemoveCues, {id}));
        ASSERT_EQ(nullptr, sequence->getElement(id));
        recorder->clear();
        OwnedListEvent<VisualPositionElement>::List cues;
        cues.push_back(std::move(kept));
        post(new OwnedListEvent<VisualPositionElement>(InsertCues, std::move(cues)));
        small = dynamic_cast<PatternFile*>(sequence->getElement(id));
        ASSERT_NE(nullptr, small);
        EXPECT_EQ(1, recorder->count(CuesAdded));
        EXPECT_EQ(0, lastMessage());
        EXPECT_EQ(kMaxSequenceFileSize, SequencePersister("", "").writtenSize(sequence));
    }
}

// A resize drag that the sequence file cannot hold leaves the cue as it was:
// its full-layer flag too, and the cells the grid has it hold (a full-layer
// cue its whole row, any other its own cells).
TEST_F(FullSequenceTest, ARefusedResizeDragLeavesTheFullLayerFlagAndTheGridAsTheyWere) {
    filler->setDurationInCells(1000);
    struct Case {
        const char* what;
        bool fullBefore;
        int shift;  // of the cue's end
        long room;
        int probe;      // a cell of the cue's layer past the cue
        bool probeFree;
    };
    const Case cases[] = {
        // 8 cells to the sequence's 1000: three digits more.
        {"made full-layer by the drag", false, 992, 2, 500, true},
        // 1000 cells to 10000: one digit more.
        {"no longer full-layer after the drag", true, 9000, 0, 2000, false},
    };
    const long long id = small->getId();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int duration = c.fullBefore ? 1000 : 8;
        placeSmall(0, duration, c.fullBefore);
        leaveRoom(c.room);
        const int linesBefore = fullLines();
        recorder->clear();
        post(new GenericIdEvent<SizeI>(StartCueResize, id, SizeI(0, duration)));
        post(new GenericEvent<int>(CueResizeApplied, c.shift));
        ASSERT_NE(c.fullBefore, small->getVisualSettings().isLayerOccupied()) << "the drag turned the flag";
        post(CueResizeEnded);
        EXPECT_EQ(0, recorder->count(CreateResizeCueCommand));
        EXPECT_EQ(MESSAGE_SEQUENCE_FULL, lastMessage());
        EXPECT_EQ(linesBefore + 1, fullLines()) << "one line in the log";
        EXPECT_EQ(duration, small->getDurationInCells());
        EXPECT_EQ(c.fullBefore, small->getVisualSettings().isLayerOccupied()) << "the flag is as before the drag";
        EXPECT_EQ(ProgrammingModeController::ACTIVE_STATE, pmc()->getCurrentStateID());
        EXPECT_EQ(c.probeFree, dropAccepted(c.probe, 1)) << "the grid holds what the cue holds";
        EXPECT_TRUE(dropAccepted(c.probe, 2)) << "and nothing of the layers beside";
    }
}

// Made full-layer by its settings, a cue takes the whole layer's cells: the
// flag and that resize are one change, made whole or refused whole.
TEST_F(FullSequenceTest, ACueMadeFullLayerByItsSettingsIsJudgedWithItsResize) {
    filler->setDurationInCells(1000);
    const long long id = small->getId();
    // 8 cells to the sequence's 1000: three digits more.
    for (long room : {2L, 3L}) {
        const bool made = room == 3;
        SCOPED_TRACE(made ? "with room for the resize" : "without");
        placeSmall(7, 8, false);
        leaveRoom(room);
        const int linesBefore = fullLines();
        recorder->clear();
        auto settings = new CueSettingsEvent(SetCueVisualSettings, id);
        settings->setVisualSettings(VisualSettingsDto(small->getVisualSettings()));
        settings->setPatternSettings(PatternSettingsDto(small->getPatternSettings()));
        settings->getVisualSettings().setLayerOccupied(true);
        post(settings);
        EXPECT_EQ(made, small->getVisualSettings().isLayerOccupied());
        EXPECT_EQ(made ? 0 : 7, small->getStartCell());
        EXPECT_EQ(made ? 1000 : 8, small->getDurationInCells());
        EXPECT_EQ(made ? 0 : MESSAGE_SEQUENCE_FULL, lastMessage());
        EXPECT_EQ(linesBefore + (made ? 0 : 1), fullLines()) << "at most one line in the log";
        EXPECT_EQ(made ? 1 : 0, recorder->count(CueVisualSettingsChanged));
        EXPECT_EQ(made ? 0 : 1, recorder->count(CueSettings)) << "a refusal shows the cue as it is";
        EXPECT_TRUE(SequencePersister("", "").fitsWhenWritten(sequence, {}, {}));
        EXPECT_EQ(!made, dropAccepted(2000, 1)) << "a full-layer cue holds its whole row";
    }
}

}  // namespace
