/*
 * Drives the sequence service directly, with fake script, video and image services. It checks how
 * cues are made from their sources and how long they are. It also checks how adds, removals,
 * moves, resizes and duplicates keep the busy-cells matrix up to date and which signals they post.
 * Most tests place cues with cue(), rebuild the matrix with resetMatrix(), then call one service
 * method and compare the placements and the recorded signals.
 */
#include <limits>
#include <memory>

#include "SequenceFixture.h"
#include "model/VisualSourceEvent.h"
#include "model/InternalVideoFile.h"
#include "model/Message.h"
#include "model/SystemVideoFile.h"
#include "model/Zone.h"

namespace {

class CueEditTest : public SequenceFixture {
protected:
    void SetUp() override {
        SequenceFixture::SetUp();
        ServiceManager& services = T_StaticSingleton<ServiceManager>::Instance();
        scripts = std::make_shared<FakeScripts>();
        videos = std::make_shared<FakeVideos>();
        services.setTrellScriptService(scripts);
        services.setFFmpegService(videos);
        services.setImageService(std::make_shared<FakeImages>());
        sequence = addSequence("Cues");
    }

    // Rebuilds the matrix from the sequence's cues as they stand and clears the recorder, so a
    // test sees only the signals of the call under test.
    void resetMatrix() {
        sequenceService->resetBusyCellsMatrix(sequence, matrix);
        recorder->clear();
    }

    // The service returns a raw pointer, taken into a unique_ptr so that each case frees its cue;
    // null means the source gave no cue. The event is only passed in, never posted, so NoSignal is
    // enough.
    std::unique_ptr<VisualPositionElement> create(VisualPositionElementType type, const std::string& name,
                                                  int divider = 8) {
        VisualSourceEvent event(NoSignal, name, type, divider);
        return std::unique_ptr<VisualPositionElement>(sequenceService->createVisual(&event));
    }

    // Where each cue is: layer, start and duration.
    static std::string placeOf(const VisualPositionElement* e) {
        // Formats a cue as layer:start+duration, so 5:10+4 is layer 5 from cell 10 for 4 cells.
        return std::to_string(e->getLayerIndex()) + ":" + std::to_string(e->getStartCell()) + "+" +
               std::to_string(e->getDurationInCells());
    }

    std::shared_ptr<FakeScripts> scripts;
    std::shared_ptr<FakeVideos> videos;
    Sequence* sequence = nullptr;
};

TEST_F(CueEditTest, VisualLengthsFollowTheirSources) {
    scripts->scripts["short.pat"].duration = 2500;
    scripts->scripts["endless.pat"].duration = 0;
    videos->durations["/clips/a.mp4"] = 2500;
    videos->durations["/clips/b.mp4"] = 2600;
    videos->durations["/clips/endless.mp4"] = std::numeric_limits<long>::max();
    // Patterns scale with their length: 2500 gives 20 cells, and a length of 0 gives 32. For
    // videos the divider only rounds up: 2500 gives 40 at divider 1 or 8. 2600 gives 41, rounded
    // up to a multiple of the divider, so 42 at 2 and 48 at 8; divider 0 acts like 1. A huge
    // divider or an endless video stops at MaxCells, a picture takes 32 cells at any divider, and
    // a video with no duration or a type outside those used gives no cue.
    struct Case {
        VisualPositionElementType type;
        const char* name;
        int divider;
        int cells;  // -1: no element
    } cases[] = {
        {VISUAL_TYPE_PATTERN, "short.pat", 8, 20},
        {VISUAL_TYPE_PATTERN, "endless.pat", 8, 32},
        {VISUAL_TYPE_SYSTEM_VIDEO, "/clips/a.mp4", 8, 40},
        {VISUAL_TYPE_SYSTEM_VIDEO, "/clips/a.mp4", 1, 40},
        {VISUAL_TYPE_SYSTEM_VIDEO, "/clips/b.mp4", 1, 41},
        {VISUAL_TYPE_SYSTEM_VIDEO, "/clips/b.mp4", 2, 42},
        {VISUAL_TYPE_SYSTEM_VIDEO, "/clips/b.mp4", 8, 48},
        {VISUAL_TYPE_SYSTEM_VIDEO, "/clips/b.mp4", 0, 41},
        {VISUAL_TYPE_SYSTEM_VIDEO, "/clips/a.mp4", std::numeric_limits<int>::max(), VisualPositionElement::MaxCells},
        {VISUAL_TYPE_SYSTEM_VIDEO, "/clips/endless.mp4", 8, VisualPositionElement::MaxCells},
        {VISUAL_TYPE_SYSTEM_VIDEO, "/pictures/still.png", 8, 32},
        {VISUAL_TYPE_SYSTEM_VIDEO, "/pictures/still.png", 3, 32},
        {VISUAL_TYPE_SYSTEM_VIDEO, "/clips/broken.mp4", 8, -1},
        {static_cast<VisualPositionElementType>(7), "short.pat", 8, -1},
    };
    for (const Case& c : cases) {
        auto element = create(c.type, c.name, c.divider);
        std::string what = std::string(c.name) + " divider " + std::to_string(c.divider);
        if (c.cells < 0) {
            EXPECT_EQ(element, nullptr) << what;
            continue;
        }
        ASSERT_NE(element, nullptr) << what;
        EXPECT_EQ(element->getDurationInCells(), c.cells) << what;
        EXPECT_EQ(element->getVisualPositionElementType(), c.type) << what;
    }
    // The fake counts the scripts still held, and after all the creates none is.
    EXPECT_EQ(scripts->live, 0) << "every loaded script is released";
}

TEST_F(CueEditTest, InternalVideosAreFoundInTheVideosFolder) {
    // Internal videos are looked up under the videos path, so only the bare name is given. 1000
    // gives 16 cells, already a multiple of divider 4.
    videos->durations[files->getVideosPathStr() + "intro.mov"] = 1000;
    auto element = create(VISUAL_TYPE_INTERNAL_VIDEO, "intro.mov", 4);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->getDurationInCells(), 16);
    EXPECT_EQ(element->getName(), "intro.mov");
    EXPECT_EQ(element->getVisualSettings().getZoneId(), -1);
    // A name with no duration under that path gives no cue.
    EXPECT_EQ(create(VISUAL_TYPE_INTERNAL_VIDEO, "elsewhere.mov"), nullptr);
}

