// The commands that change a playing tree, on trees built from small sequences.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "ControllerWorld.h"
#include "model/Layer.h"
#include "model/PatternFile.h"
#include "model/Sequence.h"
#include "playback/BasicPlayback.h"
#include "playback/FixedPlaybackEffect.h"
#include "playback/PlaybackFactory.h"
#include "playback/SequencePlayback.h"
#include "playback/ZoneDestinationRectangleCalculator.h"
#include "playback/commands/AddToPlaybackCommand.h"
#include "playback/commands/AdjustZoneCommand.h"
#include "playback/commands/ChangeBpmCommand.h"
#include "playback/commands/ChangeFramerateCommand.h"
#include "playback/commands/ChangePlaybackMixingSettingsCommand.h"
#include "playback/commands/ChangePlaybackPositionCommand.h"
#include "playback/commands/ChangePlaybackSizeCommand.h"
#include "playback/commands/EnablePlaybackCommand.h"
#include "playback/commands/RemoveFromPlaybackCommand.h"
#include "playback/commands/SetPlaybackCommand.h"

namespace {

class TreeController : public PlaybackController {
public:
    TreeController() : PlaybackController(64, 32, 0, -1) {}
};

// Builds a solid-colour element covering cells startCell to startCell + cells in the given zone;
// callers either hand it to a layer or keep it in a unique_ptr.
PatternFile* solid(int startCell, int cells, long long zone = 0) {
    auto* element = new PatternFile("solid-FF0000");
    element->setStartCell(startCell);
    element->setDurationInCells(cells);
    element->getVisualSettings().setZoneId(zone);
    return element;
}

// Elements sit inside a FixedPlaybackEffect around their leaf. The result is null when the node is
// not such a wrapper or its leaf is not a BasicPlayback.
BasicPlayback* leafOf(Playback* wrapper) {
    auto* fixed = dynamic_cast<FixedPlaybackEffect*>(wrapper);
    return fixed ? dynamic_cast<BasicPlayback*>(fixed->getLeaf()) : nullptr;
}

class PlaybackCommandsTest : public ControllerTest {
protected:
    // The first layer holds early (cells 8 to 16, zone 5) and late (cells 32 to 40, zone 0). The
    // second layer starts with no children.
    void SetUp() override {
        ControllerTest::SetUp();
        sequence = std::make_unique<Sequence>();
        first = new Layer(0);
        second = new Layer(1);
        early = solid(8, 8, 5);
        late = solid(32, 8);
        first->addElement(early);
        first->addElement(late);
        sequence->addLayer(first);
        sequence->addLayer(second);
        controller = std::make_shared<TreeController>();
        // Building the tree through the command registers every layer and element node by id, and
        // node() looks them up there.
        SetPlaybackCommand set(controller.get(), sequence.get(),
                               std::make_shared<ZoneDestinationRectangleCalculator>(controller->getPlaybackAttributes()));
        set.execute();
        root = controller->getPlayback();
        ASSERT_TRUE(root);
    }
    // The tree is dropped before the controller and before the sequence it was built from.
    void TearDown() override {
        root.reset();
        controller.reset();
        sequence.reset();
        ControllerTest::TearDown();
    }

    // Null for an id that was never registered or has been removed.
    Playback* node(long long id) { return controller->getPlaybackAttributes()->getVisualPlayback(id); }
    SequencePlayback* layerNode(Layer* layer) { return dynamic_cast<SequencePlayback*>(node(layer->getId())); }

    std::unique_ptr<Sequence> sequence;
    Layer* first = nullptr;
    Layer* second = nullptr;
    PatternFile* early = nullptr;
    PatternFile* late = nullptr;
    std::shared_ptr<TreeController> controller;
    std::shared_ptr<Playback> root;
};

}  // namespace

// Cells last 62.5 ms, so cell 16 begins at 1000 ms, and the jump to 1010 ms lands inside the
// element once it is moved. The move takes the wrapper out of the first layer, parents it under
// the second, and makes it the second layer's current playback straight away.
TEST_F(PlaybackCommandsTest, MovingToAnotherLayerHandsTheNodesOverAndShowsThemAtOnce) {
    Playback* wrapper = node(early->getId());
    ASSERT_TRUE(wrapper);
    root->jumpTo(16 * 62.5 + 10.0);  // inside the element once it starts at cell 16
    ChangePlaybackPositionCommand move(root, early->getId(), second->getId(), 16);
    move.execute();
    SequencePlayback* from = layerNode(first);
    SequencePlayback* to = layerNode(second);
    EXPECT_EQ(std::count(from->getPlaybacks().begin(), from->getPlaybacks().end(), wrapper), 0);
    EXPECT_EQ(std::count(to->getPlaybacks().begin(), to->getPlaybacks().end(), wrapper), 1);
    EXPECT_EQ(wrapper->getParent(), to);
    EXPECT_DOUBLE_EQ(wrapper->getStartCell(), 16.0);
    EXPECT_DOUBLE_EQ(wrapper->getBeggining(), 1000.0);
    EXPECT_EQ(to->getCurrentPlayback(), wrapper);
}

