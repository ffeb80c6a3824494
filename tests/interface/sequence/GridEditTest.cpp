// Editing on the grid over the programming controller: visuals dropped from
// the browser, cues moved, stretched, copied, pasted, deleted and recoloured,
// each one undo step that undoes and redoes; and the selection the grid
// reports.

#include <gtest/gtest.h>

#include <fstream>

#include <QColorDialog>
#include <QTest>
#include <QUrl>

#include "AnsweringUser.h"
#include "GridWorld.h"
#include "model/InternalVideoFile.h"
#include "model/Layer.h"
#include "model/SystemVideoFile.h"

namespace {

// Creates any missing parent folders, then writes one character so the path exists as a regular
// file for the drop tests to find.
void touch(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << "x";
}

class GridEditTest : public GridWorld {
protected:
    void SetUp() override {
        GridWorld::SetUp();
        videosFolder = VisualSources::videosFolder();
        patternsFolder = VisualSources::patternsFolder();
        // Stops the test here, before any file is written at a path built from an empty folder
        // string.
        ASSERT_FALSE(videosFolder.empty());
        ASSERT_FALSE(patternsFolder.empty());
        touch(videosFolder + "intro.mov");
        touch(patternsFolder + "p.pat");
        picture = home.path() + "/pictures/still.png";
        clip = home.path() + "/clips/clip.mov";
        touch(picture);
        touch(clip);
        // These durations are the only ones the drop test relies on: intro.mov is expected to
        // become a 32-cell cue and the clip a 16-cell one.
        videos->durations[videosFolder + "intro.mov"] = 2000;
        videos->durations[clip] = 1000;
        // Shown only after the files and durations exist, so the grid starts from the prepared
        // state.
        showSequence();
    }

    // The cues of a layer, in layer order.
    std::vector<VisualPositionElement*> cuesOf(int layer) {
        std::vector<VisualPositionElement*> list;
        Layer* l = sequence->getLayer(layer);
        for (int i = 0; i < l->getElementsCount(); ++i) list.push_back(l->getVisualElement(i));
        return list;
    }

    std::unique_ptr<QMimeData> ownDrag(const char* key, const std::string& value) {
        auto data = std::make_unique<QMimeData>();
        // The mark is set before the key is added; the refused-drop test shows that a built-in key
        // without this mark is turned away.
        VisualSources::markAsOwnDrag(data.get());
        data->setData(key, QByteArray::fromStdString(value));
        return data;
    }

    // The middle of grid column c (from 1) in layer row r.
    static QPointF cell(int column, int row) { return QPointF(column * 40 + 20, row * 40 + 20); }

