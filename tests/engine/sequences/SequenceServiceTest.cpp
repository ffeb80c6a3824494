/*
 * Drives the sequence service through the fixture's in-process services and a fresh model, then
 * checks the model, the files in the project's Sequences folder, the busy-cell grid and the exact
 * order of events posted on the bus. Each test builds sequences with addSequence and cue, calls
 * one service method, and then either compares recorder->signalList() with an expected list or
 * reads the last event of one signal. The helpers below turn events into the values the tests
 * compare, and tests clear the recorder so that only the step under test is judged.
 */
#include <algorithm>
#include <fstream>
#include <iterator>

#include "SequenceFixture.h"
#include "model/Message.h"
#include "persistence/XmlHelpers.h"

namespace {

// Every test below gets the fixture's SetUp before it and TearDown after it, so each starts with
// an empty model, an empty recorder and a fresh temporary home.
class SequenceServiceTest : public SequenceFixture {};

// Signals become ints so that the expected list can be compared with recorder->signalList()
// element by element and in order.
std::vector<int> expected(std::initializer_list<Signal> signals) { return std::vector<int>(signals.begin(), signals.end()); }

// An event of any other type gives -1, so a wrong event fails the comparison instead of
// dereferencing a null cast.
int messageOf(const std::shared_ptr<Event>& event) {
    auto message = std::dynamic_pointer_cast<GenericEvent<Message>>(event);
    return message ? message->getData() : -1;
}

// The length a BusyCellsChanged event announces.
int busyLength(const std::shared_ptr<Event>& event) {
    // As with messageOf, an event of the wrong type yields -1 and fails the check rather than
    // crashing.
    auto busy = std::dynamic_pointer_cast<GenericPairEvent<int, int>>(event);
    return busy ? busy->getSecond() : -1;
}

// Only the file's existence matters; its one byte of content is never read back.
void touch(const std::string& path) { std::ofstream(path) << "x"; }

// Binary mode keeps the bytes unchanged so whole-file comparisons are exact; a missing file reads
// as an empty string.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

ServiceManager& services() { return T_StaticSingleton<ServiceManager>::Instance(); }

// With no sequences, the service makes "Sequence 001" in the Sequences folder with eight empty
// layers indexed 0 to 7 and maps it to deck cell (0, 0). Because the sequence is new, the event
// list also ends with SaveProject and SaveSequence.
TEST_F(SequenceServiceTest, InitialSequenceOfAnEmptyProjectIsCreatedAndAnnounced) {
    sequenceService->selectInitialSequence(matrix);

    ASSERT_EQ(application->getSequences().size(), 1u);
    Sequence* sequence = application->getProgrammingCue();
    ASSERT_NE(sequence, nullptr);
    EXPECT_EQ(sequence->getName(), "Sequence 001");
    EXPECT_EQ(sequence->getSequencePath(), sequencesFolder());
    ASSERT_EQ(sequence->getLayerCount(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(sequence->getLayer(i)->getIndex(), i);
        EXPECT_EQ(sequence->getLayer(i)->getElementsCount(), 0);
    }
    EXPECT_EQ(application->getDeckCellSequenceMappings().getMappedSequence(0, 0), sequence);
    EXPECT_EQ(recorder->signalList(), expected({BusyCellsChanged, SequenceSelected, SequenceNames, CurrentSequenceIndex,
                                             ClearUndoStack, SaveProject, SaveSequence}));
    auto names = recorder->last<GenericListEvent<std::string>>(SequenceNames);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->getList(), std::vector<std::string>{"Sequence 001"});
    EXPECT_EQ(recorder->last<GenericEvent<int>>(CurrentSequenceIndex)->getData(), 0);
    EXPECT_EQ(recorder->last<GenericPEvent<Sequence>>(SequenceSelected)->getData(), sequence);
    // The pair carries the grid width first (100, as the fixture's matrix is built) and the busy
    // length second, which is 0 because no cue is placed.
    auto busy = recorder->last<GenericPairEvent<int, int>>(BusyCellsChanged);
    EXPECT_EQ(busy->getFirst(), 100);
    EXPECT_EQ(busy->getSecond(), 0);
}

// The last addSequence made "Two" the programming cue, so it stays selected and no save events
// follow. Its cue starts at cell 4 and lasts 6 cells, so it fills cells 4 to 9 on layer 3, and the
// announced length is 4 + 6 = 10.
TEST_F(SequenceServiceTest, InitialSequenceOfAFilledProjectIsSelected) {
    addSequence("One");
    Sequence* two = addSequence("Two");
    cue(two, 3, 4, 6);
    sequenceService->selectInitialSequence(matrix);

    EXPECT_EQ(application->getSequences().size(), 2u);
    EXPECT_EQ(application->getProgrammingCue(), two);
    EXPECT_EQ(recorder->signalList(),
              expected({BusyCellsChanged, SequenceSelected, SequenceNames, CurrentSequenceIndex, ClearUndoStack}));
    EXPECT_EQ(recorder->last<GenericEvent<int>>(CurrentSequenceIndex)->getData(), 1);
    EXPECT_EQ(busyLength(recorder->of(BusyCellsChanged).back()), 10);
    EXPECT_TRUE(matrix.isOccupied(4, 3));
    EXPECT_TRUE(matrix.isOccupied(9, 3));
    EXPECT_FALSE(matrix.isOccupied(10, 3));
}

// Every refused name is tried with both create and duplicate. An empty name is dropped silently,
// while the others each post exactly one message event and leave the single sequence alone.
TEST_F(SequenceServiceTest, RefusedNamesCreateNothing) {
    addSequence("Taken");
    struct Case {
        const char* name;
        int message;  // -1: nothing posted
    } cases[] = {
        {"", -1},
        {"Taken", MESSAGE_SEQUENCE_NAME_EXISTS},
        {"../Escape", MESSAGE_FILE_NAME_NOT_ALLOWED},
        {"a/b", MESSAGE_FILE_NAME_NOT_ALLOWED},
        {".hidden", MESSAGE_FILE_NAME_NOT_ALLOWED},
    };
    for (const Case& c : cases) {
        for (bool duplicate : {false, true}) {
            // Clearing before each call makes the event checks count only what this one call
            // posted.
            recorder->clear();
            if (duplicate)
                sequenceService->duplicateSequence(c.name, matrix);
            else
                sequenceService->createSequence(c.name, matrix);
            std::string what = std::string(duplicate ? "duplicate " : "create ") + "'" + c.name + "'";
            EXPECT_EQ(application->getSequences().size(), 1u) << what;
            auto events = recorder->all();
            if (c.message < 0) {
                EXPECT_TRUE(events.empty()) << what;
            } else {
                ASSERT_EQ(events.size(), 1u) << what;
                EXPECT_EQ(messageOf(events[0]), c.message) << what;
            }
        }
    }
}

// The copy keeps every cue id, but its elements are new objects placed on the copy's own layers.
// Marking the original as updated first is what lets the test see that duplicating clears that
// flag.
TEST_F(SequenceServiceTest, DuplicateCopiesAllLayersWithTheSameIds) {
    Sequence* original = addSequence("Original");
    PatternFile* a = cue(original, 0, 0, 8);
    PatternFile* b = cue(original, 5, 16, 4, true);
    original->setUpdated(true);

    sequenceService->duplicateSequence("Copy", matrix);

    Sequence* copy = application->getProgrammingCue();
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->getName(), "Copy");
    ASSERT_EQ(copy->getLayerCount(), 8);
    ASSERT_NE(copy->getElement(a->getId()), nullptr);
    ASSERT_NE(copy->getElement(b->getId()), nullptr);
    EXPECT_NE(copy->getElement(a->getId()), a) << "a copy, not the original cue";
    EXPECT_EQ(copy->getElement(b->getId())->getLayer(), copy->getLayer(5));
    EXPECT_FALSE(original->isUpdated()) << "its thumbnail was drawn when the copy was made";
    EXPECT_EQ(application->getDeckCellSequenceMappings().getMappedSequence(0, 0), copy);
    EXPECT_EQ(recorder->count(SaveSequence), 1);
}