TEST_F(CueEditTest, PatternSettingsComeFromTheScript) {
    FakeScripts::Script& script = scripts->scripts["text.pat"];
    script.text = true;
    script.colours = 4;
    auto element = create(VISUAL_TYPE_PATTERN, "text.pat");
    auto* pattern = dynamic_cast<PatternFile*>(element.get());
    ASSERT_NE(pattern, nullptr);
    EXPECT_TRUE(pattern->getPatternSettings().isTextSupported());
    EXPECT_EQ(pattern->getPatternSettings().getText(), "Lumivane");
    EXPECT_EQ(pattern->getPatternSettings().getColorsNumberSupported(), 4);
    EXPECT_EQ(pattern->getVisualSettings().getZoneId(), -1);

    // A script the fake doesn't know still yields a pattern, with zone -1 like a loaded one.
    auto missing = create(VISUAL_TYPE_PATTERN, "missing.pat");
    ASSERT_NE(missing, nullptr) << "a script that does not load still gives a pattern";
    EXPECT_EQ(missing->getVisualSettings().getZoneId(), -1);
}

TEST_F(CueEditTest, AddInLayerTakesTheHighestEmptyLayer) {
    scripts->scripts["a.pat"].duration = 1000;
    // The cue in layer 7 makes the sequence 24 cells long, which leaves layer 6 as the highest
    // empty layer.
    cue(sequence, 7, 0, 24);
    VisualSourceEvent event(NoSignal, "a.pat", VISUAL_TYPE_PATTERN, 8);
    // The new cue fills its layer, so it is marked layer-occupied and spans all 24 cells instead
    // of the script's own length.
    sequenceService->addVisualInLayer(&event);
    auto added = recorder->last<GenericPEvent<VisualPositionElement>>(CreateAddVisualCommand);
    ASSERT_TRUE(added);
    VisualPositionElement* element = added->getData();
    EXPECT_EQ(element->getLayer(), sequence->getLayer(6));
    EXPECT_EQ(element->getLayerIndex(), 6);
    EXPECT_TRUE(element->getVisualSettings().isLayerOccupied());
    EXPECT_EQ(element->getDurationInCells(), 24) << "as long as the sequence";
    EXPECT_EQ(sequence->getLayer(6)->getElementsCount(), 0) << "the add command puts it in";

    // Once every layer holds a cue, the add posts only a ShowMessage carrying a text key, and no
    // command.
    for (int layer = 0; layer < 7; ++layer) cue(sequence, layer, 0, 2);
    recorder->clear();
    sequenceService->addVisualInLayer(&event);
    ASSERT_EQ(recorder->all().size(), 1u);
    auto message = recorder->last<GenericEvent<std::string>>(ShowMessage);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->getData(), "addinlayer.noavailablelayer");
}