    std::string videosFolder, patternsFolder, picture, clip;
};

TEST_F(GridEditTest, DroppedVisualsBecomeCuesThatUndoAndRedo) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QMimeData>()> data;
        VisualPositionElementType type;
        std::string cueName;
        int cells;
    };
    const Case cases[] = {
        {"built-in video", [&] { return ownDrag("progamming/internal", "intro.mov"); }, VISUAL_TYPE_INTERNAL_VIDEO,
         "intro.mov", 32},
        {"pattern", [&] { return ownDrag("progamming/pattern", "p.pat"); }, VISUAL_TYPE_PATTERN, "p.pat", 8},
        {"picture from the file tree", [&] { return ownDrag("progamming/file", picture); }, VISUAL_TYPE_SYSTEM_VIDEO,
         picture, 32},
        {"video file from another program",
         [&] {
             auto data = std::make_unique<QMimeData>();
             data->setUrls({QUrl::fromLocalFile(QString::fromStdString(clip))});
             return data;
         },
         VISUAL_TYPE_SYSTEM_VIDEO, clip, 16},
    };
    // Each case drops on its own layer row, because the previous case's cue is back in place after
    // its redo and would otherwise take the cells.
    int row = 0;
    for (const Case& c : cases) {
        recorder->clear();
        auto data = c.data();
        // cell(3, row) has x 140, which lies in column 3 (x 120 to 160); at four cells per
        // 40-pixel column, that column starts at cell 8.
        ASSERT_TRUE(dropAt(*data, cell(3, row))) << c.name;
        auto dropped = recorder->of(DropNewVisual);
        ASSERT_EQ(1u, dropped.size()) << c.name;
        EXPECT_EQ(c.type, std::dynamic_pointer_cast<VisualSourceEvent>(dropped[0])->getType()) << c.name;
        ASSERT_EQ(1u, cuesOf(row).size()) << c.name;
        VisualPositionElement* cue = cuesOf(row)[0];
        EXPECT_EQ(c.cueName, cue->getName()) << c.name;
        EXPECT_EQ(8, cue->getStartCell()) << c.name << ": column 3 starts at cell 8";
        // Patterns get 8 cells. The videos take their length from the durations set in SetUp (2000
        // gives 32, 1000 gives 16), and the picture, which has no duration entry, also gives 32.
        EXPECT_EQ(c.cells, cue->getDurationInCells()) << c.name;
        // The id is kept so the redo can be checked to bring back this same cue rather than a new
        // one.
        const long long id = cue->getId();
        ASSERT_TRUE(grid->findCueItem(id)) << c.name;

        // Undo has to remove both the cue in the layer and its item on the grid; both are checked.
        desk->stack.undo();
        EXPECT_TRUE(cuesOf(row).empty()) << c.name;
        EXPECT_FALSE(grid->findCueItem(id)) << c.name;
        desk->stack.redo();
        ASSERT_EQ(1u, cuesOf(row).size()) << c.name;
        EXPECT_EQ(id, cuesOf(row)[0]->getId()) << c.name;
        EXPECT_TRUE(grid->findCueItem(id)) << c.name;
        ++row;
    }
}

TEST_F(GridEditTest, DropsTheGridCannotTrustOrFindAreRefused) {
    touch(home.path() + "/folder/inner.mov");
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QMimeData>()> data;
    };
    const Case cases[] = {
        {"a private key without the program's mark",
         [&] {
             auto data = std::make_unique<QMimeData>();
             data->setData("progamming/internal", "intro.mov");
             return data;
         }},
        {"a built-in video outside its folder", [&] { return ownDrag("progamming/internal", "../01/intro.mov"); }},
        {"a built-in video that is not there", [&] { return ownDrag("progamming/internal", "outro.mov"); }},
        {"a pattern that is not there", [&] { return ownDrag("progamming/pattern", "waves.ks"); }},
        {"a relative file path", [&] { return ownDrag("progamming/file", "clips/clip.mov"); }},
        {"a folder", [&] { return ownDrag("progamming/file", home.path() + "/folder"); }},
        {"a folder from another program",
         [&] {
             auto data = std::make_unique<QMimeData>();
             data->setUrls({QUrl::fromLocalFile(QString::fromStdString(home.path() + "/folder"))});
             return data;
         }},
    };
    for (const Case& c : cases) {
        recorder->clear();
        auto data = c.data();
        // cell(2, 0) is column 2 on layer 0, an empty spot, so each refusal comes from the data
        // itself and not from taken cells.
        EXPECT_FALSE(dropAt(*data, cell(2, 0))) << c.name;
        EXPECT_EQ(0, recorder->count(DropNewVisual)) << c.name;
    }
    EXPECT_TRUE(cuesOf(0).empty());
    // No drop reached the undo stack, not even as an empty step.
    EXPECT_EQ(0, desk->pushed);
}