// Renaming to the current name or to an empty name fails without posting anything. A taken name
// posts the name-exists message, a path-like name is refused, and in each case the name is kept.
TEST_F(SequenceServiceTest, RenameMovesTheFileAndItsThumbnail) {
    Sequence* sequence = addSequence("Old");
    addSequence("Other");
    application->setProgrammingCue(sequence);
    std::filesystem::create_directories(sequencesFolder());
    touch(sequencesFolder() + "Old.sxml");
    std::ofstream(sequencesFolder() + "Old.tmb") << "picture";

    EXPECT_FALSE(sequenceService->renameCurrentSequence("Old"));
    EXPECT_FALSE(sequenceService->renameCurrentSequence(""));
    EXPECT_TRUE(recorder->all().empty());

    EXPECT_FALSE(sequenceService->renameCurrentSequence("Other"));
    EXPECT_EQ(sequence->getName(), "Old");
    // at(0) throws if nothing was posted, which fails the test instead of reading past the end.
    EXPECT_EQ(messageOf(recorder->all().at(0)), MESSAGE_SEQUENCE_NAME_EXISTS);
    EXPECT_FALSE(sequenceService->renameCurrentSequence("../../Old"));
    EXPECT_EQ(sequence->getName(), "Old");
    // Clearing here means the signal list below holds only the events of the successful rename.
    recorder->clear();

    EXPECT_TRUE(sequenceService->renameCurrentSequence("New"));
    EXPECT_EQ(sequence->getName(), "New");
    EXPECT_FALSE(std::filesystem::exists(sequencesFolder() + "Old.sxml"));
    EXPECT_NE(readText(sequencesFolder() + "New.sxml").find("<Sequence"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(sequencesFolder() + "Old.tmb")) << "the thumbnail goes with the sequence";
    EXPECT_EQ(readText(sequencesFolder() + "New.tmb"), "picture");
    EXPECT_EQ(recorder->signalList(),
              expected({SequenceNames, CurrentSequenceIndex, SaveSequence, SaveProject, ClearUndoStack}));
    // Index 0 because "Old" was the first sequence added to the model.
    EXPECT_EQ(recorder->last<GenericEvent<int>>(CurrentSequenceIndex)->getData(), 0);

    // Renaming a sequence whose file is gone writes the new one all the same.
    std::filesystem::remove(sequencesFolder() + "New.sxml");
    // The call answers false even though the rename takes effect and the new file is written.
    EXPECT_FALSE(sequenceService->renameCurrentSequence("Newer"));
    EXPECT_EQ(sequence->getName(), "Newer");
    EXPECT_TRUE(std::filesystem::exists(sequencesFolder() + "Newer.sxml"));
}

// Writes to "Finale.sxml" are made to fail, so the rename must undo itself: the name comes back,
// both old files keep their bytes, no partial file stays, and no save is posted. The list index is
// sent again so that the old name shows.
TEST_F(SequenceServiceTest, RenameOnAFullDiskLeavesEveryFileAsItWas) {
    Sequence* sequence = addSequence("Opener");
    cue(sequence, 2, 0, 8);
    // Writes the programming sequence's file, so there is real content to compare byte for byte
    // afterwards.
    services().getPersistanceService()->persistSequence();
    std::ofstream(sequencesFolder() + "Opener.tmb") << "picture";
    const std::string before = readText(sequencesFolder() + "Opener.sxml");
    ASSERT_NE(before.find("<Sequence"), std::string::npos);
    recorder->clear();

    failXmlWritesForTesting("Finale.sxml");
    bool renamed = sequenceService->renameCurrentSequence("Finale");
    // The failure is switched off right after the call, before any ASSERT can return early and
    // leave later writes failing.
    failXmlWritesForTesting("");

    EXPECT_FALSE(renamed);
    EXPECT_EQ(sequence->getName(), "Opener") << "the name goes back with the files";
    EXPECT_EQ(readText(sequencesFolder() + "Opener.sxml"), before);
    EXPECT_EQ(readText(sequencesFolder() + "Opener.tmb"), "picture");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(sequencesFolder()))
        left.push_back(entry.path().filename().string());
    // Sorted because directory_iterator gives no fixed order.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"Opener.sxml", "Opener.tmb"})) << "nothing half written stays behind";
    EXPECT_TRUE(logger->logged("is not renamed")) << logger->all();
    EXPECT_EQ(recorder->count(SaveSequence), 0);
    EXPECT_EQ(recorder->count(SaveProject), 0);
    auto index = recorder->last<GenericEvent<int>>(CurrentSequenceIndex);
    ASSERT_TRUE(index);
    EXPECT_EQ(index->getData(), 0) << "the list shows the old name again";
}