// Each command finds no node for 987654 and leaves the tree as it was: two children in the first
// layer, none in the second.
TEST_F(PlaybackCommandsTest, CommandsForUnknownIdsDoNothing) {
    ChangePlaybackSizeCommand(root, 987654, 0, 4).execute();
    ChangePlaybackPositionCommand(root, 987654, second->getId(), 0).execute();
    ChangePlaybackMixingSettingsCommand(root, 987654, MixingSettingsDto()).execute();
    std::unique_ptr<PatternFile> stray(solid(0, 4));
    AddToPlaybackCommand(root, stray.get(), 987654).execute();
    EXPECT_EQ(layerNode(first)->getPlaybacks().size(), 2u);
    EXPECT_TRUE(layerNode(second)->getPlaybacks().empty());
}

// Building the command already unregisters the node, so node() finds nothing before execute. The
// second command then finds no child and leaves the remaining one.
TEST_F(PlaybackCommandsTest, ARemovedElementIsForgottenAtOnce) {
    RemoveFromPlaybackCommand remove(root, early->getId());
    EXPECT_FALSE(node(early->getId()));
    RemoveFromPlaybackCommand again(root, early->getId());
    remove.execute();
    again.execute();
    EXPECT_EQ(layerNode(first)->getPlaybacks().size(), 1u);
}

// The element sits in its layer only while the command is built; it is released before execute, so
// the unique_ptr keeps owning it.
TEST_F(PlaybackCommandsTest, AddedElementsJoinTheirLayer) {
    std::unique_ptr<PatternFile> added(solid(0, 4));
    second->addElement(added.get());
    AddToPlaybackCommand add(root, added.get(), second->getId());
    second->releaseElement(added.get());
    add.execute();
    ASSERT_EQ(layerNode(second)->getPlaybacks().size(), 1u);
    EXPECT_EQ(layerNode(second)->getPlaybacks()[0], node(added->getId()));
}

// At 60 bpm a cell lasts 125 ms, so cell 8 begins at 8 × 125 = 1000 ms, and the layer's position
// of 300 ms becomes 600 ms.
TEST_F(PlaybackCommandsTest, AHalvedTempoDoublesEveryTime) {
    root->jumpTo(300.0);
    double layerBefore = layerNode(first)->getPosition();
    ChangeBpmCommand(controller.get(), 60).execute();
    EXPECT_DOUBLE_EQ(node(early->getId())->getBeggining(), 1000.0) << "start cell 8 at 60 bpm";
    EXPECT_DOUBLE_EQ(layerNode(first)->getPosition(), 2 * layerBefore);
}

// CRect lists top, left, bottom, right, so the canvas is 20 wide and 10 high. Only early is in
// zone 5 and takes the new rectangle; late, in zone 0, keeps its old one.
TEST_F(PlaybackCommandsTest, AZoneChangeReachesOnlyTheLeavesInThatZone) {
    CRect before = leafOf(node(late->getId()))->getRectangle();
    zones->canvas = CRect{0, 0, 10, 20};
    AdjustZoneCommand(root, 5).execute();
    CRect inZone = leafOf(node(early->getId()))->getRectangle();
    CRect other = leafOf(node(late->getId()))->getRectangle();
    EXPECT_EQ(inZone.right, 20);
    EXPECT_EQ(inZone.bottom, 10);
    EXPECT_EQ(other.right, before.right);
    EXPECT_EQ(other.bottom, before.bottom);
}

// Gains of 255 on all three channels switch the effect off. Lowering green to 200 switches it back
// on with parameter 1 at 200, and the transparency goes to the leaf's mixing settings.
TEST_F(PlaybackCommandsTest, FullGainsSwitchTheColourEffectOff) {
    auto* wrapper = dynamic_cast<FixedPlaybackEffect*>(node(early->getId()));
    ASSERT_TRUE(wrapper && wrapper->getEffect());
    MixingSettingsDto settings;
    settings.setEffectR(255);
    settings.setEffectG(255);
    settings.setEffectB(255);
    ChangePlaybackMixingSettingsCommand(root, early->getId(), settings).execute();
    EXPECT_FALSE(wrapper->getEffect()->isEnabled());
    settings.setEffectG(200);
    settings.setTransparency(77);
    ChangePlaybackMixingSettingsCommand(root, early->getId(), settings).execute();
    EXPECT_TRUE(wrapper->getEffect()->isEnabled());
    EXPECT_EQ(wrapper->getEffect()->getParam(1), 200);
    EXPECT_EQ(leafOf(wrapper)->getMixingSettings().getTransparency(), 77);
}