TEST_F(CueEditTest, RemovingCuesFreesTheirCells) {
    // a takes cells 0 to 4 of layer 1, and b fills layer 2.
    PatternFile* a = cue(sequence, 1, 0, 4);
    PatternFile* b = cue(sequence, 2, 0, 8, true);
    long long aId = a->getId(), bId = b->getId();
    resetMatrix();
    // The unknown id 424242 removes nothing but is passed on unchanged in CuesRemoved, in the
    // order given.
    sequenceService->removeVisual({aId, 424242, bId}, matrix);

    EXPECT_EQ(sequence->getElement(aId), nullptr);
    EXPECT_EQ(sequence->getElement(bId), nullptr);
    EXPECT_TRUE(sequenceService->areCellsFree(0, 1, 4, matrix));
    EXPECT_FALSE(matrix.isFullLayer(2));
    EXPECT_EQ(recorder->signalList(), (std::vector<int>{CuesRemovedFromSequence, CuesRemoved, UpdateFullLayerCues,
                                                     SaveSequence, BusyCellsChanged, UpdateSequenceThumbnail}));
    EXPECT_EQ(recorder->last<GenericListEvent<long long>>(CuesRemoved)->getList(),
              (std::vector<long long>{aId, 424242, bId}));
    recorder->clear();
    // An empty id list posts nothing at all.
    sequenceService->removeVisual({}, matrix);
    EXPECT_TRUE(recorder->all().empty());
}

TEST_F(CueEditTest, MovingCuesChangesLayerAndStart) {
    PatternFile* a = cue(sequence, 1, 0, 4);
    PatternFile* b = cue(sequence, 2, 0, 4);
    resetMatrix();

    // {10, 5} is cell 10 of layer 5. a leaves layer 1, its old cells are freed and the new ones
    // are marked busy.
    sequenceService->moveVisual({a->getId()}, {{10, 5}}, matrix);
    EXPECT_EQ(placeOf(a), "5:10+4");
    EXPECT_EQ(a->getLayer(), sequence->getLayer(5));
    EXPECT_EQ(sequence->getLayer(1)->getElementsCount(), 0);
    EXPECT_TRUE(sequenceService->areCellsFree(0, 1, 4, matrix));
    EXPECT_FALSE(sequenceService->areCellsFree(10, 5, 1, matrix));
    EXPECT_EQ(recorder->signalList(), (std::vector<int>{CueLayerOccupancy, CuesMovedInSequence, UpdateFullLayerCues,
                                                     SaveSequence, UpdateSequenceThumbnail}));
    EXPECT_EQ(recorder->last<GenericIdEvent<bool>>(CueLayerOccupancy)->getId(), 0);

    recorder->clear();
    // Each position pairs with the id at the same index.
    sequenceService->moveVisual({a->getId(), b->getId()}, {{20, 5}, {20, 2}}, matrix);
    EXPECT_EQ(placeOf(a), "5:20+4");
    EXPECT_EQ(placeOf(b), "2:20+4");
    EXPECT_EQ(recorder->count(CueLayerOccupancy), 0) << "only a single cue reports its occupancy";
}

TEST_F(CueEditTest, AnUnknownIdLeavesEveryCueWhereItWas) {
    PatternFile* a = cue(sequence, 1, 0, 4);
    PatternFile* b = cue(sequence, 2, 8, 4);
    resetMatrix();
    // Each case would move a but fails as a whole. The causes are an unknown id in either place,
    // target layer 8 past the last layer 7, or a position list shorter than the id list. In every
    // case nothing moves, nothing is posted and the matrix keeps a's cells.
    struct Case {
        const char* what;
        std::vector<long long> ids;
        std::vector<Coordinate> positions;
    } cases[] = {
        {"unknown id last", {a->getId(), 99999}, {{30, 3}, {30, 4}}},
        {"unknown id first", {99999, a->getId()}, {{30, 4}, {30, 3}}},
        {"target layer missing", {a->getId(), b->getId()}, {{30, 3}, {30, 8}}},
        {"fewer positions than ids", {a->getId(), b->getId()}, {{30, 3}}},
    };
    for (const Case& c : cases) {
        recorder->clear();
        sequenceService->moveVisual(c.ids, c.positions, matrix);
        EXPECT_EQ(placeOf(a), "1:0+4") << c.what;
        EXPECT_EQ(placeOf(b), "2:8+4") << c.what;
        EXPECT_TRUE(recorder->all().empty()) << c.what;
        EXPECT_FALSE(sequenceService->areCellsFree(0, 1, 4, matrix)) << c.what << ": the matrix is unchanged";
    }
    // Resizes fail as a whole too: a known id next to an unknown one leaves a unchanged.
    for (bool left : {true, false}) {
        recorder->clear();
        if (left)
            sequenceService->cueResizeLeft({a->getId(), 99999}, 1, matrix);
        else
            sequenceService->cueResizeRight({a->getId(), 99999}, 1, matrix);
        EXPECT_EQ(placeOf(a), "1:0+4") << (left ? "left" : "right");
        EXPECT_TRUE(recorder->all().empty()) << (left ? "left" : "right");
    }
}