// A file on disk blocks its name even though it is not in the model. The initial sequence
// therefore becomes "Sequence 002", creating or renaming to "Sequence 001" posts the name-exists
// message, and the file's content is never touched.
TEST_F(SequenceServiceTest, NewSequenceNamesNeverTakeAFileOnDisk) {
    // A file that did not load (damaged, or from a newer program) is still the user's.
    std::filesystem::create_directories(sequencesFolder());
    const std::string kept = "<Sequence><Layer index=\"0\"";
    std::ofstream(sequencesFolder() + "Sequence 001.sxml") << kept;

    sequenceService->selectInitialSequence(matrix);
    ASSERT_NE(application->getProgrammingCue(), nullptr);
    EXPECT_EQ(application->getProgrammingCue()->getName(), "Sequence 002");

    struct Case {
        const char* what;
        bool rename;
    } cases[] = {{"create", false}, {"rename", true}};
    for (const Case& c : cases) {
        recorder->clear();
        if (c.rename)
            EXPECT_FALSE(sequenceService->renameCurrentSequence("Sequence 001")) << c.what;
        else
            sequenceService->createSequence("Sequence 001", matrix);
        EXPECT_EQ(application->getSequences().size(), 1u) << c.what;
        EXPECT_EQ(application->getProgrammingCue()->getName(), "Sequence 002") << c.what;
        ASSERT_FALSE(recorder->all().empty()) << c.what;
        EXPECT_EQ(messageOf(recorder->all().at(0)), MESSAGE_SEQUENCE_NAME_EXISTS) << c.what;
    }
    EXPECT_EQ(readText(sequencesFolder() + "Sequence 001.sxml"), kept);
}