TEST_F(GridEditTest, ADropOnTakenCellsIsRefusedAndOnACueReplacesIt) {
    PatternFile* cue = placeCue(1, 0, 8);
    PatternFile* blocker = placeCue(2, 8, 8);
    showSequence();
    auto video = ownDrag("progamming/internal", "intro.mov");
    // cell(1, 2) is column 1, which is cell 0, on layer 2. The video's 32 cells would cover 0 to
    // 31, which overlaps the blocker at 8 to 15.
    EXPECT_FALSE(dropAt(*video, cell(1, 2))) << "32 cells from cell 0 run into the cue at 8";
    EXPECT_EQ(2u, cuesOf(1).size() + cuesOf(2).size());
    (void)blocker;

    const long long oldId = cue->getId();
    auto pattern = ownDrag("progamming/pattern", "p.pat");
    // This lands inside the existing cue's cells on layer 1 and is accepted, replacing that cue
    // instead of being refused.
    ASSERT_TRUE(dropAt(*pattern, cell(1, 1)));
    ASSERT_EQ(1u, cuesOf(1).size());
    // A different id shows the old cue was swapped for a new one, not renamed.
    EXPECT_NE(oldId, cuesOf(1)[0]->getId());
    desk->stack.undo();
    ASSERT_EQ(1u, cuesOf(1).size());
    EXPECT_EQ(oldId, cuesOf(1)[0]->getId());
    EXPECT_TRUE(grid->findCueItem(oldId));
}

TEST_F(GridEditTest, MovingCuesIsOneUndoStep) {
    PatternFile* cue = placeCue(1, 0, 8);
    showSequence();
    // The cue covers cells 0 to 7 on layer 1, so its box is (40, 40, 80, 40) and the press lands
    // at (80, 60).
    const QPointF from = middleOf(cue);
    press(from);
    drag(from + QPointF(40, 0));
    drag(from + QPointF(80, 0));
    drag(from + QPointF(80, 40));
    release(from + QPointF(80, 40));
    // Three drag steps across columns and a row still push a single step.
    ASSERT_EQ(1, desk->pushed);
    ASSERT_EQ(1u, cuesOf(2).size());
    EXPECT_EQ(cue->getId(), cuesOf(2)[0]->getId());
    EXPECT_EQ(8, cuesOf(2)[0]->getStartCell());
    // x 120 is column 3, which is cell 8. The width of 80 is two columns for the 8 cells, and y 80
    // is layer 2.
    EXPECT_EQ(QRectF(120, 80, 80, 40), item(cuesOf(2)[0])->getBox());

    desk->stack.undo();
    ASSERT_EQ(1u, cuesOf(1).size());
    EXPECT_EQ(0, cuesOf(1)[0]->getStartCell());
    EXPECT_EQ(QRectF(40, 40, 80, 40), item(cuesOf(1)[0])->getBox());
    desk->stack.redo();
    EXPECT_EQ(1u, cuesOf(2).size());
}

TEST_F(GridEditTest, AMoveOntoTakenCellsShowsRedAndPutsTheCueBack) {
    PatternFile* moved = placeCue(1, 0, 8);
    placeCue(1, 8, 8);
    showSequence();
    const QPointF from = middleOf(moved);
    press(from);
    // One column to the right puts the cue on cells 4 to 11, which overlaps the cue at 8 to 15.
    drag(from + QPointF(40, 0));
    EXPECT_TRUE(item(moved)->isMoveBlocked()) << "the target cells are taken";
    release(from + QPointF(40, 0));
    EXPECT_EQ(0, desk->pushed);
    EXPECT_EQ(0, moved->getStartCell());
    EXPECT_FALSE(item(moved)->isMoveBlocked());
    // The stacking order is back at 0 after the blocked move ends.
    EXPECT_EQ(0, item(moved)->zValue());
}

TEST_F(GridEditTest, StretchingACueIsOneUndoStep) {
    PatternFile* cue = placeCue(0, 0, 8);
    showSequence();
    stretchRightEdge(cue, 3);
    ASSERT_EQ(1, desk->pushed);
    // 8 cells plus 3 columns of 4 cells each gives 20.
    EXPECT_EQ(20, cue->getDurationInCells());
    // 20 cells at 4 per column is 5 columns, which is 200 pixels.
    EXPECT_EQ(QRectF(40, 0, 200, 40), item(cue)->getBox());
    desk->stack.undo();
    EXPECT_EQ(8, cue->getDurationInCells());
    EXPECT_EQ(QRectF(40, 0, 80, 40), item(cue)->getBox());
    desk->stack.redo();
    EXPECT_EQ(20, cue->getDurationInCells());
}