TEST_F(CueEditTest, ResizesThatWouldBreakTheGridAreRefused) {
    // a covers cells 2 to 4 and b cells 8 to 11 of layer 1. The cases run in order on a.
    PatternFile* a = cue(sequence, 1, 2, 3);
    PatternFile* b = cue(sequence, 1, 8, 4);
    resetMatrix();
    struct Case {
        const char* what;
        bool left;
        int delta;
        const char* a;
    } cases[] = {
        {"start would be -2", true, -4, "1:2+3"},
        {"duration would be 0", true, 3, "1:2+3"},
        {"grow left by 2", true, -2, "1:0+5"},
        {"shrink left by 1", true, 1, "1:1+4"},
        {"grow right onto the next cue", false, 4, "1:1+4"},
        {"grow right up to the next cue", false, 3, "1:1+7"},
        {"shrink right to nothing", false, -7, "1:1+7"},
    };
    // A left delta moves the start and changes the length the opposite way, while a right delta
    // moves the end; -2 on 1:2+3 gives 1:0+5. A refused step leaves a as it was: a start of -2, a
    // length of 0, an end at cell 9 over b's cell 8, or -7 on 7 cells. Every call posts
    // CuesResized and BusyCellsChanged, refused or not.
    for (const Case& c : cases) {
        recorder->clear();
        if (c.left)
            sequenceService->cueResizeLeft({a->getId()}, c.delta, matrix);
        else
            sequenceService->cueResizeRight({a->getId()}, c.delta, matrix);
        EXPECT_EQ(placeOf(a), c.a) << c.what;
        EXPECT_EQ(placeOf(b), "1:8+4") << c.what;
        EXPECT_EQ(recorder->signalList(), (std::vector<int>{CuesResized, BusyCellsChanged})) << c.what;
    }
}

TEST_F(CueEditTest, ResizingTheOnlyCueToTheWholeLengthFillsItsLayer) {
    // The layer 0 cue makes the sequence 16 cells long.
    cue(sequence, 0, 0, 16);
    PatternFile* only = cue(sequence, 3, 4, 8);
    resetMatrix();
    sequenceService->cueResizeLeft({only->getId()}, -4, matrix);
    EXPECT_EQ(placeOf(only), "3:0+12");
    EXPECT_FALSE(only->getVisualSettings().isLayerOccupied());
    // Growing 0+12 by 4 reaches all 16 cells, and the cue is the only one in layer 3. So it
    // becomes full-layer, and SetCueLayerOccupied is posted for its id with true.
    sequenceService->cueResizeRight({only->getId()}, 4, matrix);
    EXPECT_TRUE(only->getVisualSettings().isLayerOccupied());
    EXPECT_TRUE(matrix.isFullLayer(3));
    auto occupied = recorder->last<GenericIdEvent<bool>>(SetCueLayerOccupied);
    ASSERT_TRUE(occupied);
    EXPECT_EQ(occupied->getId(), only->getId());
    EXPECT_TRUE(occupied->getData());

    // Shrinking to 14 cells ends the full layer and posts false; one post each way makes 2.
    sequenceService->cueResizeRight({only->getId()}, -2, matrix);
    EXPECT_FALSE(only->getVisualSettings().isLayerOccupied());
    EXPECT_FALSE(matrix.isFullLayer(3));
    EXPECT_FALSE(recorder->last<GenericIdEvent<bool>>(SetCueLayerOccupied)->getData());
    EXPECT_EQ(recorder->count(SetCueLayerOccupied), 2);
}