// The old file of "../Project" would resolve to Show/Project.sxml, outside the folder. The rename
// still changes the name and answers false, while that file survives.
TEST_F(SequenceServiceTest, RenameNeverDeletesOutsideTheSequenceFolder) {
    // A name that came from somewhere unchecked must not name a file elsewhere.
    Sequence* sequence = addSequence("../Project");
    std::filesystem::create_directories(sequencesFolder());
    std::string outside = files->getProjectsPathStr() + "Show/Project.sxml";
    touch(outside);
    EXPECT_FALSE(sequenceService->renameCurrentSequence("Fine"));
    EXPECT_EQ(sequence->getName(), "Fine");
    EXPECT_TRUE(std::filesystem::exists(outside));
}

// Removal deletes the programming sequence ("Second", the last one added) and its two files, then
// selects "First". The busy length of 0 is First's, since it has no cues. Removing the only
// remaining sequence instead posts MESSAGE_LAST_SEQUENCE, and both calls end with SaveProject.
TEST_F(SequenceServiceTest, RemoveDeletesTheProgrammingSequenceButNotTheLast) {
    Sequence* first = addSequence("First");
    Sequence* second = addSequence("Second");
    std::filesystem::create_directories(sequencesFolder());
    touch(sequencesFolder() + "Second.sxml");
    touch(sequencesFolder() + "Second.tmb");

    sequenceService->removeCurrentSequence(matrix);
    ASSERT_EQ(application->getSequences().size(), 1u);
    EXPECT_EQ(application->getProgrammingCue(), first);
    EXPECT_FALSE(std::filesystem::exists(sequencesFolder() + "Second.sxml"));
    EXPECT_FALSE(std::filesystem::exists(sequencesFolder() + "Second.tmb"));
    (void)second;
    auto signals = recorder->signalList();
    ASSERT_GE(signals.size(), 3u);
    EXPECT_EQ(signals.front(), BusyCellsChanged);
    EXPECT_EQ(busyLength(recorder->of(BusyCellsChanged).front()), 0);
    EXPECT_EQ(signals.back(), SaveProject);
    EXPECT_EQ(recorder->count(SequenceSelected), 1);

    recorder->clear();
    sequenceService->removeCurrentSequence(matrix);
    EXPECT_EQ(application->getSequences().size(), 1u);
    EXPECT_EQ(messageOf(recorder->all().at(0)), MESSAGE_LAST_SEQUENCE);
    EXPECT_EQ(recorder->signalList().back(), SaveProject);
}

// The full-layer cue fills all 100 cells of layer 2, not just cells 5 to 7. The plain cue starting
// at cell 10 with length 5 fills cells 10 to 14, so the announced busy length is 10 + 5 = 15.
TEST_F(SequenceServiceTest, FullLayerCueMarksTheWholeLayer) {
    Sequence* sequence = addSequence("Grid");
    cue(sequence, 2, 5, 3, true);
    cue(sequence, 4, 10, 5);
    sequenceService->resetBusyCellsMatrix(sequence, matrix);

    EXPECT_EQ(matrix.getWidth(), 100);
    EXPECT_TRUE(matrix.isFullLayer(2));
    for (int cell = 0; cell < matrix.getWidth(); ++cell) ASSERT_TRUE(matrix.isOccupied(cell, 2)) << "cell " << cell;
    EXPECT_FALSE(matrix.isOccupied(9, 4));
    EXPECT_TRUE(matrix.isOccupied(10, 4));
    EXPECT_TRUE(matrix.isOccupied(14, 4));
    EXPECT_FALSE(matrix.isOccupied(15, 4));
    // The question reaches past the grid's width of 100, yet layer 2 is still reported as taken.
    EXPECT_FALSE(sequenceService->areCellsFree(200, 2, 4, matrix)) << "a full layer stays full as the grid widens";
    auto busy = recorder->last<GenericPairEvent<int, int>>(BusyCellsChanged);
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->getSecond(), 15);
}