TEST_F(GridEditTest, AMoveWithControlHeldCopiesTheCue) {
    PatternFile* cue = placeCue(0, 0, 8);
    showSequence();
    const QPointF from = middleOf(cue);
    press(from, Qt::ControlModifier);
    drag(from + QPointF(40, 0), Qt::ControlModifier);
    drag(from + QPointF(80, 0), Qt::ControlModifier);
    drag(from + QPointF(120, 0), Qt::ControlModifier);
    release(from + QPointF(120, 0), Qt::ControlModifier);
    ASSERT_EQ(2u, cuesOf(0).size());
    EXPECT_EQ(0, cuesOf(0)[0]->getStartCell()) << "the original stays";
    // Three columns right of cell 0, at 4 cells per column, gives cell 12.
    EXPECT_EQ(12, cuesOf(0)[1]->getStartCell());
    EXPECT_EQ(1, desk->pushed);
    // The copy gets its own item on the grid, and undo and redo add and remove it along with the
    // cue.
    EXPECT_EQ(2u, grid->cueItems().size());
    desk->stack.undo();
    EXPECT_EQ(1u, cuesOf(0).size());
    EXPECT_EQ(1u, grid->cueItems().size());
    desk->stack.redo();
    ASSERT_EQ(2u, cuesOf(0).size());
    EXPECT_EQ(12, cuesOf(0)[1]->getStartCell());
    EXPECT_EQ(2u, grid->cueItems().size());
}