// 50 frames a second gives a frame distance of 1000 / 50 = 20 ms. A null sequence removes the
// tree, and with a null controller the framerate command does nothing.
TEST_F(PlaybackCommandsTest, ControllerCommandsChangeItsAttributesAndLayers) {
    ChangeFramerateCommand(controller.get(), 50).execute();
    EXPECT_DOUBLE_EQ(controller->getPlaybackAttributes()->getFrameDistance(), 20.0);
    EnablePlaybackCommand(controller.get(), first->getId(), false).execute();
    EXPECT_FALSE(layerNode(first)->isEnabled());
    SetPlaybackCommand(controller.get(), nullptr, nullptr).execute();
    EXPECT_FALSE(controller->getPlayback()) << "no element: the tree is removed";
    ChangeFramerateCommand(nullptr, 50).execute();
}

namespace {

// The end and the cells of a layer's longest child, read afresh from the children.
std::pair<double, double> childrensLength(SequencePlayback* layer) {
    // An empty layer gives {0, 0}. Two maxima are kept: the end in milliseconds and the end in
    // cells.
    double end = 0.0, cells = 0.0;
    for (Playback* child : layer->getPlaybacks()) {
        end = std::max(end, child->getBeggining() + child->getDuration());
        cells = std::max(cells, child->getStartCell() + child->getDurationInCells());
    }
    return {end, cells};
}

}  // namespace

// Root cells traced: late ends at 32 + 8 = 40; resized to 16 cells it ends at 48; moved to cell 64
// of the second layer it ends at 80; halving the tempo changes milliseconds but not cells; an
// element at cell 100 for 4 cells gives 104; removing it returns to 80; shortening late to 4 cells
// gives 68, past early's end at 16.
TEST_F(PlaybackCommandsTest, LayersKeepTheirLengthRightThroughEveryEdit) {
    std::unique_ptr<PatternFile> added(solid(100, 4));
    struct Step {
        const char* edit;
        std::function<void()> apply;
        double rootCells;  // the longest layer's end, in cells
    };
    const Step steps[] = {
        {"as built", [] {}, 40},
        {"the late element made longer", [&] { ChangePlaybackSizeCommand(root, late->getId(), 32, 16).execute(); }, 48},
        {"the late element moved to the second layer",
         [&] { ChangePlaybackPositionCommand(root, late->getId(), second->getId(), 64).execute(); }, 80},
        {"the tempo halved", [&] { ChangeBpmCommand(controller.get(), 60).execute(); }, 80},
        {"an element added to the first layer",
         [&] {
             // Added the same way as in the add test: the element is in the layer only while the
             // command is built.
             first->addElement(added.get());
             AddToPlaybackCommand add(root, added.get(), first->getId());
             first->releaseElement(added.get());
             add.execute();
         },
         104},
        {"that element removed", [&] { RemoveFromPlaybackCommand(root, added->getId()).execute(); }, 80},
        {"the moved element shortened", [&] { ChangePlaybackSizeCommand(root, late->getId(), 64, 4).execute(); }, 68},
    };
    for (const Step& step : steps) {
        step.apply();
        // After each edit, every layer's length must equal what its children span, both in
        // milliseconds and in cells.
        for (Layer* layer : {first, second}) {
            SequencePlayback* node = layerNode(layer);
            ASSERT_TRUE(node) << step.edit;
            auto [end, cells] = childrensLength(node);
            EXPECT_DOUBLE_EQ(node->getDuration(), end) << step.edit << ", layer " << layer->getIndex();
            EXPECT_DOUBLE_EQ(node->getDurationInCells(), cells) << step.edit << ", layer " << layer->getIndex();
        }
        // The root spans the longest layer, and its length in milliseconds is its cells times the
        // cell duration at the current tempo.
        EXPECT_DOUBLE_EQ(root->getDurationInCells(), step.rootCells) << step.edit;
        EXPECT_DOUBLE_EQ(root->getDuration(), step.rootCells * PlaybackAttributes::cellDuration(
                                                                   controller->getPlaybackAttributes()->getBpm()))
            << step.edit;
    }
}
