// The programming controller: entering the mode, sequences created, renamed
// and duplicated under the file-name checks, cues inserted, copied, pasted,
// added, moved, resized and removed with the signals they post, full-layer
// cues, and the settings of the selected cues.

#include "ProgrammingFixture.h"
#include "model/Layer.h"
#include "model/SizeVisualElementsEvent.h"

namespace {

// Every test starts from the fixture's state: the controller registered, programming mode entered,
// the sequence Intro programmed, and a cleared recorder.
class ProgrammingControllerTest : public ProgrammingFixture {};

TEST_F(ProgrammingControllerTest, EnteringAnEmptyProjectCreatesAndSelectsTheFirstSequence) {
    // The fixture's controller is dropped first, which takes it off the bus. The project can then
    // be emptied and a fresh controller can enter the mode with no sequences and no programming
    // cue.
    controller.reset();
    application->getSequences().clear();
    application->setProgrammingCue(nullptr);
    controller = std::make_unique<Registered<ProgrammingModeController>>();
    recorder->clear();
    // answers() drops the ProgrammingModeEntered that the test itself posted, so the list starts
    // with the controller's first reply.
    post(ProgrammingModeEntered);
    EXPECT_EQ((std::vector<int>{CellsPerBeatIndex, BusyCellsChanged, SequenceSelected, SequenceNames,
                                CurrentSequenceIndex, ClearUndoStack, SaveProject, SaveSequence, SelectedCuesChanged}),
              answers());
    // The sequence made on entry starts with an empty selection and takes the first numbered name.
    EXPECT_TRUE(recorder->last<GenericListEvent<long long>>(SelectedCuesChanged)->getList().empty());
    EXPECT_EQ("Sequence 001", application->getProgrammingCue()->getName());
    EXPECT_EQ(ProgrammingModeController::ACTIVE_STATE, pmc()->getCurrentStateID());
}

TEST_F(ProgrammingControllerTest, SequenceNamesAreCheckedWhereTheyEnter) {
    // Together with Intro from the fixture, Outro is the second name already taken.
    addSequence("Outro");
    struct Case {
        const char* what;
        Signal signal;
        std::string name;
        int message;          // 0: none
        std::string selected;  // the programming sequence afterwards
    };
    // The cases run in order on shared state, so each expected selection follows from the one
    // before. After the refused rename to Outro, Outro is the programming sequence. The slash
    // rename is then refused on Outro, and the final rename turns Outro into Bridge.
    const Case cases[] = {
        {"create a taken name", CreateSequence, "Intro", MESSAGE_SEQUENCE_NAME_EXISTS, "Intro"},
        {"create with a colon", CreateSequence, "a:b", MESSAGE_FILE_NAME_NOT_ALLOWED, "Intro"},
        {"create hidden", CreateSequence, ".hidden", MESSAGE_FILE_NAME_NOT_ALLOWED, "Intro"},
        {"create empty", CreateSequence, "", MESSAGE_FILE_NAME_NOT_ALLOWED, "Intro"},
        {"create", CreateSequence, "Verse", 0, "Verse"},
        {"rename to its own name", RenameSequence, "Verse", 0, "Verse"},
        {"rename to a taken name", RenameSequence, "Outro", MESSAGE_SEQUENCE_NAME_EXISTS, "Outro"},
        {"rename with a slash", RenameSequence, "a/b", MESSAGE_FILE_NAME_NOT_ALLOWED, "Outro"},
        {"rename", RenameSequence, "Bridge", 0, "Bridge"},
    };
    for (const Case& c : cases) {
        recorder->clear();
        post(new GenericEvent<std::string>(c.signal, c.name));
        EXPECT_EQ(c.message, lastMessage()) << c.what;
        // A refused name shows exactly one message, and an accepted one shows none.
        EXPECT_EQ(c.message ? 1 : 0, recorder->count(ShowMessage)) << c.what << ": one message at most";
        EXPECT_EQ(c.selected, application->getProgrammingCue()->getName()) << c.what;
    }
    // Refused names leave no sequence behind. Outro is gone because the last case renamed that
    // sequence rather than adding a new one.
    EXPECT_EQ(nullptr, application->getSequenceByName("a:b"));
    EXPECT_EQ(nullptr, application->getSequenceByName("Outro"));
    recorder->clear();
    // An accepted rename posts the names and the index, saves the sequence and the project, and
    // clears the undo stack, in that order.
    post(new GenericEvent<std::string>(RenameSequence, "Chorus"));
    EXPECT_EQ((std::vector<int>{SequenceNames, CurrentSequenceIndex, SaveSequence, SaveProject, ClearUndoStack}),
              answers());
}

TEST_F(ProgrammingControllerTest, DuplicatesTakeTheNextFreeNameAndACheckedOne) {
    // With Intro, Sequence 001 and Sequence 002 taken, the copy takes the next free number
    // followed by the name of its source.
    addSequence("Sequence 001");
    addSequence("Sequence 002");
    post(new GenericEvent<std::string>(SelectSequence, "Intro"));
    post(DuplicateSequence);
    ASSERT_NE(nullptr, application->getSequenceByName("Sequence 003 (Copy of Intro)"));
    EXPECT_EQ("Sequence 003 (Copy of Intro)", application->getProgrammingCue()->getName());

    // A name read from a file that the file system would refuse is not copied on.
    addSequence("Loop:1");
    recorder->clear();
    // The name Loop:1 fails the file-name check, so duplicating it is refused too. After the
    // refusal the programming sequence is the one named Loop:1, not a copy.
    post(DuplicateSequence);
    EXPECT_EQ(MESSAGE_FILE_NAME_NOT_ALLOWED, lastMessage());
    EXPECT_EQ("Loop:1", application->getProgrammingCue()->getName());

    recorder->clear();
    // The proposal avoids only exact names. Sequence 003 (Copy of Intro) exists but Sequence 003
    // itself does not, so 003 is proposed.
    post(RequestNewSequenceName);
    EXPECT_EQ("Sequence 003", recorder->last<GenericEvent<std::string>>(SequenceNameProposal)->getData());
}

TEST_F(ProgrammingControllerTest, InsertedCuesJoinTheirLayersAndTheSelection) {
    selectCues({});
    OwnedListEvent<VisualPositionElement>::List cues;
    // looseCue takes the layer, start, duration and id: 501 goes in layer 2 at cells 0 to 8, and
    // 502 in layer 3 at cells 8 to 16.
    cues.push_back(looseCue(2, 0, 8, 501));
    cues.push_back(looseCue(3, 8, 8, 502));
    recorder->clear();
    post(new OwnedListEvent<VisualPositionElement>(InsertCues, std::move(cues)));
    EXPECT_EQ((std::vector<int>{UpdateFullLayerCues, BusyCellsChanged, CuesAdded, SaveSequence,
                                UpdateSequenceThumbnail}),
              answers());
    EXPECT_EQ(2u, recorder->last<GenericListPEvent<VisualPositionElement>>(CuesAdded)->getList().size());
    // The inserted ids replace the empty selection, in insertion order.
    EXPECT_EQ((std::vector<long long>{501, 502}), pmc()->getSelectedCueIds());
    ASSERT_NE(nullptr, sequence->getElement(502));
    EXPECT_EQ(sequence->getLayer(3), sequence->getElement(502)->getLayer());

    // An entry naming no layer ends the insertion there, without the announcements.
    OwnedListEvent<VisualPositionElement>::List broken;
    broken.push_back(looseCue(4, 0, 8, 503));
    // The null entry stops the insertion after 503. So 503 stays in the sequence, 504 is never
    // reached, and none of the follow-up signals are posted.
    broken.push_back(nullptr);
    broken.push_back(looseCue(5, 0, 8, 504));
    recorder->clear();
    post(new OwnedListEvent<VisualPositionElement>(InsertCues, std::move(broken)));
    EXPECT_TRUE(answers().empty());
    EXPECT_NE(nullptr, sequence->getElement(503));
    EXPECT_EQ(nullptr, sequence->getElement(504));
}

TEST_F(ProgrammingControllerTest, CopyAndPasteFollowTheSelection) {
    // a and b are ordinary cues in layers 1 and 2, and full fills layer 3. Each placeCue also
    // reselects the sequence so that the controller's grid sees the cue.
    PatternFile* a = placeCue(1, 0, 8);
    PatternFile* b = placeCue(2, 0, 8);
    PatternFile* full = placeCue(3, 0, 8, true);
    struct Case {
        const char* what;
        std::vector<long long> selection;
        int message;
        bool filled;
    };
    // Only a selection of exactly one ordinary cue fills the clipboard. Two cues or none give
    // MESSAGE_ONE_CUE_COPIED, and a full-layer cue gives MESSAGE_INFINITE_CUE_COPY; none of these
    // refusals fills the clipboard.
    const Case copies[] = {{"two cues", {a->getId(), b->getId()}, MESSAGE_ONE_CUE_COPIED, false},
                           {"nothing", {}, MESSAGE_ONE_CUE_COPIED, false},
                           {"a full-layer cue", {full->getId()}, MESSAGE_INFINITE_CUE_COPY, false},
                           {"one cue", {a->getId()}, 0, true}};
    recorder->clear();
    // Pasting with an empty clipboard adds nothing.
    post(PasteCue);
    EXPECT_EQ(0, recorder->count(CreateAddVisualCommand)) << "nothing to paste yet";
    for (const Case& c : copies) {
        selectCues(c.selection);
        recorder->clear();
        post(MenuCopy);
        EXPECT_EQ(c.message, lastMessage()) << c.what;
        EXPECT_EQ(c.filled ? 1 : 0, recorder->count(CueClipboardFilled)) << c.what;
    }
    recorder->clear();
    // The loop ends with a selected, in layer 1 at cells 0 to 8. So the pasted copy starts at cell
    // 8 of layer 1 and gets an id of its own.
    post(PasteCue);
    VisualPositionElement* pasted = lastAdded();
    ASSERT_NE(nullptr, pasted);
    EXPECT_EQ(8, pasted->getStartCell()) << "right after the selected cue";
    EXPECT_EQ(1, pasted->getLayerIndex());
    EXPECT_NE(a->getId(), pasted->getId());
    // The recorder is not cleared between the two pastes, so a count of 2 means the second paste
    // added another copy from the same clipboard.
    post(MenuPaste);
    EXPECT_EQ(2, recorder->count(CreateAddVisualCommand)) << "the clipboard keeps its cue";

    // Leaving the mode and entering it again is what the clipboard check below depends on.
    post(ProgrammingModeLeft);
    post(ProgrammingModeEntered);
    EXPECT_FALSE(pmc()->hasClipboardCue()) << "leaving the mode empties the clipboard";
}

TEST_F(ProgrammingControllerTest, AddingAfterTheSelectedCueNeedsOneCueAndFreeCells) {
    // Layer 1 holds a at cells 0 to 8, and layer 2 holds before at 0 to 8 and blocker at 8 to 16.
    // Layer 4 holds a full-layer cue over cells 0 to 16.
    PatternFile* a = placeCue(1, 0, 8);
    PatternFile* blocker = placeCue(2, 8, 8);
    PatternFile* before = placeCue(2, 0, 8);
    PatternFile* full = placeCue(4, 0, 16, true);
    struct Case {
        const char* what;
        std::vector<long long> selection;
        std::string visual;
        int message;
    };
    // Each refusal names its reason and sends no CreateAddVisualCommand. The selection must be
    // exactly one cue, which must not be a full-layer cue. The 8 cells of p.pat after it must be
    // free, and blocker takes those cells after before.
    const Case cases[] = {
        {"nothing selected", {}, "p.pat", MESSAGE_ONE_CUE_SELECTED},
        {"two selected", {a->getId(), blocker->getId()}, "p.pat", MESSAGE_ONE_CUE_SELECTED},
        {"cells taken", {before->getId()}, "p.pat", MESSAGE_NO_FREE_CELLS},
        {"after a full-layer cue", {full->getId()}, "p.pat", MESSAGE_CUE_AFTER_FULL_LAYER},
        {"free", {a->getId()}, "p.pat", 0},
    };
    for (const Case& c : cases) {
        selectCues(c.selection);
        recorder->clear();
        post(visual(AddVisualAfterSelected, c.visual));
        EXPECT_EQ(c.message, lastMessage()) << c.what;
        EXPECT_EQ(c.message ? 0 : 1, recorder->count(CreateAddVisualCommand)) << c.what;
    }
    ASSERT_NE(nullptr, lastAdded());
    // a ends at cell 8, so the cue added after it starts at 8 in a's layer 1.
    EXPECT_EQ(8, lastAdded()->getStartCell());
    EXPECT_EQ(1, lastAdded()->getLayerIndex());
    // Layer 1 still holds only a: the command is only posted here, and running it is what would
    // put the cue into the layer.
    EXPECT_EQ(0, sequence->getLayer(1)->getElementsCount() - 1) << "the add command puts it in";

    selectCues({a->getId()});
    recorder->clear();
    // A video path with no duration in the fake video service gives MESSAGE_INVALID_FILE.
    post(new VisualSourceEvent(AddVisualAfterSelected, "/missing.mp4", VISUAL_TYPE_SYSTEM_VIDEO, 8));
    EXPECT_EQ(MESSAGE_INVALID_FILE, lastMessage());
}

TEST_F(ProgrammingControllerTest, AddingAtThePlaybackCellTakesTheHighestFreeLayer) {
    // Every layer but 5 gets a cue at cells 16 to 24. An 8-cell cue starting at cell 12 would run
    // to cell 20 and overlap them, so layer 5 is the only one left.
    for (int layer = 0; layer < 8; ++layer)
        if (layer != 5) placeCue(layer, 16, 8);
    // The playback cell posted here is where AddVisualInNewLayer places the new cue.
    post(new GenericEvent<int>(PlaybackCell, 12));
    EXPECT_EQ(12, pmc()->getPlaybackCell());
    recorder->clear();
    post(visual(AddVisualInNewLayer));
    ASSERT_NE(nullptr, lastAdded());
    EXPECT_EQ(12, lastAdded()->getStartCell());
    EXPECT_EQ(5, lastAdded()->getLayerIndex());

    // With layer 5 filled as well no layer is free, and the refusal carries a text key instead of
    // a Message code.
    placeCue(5, 16, 8);
    recorder->clear();
    post(visual(AddVisualInNewLayer));
    auto message = recorder->last<GenericEvent<std::string>>(ShowMessage);
    ASSERT_TRUE(message);
    EXPECT_EQ("addatcursor.noavailablelayer", message->getData());
    EXPECT_EQ(0, recorder->count(CreateAddVisualCommand));
}

TEST_F(ProgrammingControllerTest, MovesResizesAndRemovalsPostWhatTheyChanged) {
    PatternFile* a = placeCue(1, 0, 8);
    const long long id = a->getId();
    struct Case {
        // The events are made by lambdas, so each case posts a freshly made event, and all of them
        // capture id. The cases run in order on the one cue, and removal comes last because it
        // deletes the cue.
        const char* what;
        std::function<Event*()> event;
        std::vector<int> posts;
    };
    const Case cases[] = {
        {"move",
         [&] {
             // Coordinate(16, 2) is cell 16 of layer 2, as the checks in the loop show.
             return new GenericPairEvent<std::vector<Coordinate>, std::vector<long long>>(
                 MoveCues, {Coordinate(16, 2)}, {id});
         },
         {CueLayerOccupancy, CuesMovedInSequence, UpdateFullLayerCues, SaveSequence, UpdateSequenceThumbnail}},
        {"resize",
         [&] { return new SizeVisualElementsEvent(ResizeCues, {id}, {SizeI(8, 24)}); },
         {CuesSizeChanged, CueLayerOccupancy, UpdateFullLayerCues, SaveSequence, BusyCellsChanged,
          UpdateSequenceThumbnail}},
        {"resize an unknown cue", [&] { return new SizeVisualElementsEvent(ResizeCues, {id + 99}, {SizeI(0, 4)}); }, {}},
        {"remove",
         [&] { return new GenericListEvent<long long>(RemoveCues, {id}); },
         {CuesRemovedFromSequence, CuesRemoved, UpdateFullLayerCues, SaveSequence, BusyCellsChanged,
          UpdateSequenceThumbnail}},
    };
    // The cue is selected so the test can see its removal clear the selection.
    selectCues({id});
    for (const Case& c : cases) {
        recorder->clear();
        post(c.event());
        EXPECT_EQ(c.posts, answers()) << c.what;
        if (std::string(c.what) == "move") {
            EXPECT_EQ(16, a->getStartCell());
            EXPECT_EQ(sequence->getLayer(2), a->getLayer());
        }
        if (std::string(c.what) == "resize") {
            EXPECT_EQ(24, a->getDurationInCells());
        }
    }
    // Once the cases have run, the removal has taken the cue out of the sequence.
    EXPECT_EQ(nullptr, sequence->getElement(id));
    EXPECT_TRUE(pmc()->getSelectedCueIds().empty()) << "a removal clears the selection";
}

TEST_F(ProgrammingControllerTest, FullLayerCuesLastAsLongAsTheLongestLayer) {
    // alone is the only cue in layer 6, at cells 4 to 12, and layer 2 holds two cues. Layer 1
    // holds a 40-cell cue, the longest of the ordinary layers.
    PatternFile* alone = placeCue(6, 4, 8);
    PatternFile* shared = placeCue(2, 0, 8);
    placeCue(2, 8, 8);
    placeCue(1, 0, 40);
    CueSettingsEvent full(SetCueVisualSettings, alone->getId());
    // The event only carries settings; turning the flag on in them is what asks for the full
    // layer.
    full.getVisualSettings().setLayerOccupied(true);

    selectCues({alone->getId()});
    recorder->clear();
    post(new CueSettingsEvent(full));
    EXPECT_TRUE(alone->getVisualSettings().isLayerOccupied());
    // A full-layer cue starts at cell 0 and takes the 40 cells of layer 1.
    EXPECT_EQ(0, alone->getStartCell());
    EXPECT_EQ(40, alone->getDurationInCells()) << "the longest layer of ordinary cues";
    EXPECT_EQ(1, recorder->count(CueVisualSettingsChanged));

    selectCues({shared->getId()});
    CueSettingsEvent fullShared(SetCueVisualSettings, shared->getId());
    fullShared.getVisualSettings().setLayerOccupied(true);
    post(new CueSettingsEvent(fullShared));
    // Layer 2 holds a second cue, so the flag is refused and the cue keeps its 8 cells.
    EXPECT_FALSE(shared->getVisualSettings().isLayerOccupied()) << "a cue that shares its layer";
    EXPECT_EQ(8, shared->getDurationInCells());

    // The longest layer grows: the full-layer cue follows.
    recorder->clear();
    // Growing layer 1's cue to 48 cells stretches alone to match. A ResizeCues count of 2 means
    // one more was posted besides this one.
    post(new SizeVisualElementsEvent(ResizeCues, {sequence->getLayer(1)->getVisualElement(0)->getId()},
                                     {SizeI(0, 48)}));
    EXPECT_EQ(48, alone->getDurationInCells());
    EXPECT_EQ(2, recorder->count(ResizeCues));
}

TEST_F(ProgrammingControllerTest, SettingsReachEverySelectedCue) {
    // Both cues are selected, while each event names only a.
    PatternFile* a = placeCue(1, 0, 8);
    PatternFile* b = placeCue(2, 0, 8);
    selectCues({a->getId(), b->getId()});

    CueSettingsEvent mixing(SetCueMixingSettings, a->getId());
    mixing.getMixingSettings().setTransparency(40);
    mixing.getMixingSettings().setEffectG(200);
    recorder->clear();
    post(new CueSettingsEvent(mixing));
    // One change is posted for each selected cue, and b takes a's values. The G value set on the
    // mixing settings reads back as parameter 1 of the RGB effect.
    EXPECT_EQ(2, recorder->count(CueMixingSettingsChanged));
    EXPECT_EQ(40, b->getMixingSettings().getTransparency());
    EXPECT_EQ(200, b->getMixingSettings().getRGBEffect().getParam(1));

    CueSettingsEvent effect(SetCueEffectSettings, a->getId());
    EffectSettings settings;
    settings.setEffect(std::make_shared<VisualEffect>("Kaleidoscope", 2));
    effect.setEffectSettings(settings);
    post(new CueSettingsEvent(effect));
    // Both cues hold the same effect pointer.
    EXPECT_EQ(a->getEffect(), b->getEffect()) << "one effect object shared";
    EXPECT_EQ(2, recorder->count(CueEffectSettingsChanged));

    // FontScripts looks fonts up by position, so Serif is index 1, while an unknown name would
    // give 0.
    scripts->fonts = {"Sans", "Serif"};
    CueSettingsEvent visualSettings(SetCueVisualSettings, a->getId());
    visualSettings.getPatternSettings().setFontName("Serif");
    visualSettings.getPatternSettings().setRotation(90);
    visualSettings.getVisualSettings().setPlayTimes(3);
    recorder->clear();
    post(new CueSettingsEvent(visualSettings));
    auto changed = recorder->of(CueVisualSettingsChanged);
    ASSERT_EQ(2u, changed.size());
    auto last = std::dynamic_pointer_cast<CueSettingsEvent>(changed[1]);
    EXPECT_EQ(a->getId(), last->getElementId()) << "each a copy with the event's cue id";
    // The posted settings already carry the font name resolved to index 1, the same index stored
    // in b.
    EXPECT_EQ(1, last->getPatternSettings().getFontIndex());
    EXPECT_EQ(1, b->getPatternSettings().getFontIndex());
    EXPECT_EQ(90, b->getPatternSettings().getRotation());
    EXPECT_EQ(3, b->getVisualSettings().getPlayTimes());

    // The settings commands' form of the selection leaves it alone.
    post(new GenericEvent<int>(CueSelectionChanged, (int)a->getId()));
    EXPECT_EQ(2u, pmc()->getSelectedCueIds().size());
}

TEST_F(ProgrammingControllerTest, ColourLayersAndTheFullLayerFlag) {
    PatternFile* a = placeCue(1, 0, 8);
    selectCues({a->getId()});
    struct Case {
        const char* what;
        std::function<Event*()> event;
        std::vector<int> posts;
    };
    // Unknown targets post nothing: id 123456 matches no cue, and layer 9 lies past layers 0 to 7.
    // Toggling an existing layer saves the sequence before announcing the change.
    const Case cases[] = {
        {"colour", [&] { return new GenericIdEvent<int>(SetCueColor, a->getId(), 0x00ff00); },
         {CueColorChanged, SaveSequence}},
        {"colour of no cue", [&] { return new GenericIdEvent<int>(SetCueColor, 123456, 1); }, {}},
        {"layer", [&] { return new GenericEvent<int>(ToggleLayerEnabled, 3); }, {SaveSequence, LayerEnabledChanged}},
        {"no layer", [&] { return new GenericEvent<int>(ToggleLayerEnabled, 9); }, {}},
        {"full-layer flag of the selected cue", [&] { return new GenericIdEvent<bool>(SetCueLayerOccupied, a->getId(), true); },
         {CueFullLayerChanged, CueLayerOccupancy}},
    };
    // The recorder is cleared before each case, so each expected list holds only that case's
    // replies.
    for (const Case& c : cases) {
        recorder->clear();
        post(c.event());
        EXPECT_EQ(c.posts, answers()) << c.what;
    }
    // The refused cases changed nothing, so these values come from the colour, layer and flag
    // cases.
    EXPECT_EQ(0x00ff00, a->getColorValue());
    EXPECT_FALSE(sequence->getLayer(3)->isEnabled());
    EXPECT_TRUE(a->getVisualSettings().isLayerOccupied());
}

}  // namespace