TEST_F(CueEditTest, DuplicatesGoBehindTheFirstCueWithRoom) {
    // Layer 1 holds a at cells 0 to 4 and another cue at 4 to 8; layer 2 holds c at 0 to 4.
    PatternFile* a = cue(sequence, 1, 0, 4);
    cue(sequence, 1, 4, 4);
    PatternFile* c = cue(sequence, 2, 0, 4);
    resetMatrix();
    // duplicateVisual copies a, but it places the copy by walking the selection list: a first,
    // then c.
    sequenceService->duplicateVisual(*a, {a->getId(), c->getId()}, matrix);
    auto added = recorder->last<GenericPEvent<VisualPositionElement>>(CreateAddVisualCommand);
    ASSERT_TRUE(added);
    EXPECT_EQ(placeOf(added->getData()), "2:4+4") << "a's cells behind are taken, c's are free";
    EXPECT_NE(added->getData()->getId(), a->getId());
    EXPECT_EQ(added->getData()->getName(), a->getName());

    // No room behind any: the highest empty layer.
    for (int layer : {2}) cue(sequence, layer, 4, 100);
    resetMatrix();
    sequenceService->duplicateVisual(*a, {c->getId()}, matrix);
    added = recorder->last<GenericPEvent<VisualPositionElement>>(CreateAddVisualCommand);
    ASSERT_TRUE(added);
    EXPECT_EQ(placeOf(added->getData()), "7:0+4");

    // Full-layer cues in every remaining empty layer leave no place, so no command is posted, only
    // the message.
    for (int layer : {0, 3, 4, 5, 6, 7}) cue(sequence, layer, 0, 1, true);
    resetMatrix();
    sequenceService->duplicateVisual(*a, {c->getId()}, matrix);
    EXPECT_EQ(recorder->count(CreateAddVisualCommand), 0);
    auto message = recorder->last<GenericEvent<Message>>(ShowMessage);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->getData(), MESSAGE_NO_SPACE_FOR_DUPLICATION);
}

TEST_F(CueEditTest, CueSettingsCollectZonesShapesAndFonts) {
    // The named zone is added to the application so that the settings can report its name.
    auto* zone = new Zone();
    zone->setName("Stage");
    long long zoneId = zone->getId();
    application->getZones()[zoneId].reset(zone);
    FakeScripts::Script& script = scripts->scripts["shapes.pat"];
    script.text = true;
    script.shapes = {"Circle", "Star"};

    auto* pattern = new PatternFile("shapes.pat");
    pattern->getPatternSettings().setTextSupported(true);
    pattern->getVisualSettings().setZoneId(zoneId);
    pattern->setEffect(std::make_shared<VisualEffect>("Invert", 0));
    sequence->getLayer(4)->addElement(pattern);

    // The event is copied and the original destroyed, so only the copy holds the shape pictures
    // the fake counts.
    auto built = std::make_unique<CueSettingsEvent>(sequenceService->createCueSettingsEvent(pattern, NoSignal));
    CueSettingsEvent event = *built;
    built.reset();
    EXPECT_EQ(scripts->liveShapes(), 2) << "a copy of the event keeps the shape pictures";
    ASSERT_NE(event.getPatternSettings().getShapes()[1].getBitmap(), nullptr);
    EXPECT_EQ(event.getPatternSettings().getShapes()[1].getBitmap()->bounds.right, 32);
    // Although it is built with NoSignal, the event carries CueSettings.
    EXPECT_EQ(event.getSignal(), CueSettings);
    EXPECT_EQ(event.getElementId(), pattern->getId());
    EXPECT_EQ(event.getVisualSettings().getZoneName(), "Stage");
    // The pattern is alone in layer 4, so it can fill its layer.
    EXPECT_TRUE(event.getVisualSettings().isCanFillLayer());
    ASSERT_EQ(event.getVisualSettings().getZones().size(), 2u);
    EXPECT_EQ(event.getVisualSettings().getZones()[1].getName(), "Stage");
    ASSERT_EQ(event.getPatternSettings().getShapes().size(), 2u);
    EXPECT_EQ(event.getPatternSettings().getShapes()[0].getName(), "Circle");
    EXPECT_EQ(event.getPatternSettings().getShapes()[1].getName(), "Star");
    EXPECT_EQ(event.getPatternSettings().getFonts(), scripts->fonts);
    EXPECT_EQ(event.getEffectSettings().getEffect(), pattern->getEffect()) << "shared, not copied";
    // The shapes were loaded at 320 by 240, and the script was released afterwards.
    EXPECT_EQ(scripts->loadSizes.back(), std::make_pair(320, 240));
    EXPECT_EQ(scripts->live, 0);

    cue(sequence, 4, 20, 2);
    // A second cue in layer 4 takes away the option to fill the layer.
    EXPECT_FALSE(sequenceService->createCueSettingsEvent(pattern, CueSettings).getVisualSettings().isCanFillLayer());
    // Overwriting event drops the last holder of the shape pictures.
    event = CueSettingsEvent(CueSettings, 0);
    EXPECT_EQ(scripts->liveShapes(), 0) << "the renderer got every shape picture back";
}

}  // namespace