TEST_F(GridEditTest, CopyAndPasteAddAfterTheSelectedCue) {
    PatternFile* cue = placeCue(3, 0, 8);
    showSequence();
    // The click selects the cue, so the copy and paste keys sent to the viewport have something to
    // act on.
    click(middleOf(cue));
    QTest::keyClick(grid->viewport(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(grid->viewport(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(2u, cuesOf(3).size());
    // The original covers cells 0 to 7, so the copy is placed at the first cell after it.
    EXPECT_EQ(8, cuesOf(3)[1]->getStartCell());
    const long long pasted = cuesOf(3)[1]->getId();
    desk->stack.undo();
    EXPECT_EQ(1u, cuesOf(3).size());
    desk->stack.redo();
    ASSERT_EQ(2u, cuesOf(3).size());
    EXPECT_EQ(pasted, cuesOf(3)[1]->getId()) << "the same cue comes back";

    recorder->clear();
    // Holding Shift with Control and pressing V alone must both be ignored.
    QTest::keyClick(grid->viewport(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(grid->viewport(), Qt::Key_V);
    EXPECT_EQ(0, recorder->count(CopyCue) + recorder->count(PasteCue)) << "only control alone copies and pastes";
}

TEST_F(GridEditTest, DeleteRemovesTheSelectedCuesAndUndoBringsThemBack) {
    PatternFile* a = placeCue(0, 0, 8);
    PatternFile* b = placeCue(1, 8, 8);
    showSequence();
    const long long idA = a->getId(), idB = b->getId();
    QTest::keyClick(grid->viewport(), Qt::Key_Delete);
    // Delete with an empty selection must not push an empty step.
    EXPECT_EQ(0, desk->pushed) << "nothing selected, nothing deleted";
    click(middleOf(a));
    // A Control press and release adds b to the selection that the click on a started.
    press(middleOf(b), Qt::ControlModifier);
    release(middleOf(b), Qt::ControlModifier);
    // Backspace deletes the same way as Delete, and both cues go in one step.
    QTest::keyClick(grid->viewport(), Qt::Key_Backspace);
    EXPECT_EQ(1, desk->pushed);
    EXPECT_TRUE(cuesOf(0).empty());
    EXPECT_TRUE(cuesOf(1).empty());
    EXPECT_TRUE(grid->cueItems().empty());
    // Lets any events queued by the deletion run before the undo rebuilds the items.
    QCoreApplication::processEvents();
    desk->stack.undo();
    ASSERT_EQ(1u, cuesOf(0).size());
    EXPECT_EQ(idA, cuesOf(0)[0]->getId());
    // Undo restores the original cues with their ids, each on its own layer.
    EXPECT_EQ(idB, cuesOf(1)[0]->getId());
    EXPECT_EQ(2u, grid->cueItems().size());
    desk->stack.redo();
    EXPECT_TRUE(cuesOf(0).empty());
    EXPECT_TRUE(grid->cueItems().empty());
}

TEST_F(GridEditTest, RecolouringIsOneUndoStep) {
    PatternFile* cue = placeCue(0, 0, 8);
    showSequence();
    AnsweringUser user;
    // The colour dialog is answered automatically: it picks a colour and accepts, standing in for
    // a user.
    user.onDialog([](QDialog* dialog) {
        static_cast<QColorDialog*>(dialog)->setCurrentColor(QColor(10, 200, 30));
        return static_cast<int>(QDialog::Accepted);
    });
    // The entry is picked once the context menu opens.
    user.chooseMenuEntry("Change color...");
    // The context menu comes from the right-button press on the cue.
    press(middleOf(cue), Qt::NoModifier, Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, middleOf(cue), Qt::RightButton, Qt::NoButton);
    ASSERT_EQ(1, desk->pushed);
    EXPECT_EQ(static_cast<int>(0xFF0AC81E), cue->getColorValue());
    EXPECT_EQ(QColor(10, 200, 30), item(cue)->getFillColor());
    desk->stack.undo();
    // Undo brings back the fill the cue had before it was recoloured.
    EXPECT_EQ(QColor(180, 180, 180, 150), item(cue)->getFillColor());
    desk->stack.redo();
    EXPECT_EQ(QColor(10, 200, 30), item(cue)->getFillColor());

    // The second round cancels the dialog, so the push count must stay at 1.
    user.onDialog([](QDialog*) { return static_cast<int>(QDialog::Rejected); });
    user.chooseMenuEntry("Change color...");
    press(middleOf(cue), Qt::NoModifier, Qt::RightButton);
    EXPECT_EQ(1, desk->pushed) << "a cancelled colour dialog posts nothing";
}

TEST_F(GridEditTest, TheSelectionIsReportedOnceEachWay) {
    PatternFile* a = placeCue(0, 0, 8);
    PatternFile* b = placeCue(1, 0, 8);
    showSequence();
    click(middleOf(a));
    // cell(20, 5) is an empty spot, so this click clears the selection. The repeat click below
    // must add no second report.
    click(cell(20, 5));
    click(cell(20, 5));
    // Only the two selection signals are kept, so other recorded signals do not affect the order
    // compared here.
    EXPECT_EQ((std::vector<int>{CueSelectionChanged, CueSelectionCleared}), [&] {
        std::vector<int> list;
        for (int s : recorder->signalList())
            if (s == CueSelectionChanged || s == CueSelectionCleared) list.push_back(s);
        return list;
    }());

    recorder->clear();
    // A selection that arrives from the controller is applied to the items but must not be posted
    // back.
    post(new GenericListEvent<long long>(SelectedCuesChanged, {b->getId()}));
    EXPECT_TRUE(item(b)->isSelected());
    EXPECT_EQ(0, recorder->count(CueSelectionChanged)) << "no echo";
    click(cell(20, 5));
    EXPECT_EQ(1, recorder->count(CueSelectionCleared)) << "clearing that selection by hand is reported";
}

TEST_F(GridEditTest, TheSameGhostTwiceChangesNothing) {
    PatternFile* cue = placeCue(0, 0, 8);
    showSequence();
    click(middleOf(cue));
    // With the cue selected, ghost offsets of 4 cells leave it marked blocked.
    post(new GenericPairEvent<int, int>(CueGhostHidden, 4, 0));
    EXPECT_TRUE(item(cue)->isMoveBlocked());
    post(new GenericPairEvent<int, int>(CueGhostShown, 4, 0));
    EXPECT_TRUE(item(cue)->isMoveBlocked()) << "the same offsets again";
    // Only a new pair of offsets clears the blocked mark.
    post(new GenericPairEvent<int, int>(CueGhostShown, 8, 0));
    EXPECT_FALSE(item(cue)->isMoveBlocked());
}

}  // namespace