// Layers are tried from 7 down. Once layer 7 holds a cue in cells 4 to 7, a span of 8 cells from
// cell 0 overlaps it, so layer 6 is chosen, while a span of 4 (cells 0 to 3) still fits on layer
// 7. The sequence overload skips any layer with a cue and gives nullptr for a null sequence.
TEST_F(SequenceServiceTest, FreeLayersAreSearchedFromTheTop) {
    Sequence* sequence = addSequence("Layers");
    sequenceService->resetBusyCellsMatrix(sequence, matrix);
    EXPECT_EQ(sequenceService->findFirstAvailableLayer(0, 8, matrix), sequence->getLayer(7));
    EXPECT_EQ(sequenceService->findFirstAvailableLayer(sequence), sequence->getLayer(7));

    cue(sequence, 7, 4, 4);
    sequenceService->resetBusyCellsMatrix(sequence, matrix);
    EXPECT_EQ(sequenceService->findFirstAvailableLayer(0, 8, matrix), sequence->getLayer(6));
    EXPECT_EQ(sequenceService->findFirstAvailableLayer(0, 4, matrix), sequence->getLayer(7));
    EXPECT_EQ(sequenceService->findFirstAvailableLayer(sequence), sequence->getLayer(6));

    for (int layer = 0; layer < 7; ++layer) cue(sequence, layer, 0, 2);
    sequenceService->resetBusyCellsMatrix(sequence, matrix);
    EXPECT_EQ(sequenceService->findFirstAvailableLayer(0, 8, matrix), nullptr);
    EXPECT_EQ(sequenceService->findFirstAvailableLayer(sequence), nullptr);
    EXPECT_EQ(sequenceService->findFirstAvailableLayer(nullptr), nullptr);
}

// Each position is paired in order with the cue id at the same index, and is written as {cell,
// layer}. Cue b with length 4 placed at {6, 3} covers cells 6 to 9 and meets the cue at 8 to 11.
// Cue a placed at {12, 3} covers 12 to 15, right behind that cue. Unknown ids, positions without
// an id, and layer 9 on a seven-layer grid all fail.
TEST_F(SequenceServiceTest, PlacementsAreCheckedForEveryCue) {
    Sequence* sequence = addSequence("Places");
    PatternFile* a = cue(sequence, 0, 0, 4);
    PatternFile* b = cue(sequence, 1, 0, 4);
    cue(sequence, 3, 8, 4);
    sequenceService->resetBusyCellsMatrix(sequence, matrix);

    struct Case {
        const char* what;
        std::vector<Coordinate> positions;
        std::vector<long long> ids;
        bool free;
    } cases[] = {
        {"no positions", {}, {}, true},
        {"both into free cells", {{20, 0}, {20, 1}}, {a->getId(), b->getId()}, true},
        {"second onto a cue", {{20, 0}, {6, 3}}, {a->getId(), b->getId()}, false},
        {"right behind a cue", {{12, 3}}, {a->getId()}, true},
        {"unknown cue", {{20, 0}}, {987654}, false},
        {"more positions than cues", {{20, 0}, {20, 1}}, {a->getId()}, false},
        {"layer outside the grid", {{20, 9}}, {a->getId()}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sequenceService->areCellsFree(c.positions, c.ids, matrix), c.free) << c.what;
    }
}

// An unknown name selects the first sequence and posts the same five events as selecting in a
// filled project, with no saves.
TEST_F(SequenceServiceTest, SelectingBySomeNameFallsBackToTheFirst) {
    Sequence* first = addSequence("First");
    addSequence("Second");
    sequenceService->selectSequence("Missing", matrix);
    EXPECT_EQ(application->getProgrammingCue(), first);
    EXPECT_EQ(recorder->signalList(),
              expected({BusyCellsChanged, SequenceSelected, SequenceNames, CurrentSequenceIndex, ClearUndoStack}));
    EXPECT_EQ(recorder->last<GenericEvent<int>>(CurrentSequenceIndex)->getData(), 0);
}

}  // namespace
