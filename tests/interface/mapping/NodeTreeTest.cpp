// The LED node tree (rows per node, their visibility check boxes, the node
// selection and the group and output edits as undo commands) and the LED
// group and output widgets of the properties panel.

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <thread>

#include "MappingWorld.h"
#include "NodeBuilder.h"
#include "mapping/TrellForceLEDGroupWidget.h"
#include "mapping/TrellForceLEDOutputWidget.h"
#include "mapping/TrellForceNodeDevicesVisibilitySelector.h"
#include "mapping/TrellForceNodeTreeWidgetItem.h"
#include "mapping/TrellForceNodesView.h"
#include "mapping/TrellForceNodesViewEventListener.h"
#include "mapping/TrellForceNodesViewHeader.h"
#include "model/TrellForceNodeUpdateEvent.h"
#include "model/TrellForceNodesUpdateEvent.h"

namespace {

// The edits below fill it with the node id, then a group or output index, then the new value; the
// checks read only the third.
typedef GenericTripletEvent<unsigned int, unsigned int, unsigned int> NodeEditEvent;
// Two id lists of a mapping selection; the clearing test shows that a non-empty first list takes
// the selection away from the node rows.
typedef GenericPairEvent<std::vector<long long>, std::vector<long long>> SelectionEvent;

class NodeTreeTest : public MappingWorld {
protected:
    // The listener is put on the bus and EnterState is posted before any node list arrives; each
    // row visibility signal is then logged in shownNodes as (node id, visible).
    void SetUp() override {
        MappingWorld::SetUp();
        tree = std::make_unique<TrellForceNodesView>();
        tree->setColumnCount(4);
        tree->setHeaderLabels({"", "Device name", "Manufacturer", "ID"});
        tree->setSortingEnabled(true);
        tree->resize(300, 200);
        tree->show();
        listen(tree->getEventListener());
        post(EnterState);
        QObject::connect(tree.get(), &TrellForceNodesView::setTrellForceNodeDevicesVisible,
                         [this](const TrellForceNode& node, bool visible) { shownNodes.emplace_back(node.getID(), visible); });
    }
    void TearDown() override {
        tree.reset();
        MappingWorld::TearDown();
    }

    // The update event owns its nodes through unique pointers, so each given node is copied. When
    // this is posted from another thread, the rows appear only once the GUI thread's queue runs.
    void nodes(const std::vector<TrellForceNode>& list) {
        TrellForceNodesUpdateEvent::NodeList copies;
        for (const TrellForceNode& node : list) copies.push_back(std::make_unique<TrellForceNode>(node));
        post(new TrellForceNodesUpdateEvent(TrellForceNodesUpdate, copies));
    }
    // Node ids of the top-level rows in display order, which is descending by id while sorting is
    // on.
    std::vector<unsigned> rows() {
        std::vector<unsigned> ids;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            ids.push_back(dynamic_cast<TrellForceNodeTreeWidgetItem*>(tree->topLevelItem(i))->getNode().getID());
        return ids;
    }
    // The check box of the visibility selector that is column 0's item widget; null when the row
    // has no such widget.
    QCheckBox* rowBox(unsigned id) {
        auto* selector = qobject_cast<TrellForceNodeDevicesVisibilitySelector*>(tree->itemWidget(tree->findNodeItem(id), 0));
        return selector ? selector->getCheckBox() : nullptr;
    }
    // Ids of the recorded TrellForceNodeSelected events, in posting order.
    std::vector<unsigned> selectedNodes() {
        std::vector<unsigned> ids;
        for (const auto& e : posted<GenericIdEvent<unsigned int>>(TrellForceNodeSelected)) ids.push_back(e->getData());
        return ids;
    }

    // The first group uses the format offered as "2812" and holds output 0 (width 64, peak power
    // 10) and output 1 (width 32, power 20). The second group holds only output 2 and names format
    // 7, which is not offered. The edit test expects 64 and the first group's format as the old
    // values.
    static TrellForceNode forceNode(unsigned id) {
        return NodeBuilder::node(id, "Force " + std::to_string(id),
                                 {{0x32383132, {{0, 64, 0, "", 10}, {1, 32, 0, "", 20}}}, {7, {{2, 0, 0, "", 0}}}},
                                 {NodeBuilder::format(0x32383132, "2812"), NodeBuilder::format(3, "DMX output")});
    }

    std::unique_ptr<TrellForceNodesView> tree;
    std::vector<std::pair<unsigned, bool>> shownNodes;
};

// Ids sort as numbers, descending: 100, 12, 7, while text order would put 7 first. A later list
// that still holds 12 keeps its unchecked box, and node 5, which is new, starts checked.
TEST_F(NodeTreeTest, RowsFollowTheNodeListAndKeepTheirCheckBoxes) {
    nodes({forceNode(7), forceNode(12)});
    EXPECT_EQ(rows(), (std::vector<unsigned>{12, 7})) << "by id, descending";
    EXPECT_EQ(tree->findNodeItem(7)->text(1), "Force 7");
    EXPECT_EQ(tree->findNodeItem(7)->text(2), "Zandrel");
    EXPECT_EQ(tree->findNodeItem(7)->text(3), "7");
    EXPECT_EQ(tree->findNodeItem(7)->textAlignment(3), static_cast<int>(Qt::AlignCenter));
    nodes({forceNode(7), forceNode(12), forceNode(100)});
    EXPECT_EQ(rows(), (std::vector<unsigned>{100, 12, 7})) << "ids sort as numbers";
    rowBox(12)->setChecked(false);
    ASSERT_EQ(shownNodes.size(), 1u);
    EXPECT_EQ(shownNodes[0], std::make_pair(12u, false));
    nodes({forceNode(12)});
    EXPECT_EQ(rows(), std::vector<unsigned>{12});
    EXPECT_FALSE(rowBox(12)->isChecked()) << "a kept row keeps its state";
    nodes({forceNode(12), forceNode(5)});
    EXPECT_TRUE(rowBox(5)->isChecked()) << "a new row starts checked";
}

// Only rows whose state changes are signalled. Row 12 is already off, so turning all off gives
// just (7, false), and setAllVisible then turns both rows on with two signals.
TEST_F(NodeTreeTest, TheGlobalCheckBoxReachesEveryRowThatChanges) {
    nodes({forceNode(7), forceNode(12)});
    rowBox(12)->setChecked(false);
    shownNodes.clear();
    tree->getHeader()->getVisibilitySelector()->getCheckBox()->setChecked(false);
    EXPECT_EQ(shownNodes, (std::vector<std::pair<unsigned, bool>>{{7, false}})) << "row 12 was off already";
    EXPECT_FALSE(rowBox(7)->isChecked());
    shownNodes.clear();
    tree->getHeader()->getVisibilitySelector()->setAllVisible();
    EXPECT_EQ(shownNodes.size(), 2u);
    EXPECT_TRUE(rowBox(7)->isChecked() && rowBox(12)->isChecked());
}

// An update for node 99, which is not listed, selects nothing. An update for node 7 rewrites its
// row, selects it and posts one TrellForceNodeSelected. The same update again posts nothing more.
TEST_F(NodeTreeTest, ANodeUpdateSelectsItsRowAndAnnouncesIt) {
    nodes({forceNode(7), forceNode(12)});
    post(new TrellForceNodeUpdateEvent(TrellForceNodeUpdate, forceNode(99)));
    EXPECT_TRUE(tree->selectedItems().isEmpty());
    TrellForceNode renamed = NodeBuilder::node(7, "Renamed");
    post(new TrellForceNodeUpdateEvent(TrellForceNodeUpdate, renamed));
    ASSERT_EQ(tree->selectedItems().size(), 1);
    EXPECT_EQ(tree->selectedItems()[0]->text(1), "Renamed");
    EXPECT_EQ(selectedNodes(), std::vector<unsigned>{7});
    post(new TrellForceNodeUpdateEvent(TrellForceNodeUpdate, renamed));
    EXPECT_EQ(selectedNodes(), std::vector<unsigned>{7}) << "a selected row is not selected again";
}

// The recorder is cleared after the manual selection, so the final count covers only the two
// mapping selection events.
TEST_F(NodeTreeTest, ASelectionElsewhereClearsTheNodeSelectionQuietly) {
    nodes({forceNode(7), forceNode(12)});
    tree->findNodeItem(7)->setSelected(true);
    recorder->clear();
    post(new SelectionEvent(SetMappingSelection, {}, {}));
    EXPECT_EQ(tree->selectedItems().size(), 1) << "an empty selection leaves it";
    post(new SelectionEvent(SetMappingSelection, {5}, {}));
    EXPECT_TRUE(tree->selectedItems().isEmpty());
    EXPECT_EQ(recorder->count(TrellForceNodeSelected), 0);
}

// Rows show as 20, 12, 7. The expected ids are 20 from the manual selection, then 12, 7 and 12.
// The third SelectNext stays on the last row and posts nothing.
TEST_F(NodeTreeTest, SelectNextAndPreviousMoveBetweenRows) {
    nodes({forceNode(7), forceNode(12), forceNode(20)});
    post(SelectNext);
    EXPECT_TRUE(tree->selectedItems().isEmpty()) << "nothing without a selection";
    tree->findNodeItem(20)->setSelected(true);
    post(SelectNext);
    post(SelectNext);
    post(SelectNext);
    EXPECT_EQ(tree->selectedItems().at(0)->text(3), "7") << "the last row stays";
    post(SelectPrevious);
    EXPECT_EQ(tree->selectedItems().at(0)->text(3), "12");
    EXPECT_EQ(selectedNodes(), (std::vector<unsigned>{20, 12, 7, 12}));
}

// QUndoStack::push runs each command's redo, so 100 and 3 are posted first. The two undos then
// post the tree's earlier values: 64 for output 0 and the first group's format id.
TEST_F(NodeTreeTest, GroupAndOutputEditsBecomeCommandsWithTheTreesOldValues) {
    nodes({forceNode(7)});
    post(new NodeEditEvent(TrellForceOutputLengthEdited, 7, 0, 100));
    post(new NodeEditEvent(TrellForceGroupProtocolEdited, 7, 0, 3));
    ASSERT_EQ(undo->stack.count(), 2);
    std::vector<unsigned> lengths, formats;
    undo->stack.undo();
    undo->stack.undo();
    for (const auto& e : posted<NodeEditEvent>(SetTrellForceOutputLength)) lengths.push_back(e->getThird());
    for (const auto& e : posted<NodeEditEvent>(SetTrellForceGroupProtocol)) formats.push_back(e->getThird());
    EXPECT_EQ(lengths, (std::vector<unsigned>{100, 64}));
    EXPECT_EQ(formats, (std::vector<unsigned>{3, 0x32383132u}));

    // Edits the tree cannot place make no command.
    for (auto* edit : {new NodeEditEvent(TrellForceOutputLengthEdited, 8, 0, 100),
                       new NodeEditEvent(TrellForceOutputLengthEdited, 7, 9, 100),
                       new NodeEditEvent(TrellForceGroupProtocolEdited, 7, 2, 3)})
        post(edit);
    // Node 8 is not listed, output 9 does not exist, and node 7 has no group 2, so none of these
    // edits adds a command.
    EXPECT_EQ(undo->stack.count(), 2);
}

// The list is posted off the GUI thread, so the tree stays unchanged until processEvents delivers
// it.
TEST_F(NodeTreeTest, NodeListsFromThePollingThreadArriveOnTheGuiThread) {
    std::thread poller([this] { nodes({forceNode(7)}); });
    poller.join();
    EXPECT_TRUE(rows().empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(rows(), std::vector<unsigned>{7});
}

// The tree is narrowed to 120 and scrolled 40 to the side. Each row's selector must still match
// column 0's viewport position and width, and the header selector must sit over section 0.
TEST_F(NodeTreeTest, CheckBoxesStayOverColumnZeroWhenScrolledSideways) {
    nodes({forceNode(7), forceNode(12)});
    tree->resize(120, 200);
    QCoreApplication::processEvents();
    tree->horizontalScrollBar()->setValue(40);
    QWidget* selector = tree->itemWidget(tree->findNodeItem(7), 0);
    EXPECT_EQ(selector->x(), tree->columnViewportPosition(0));
    EXPECT_EQ(selector->width(), tree->columnWidth(0));
    EXPECT_EQ(tree->getHeader()->getVisibilitySelector()->x(), tree->getHeader()->sectionViewportPosition(0));
}

// Column 0 never gets a text, so its label reads empty while it keeps the one-point font set on
// the item.
TEST_F(NodeTreeTest, TheSectionUnderTheGlobalSelectorHasNoLabel) {
    // The header item as the main form builds it: column 0 only gets a tiny
    // font and no brush, and the other columns are named afterwards.
    auto* header = new QTreeWidgetItem();
    QFont tiny;
    tiny.setPointSize(1);
    header->setFont(0, tiny);
    header->setForeground(0, QBrush(Qt::NoBrush));
    tree->setHeaderItem(header);
    header->setText(3, "ID");
    header->setText(2, "Manufacturer");
    header->setText(1, "Device name");
    QAbstractItemModel* model = tree->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString().toStdString(), "");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString().toStdString(), "Device name");
    EXPECT_EQ(model->headerData(3, Qt::Horizontal).toString().toStdString(), "ID");
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().pointSize(), 1);
}

// ---------------------------------------------------------------- LED group and output widgets

class LedWidgetsTest : public MappingWorld {};

// Group index 0 gives the title "LED Group 1". Outputs fill the grid two to a column: 0 and 1 in
// column 0, then 2 and 3 in column 1. The combo lists both formats and shows the group's format 3
// by its description. Output 1's length box stops at 600 even though its width is 0.
TEST_F(LedWidgetsTest, AGroupShowsItsOutputsTwoToAColumnAndItsFormat) {
    const TrellForceNode node = NodeBuilder::node(
        7, "Force", {{3, {{0, 64, 0, "", 1}, {1, 0, 0, "", 2}, {2, 10, 0, "", 3}, {3, 5, 0, "", 4}}}},
        {NodeBuilder::format(1, "2812"), NodeBuilder::format(3, "DMX output")});
    TrellForceLEDGroupWidget group(nullptr, 0, &node.getGroups()[0], &node.getFormats());
    EXPECT_EQ(group.findChild<QLabel*>("LEDGroupTitle")->text(), "LED Group 1");
    auto* grid = group.findChild<QGridLayout*>("LEDOutputs");
    auto at = [grid](int row, int column) {
        return qobject_cast<TrellForceLEDOutputWidget*>(grid->itemAtPosition(row, column)->widget())->getOutputNumber();
    };
    EXPECT_EQ(at(0, 0), 0u);
    EXPECT_EQ(at(1, 0), 1u);
    EXPECT_EQ(at(0, 1), 2u);
    EXPECT_EQ(at(1, 1), 3u);
    EXPECT_EQ(group.getNumberOfOutputs(), 4u);
    auto* combo = group.findChild<QComboBox*>("LEDProtocol");
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), "DMX output");
    EXPECT_EQ(group.outputWidget(0)->findChild<QLabel*>("LEDStripTitle")->text(), "LED Strip 1");
    EXPECT_EQ(group.outputWidget(1)->findChild<QSpinBox*>("LEDStripLength")->maximum(), 600);
    EXPECT_EQ(group.outputWidget(0)->findChild<QLineEdit*>("LEDStripPower")->text(), "1");
}

// The combo reports the widget's group index 2 with the chosen format 3. A length change on output
// 1 reports 2, 1, 1 and then the value 100.
TEST_F(LedWidgetsTest, OnlyTheUsersChangesAreReported) {
    TrellForceNode node = NodeBuilder::node(7, "Force", {{1, {{0, 64, 0, "", 1}, {1, 8, 0, "", 2}}}},
                                            {NodeBuilder::format(1, "2812"), NodeBuilder::format(3, "DMX")});
    TrellForceLEDGroupWidget group(nullptr, 2, &node.getGroups()[0], &node.getFormats());
    QSignalSpy lengths(&group, &TrellForceLEDGroupWidget::notifyOutputLengthChanged);
    QSignalSpy protocols(&group, &TrellForceLEDGroupWidget::notifyGroupProtocolChanged);
    auto* combo = group.findChild<QComboBox*>("LEDProtocol");
    combo->setCurrentIndex(1);
    ASSERT_EQ(protocols.count(), 1);
    EXPECT_EQ(protocols[0].at(0).toUInt(), 2u);
    EXPECT_EQ(protocols[0].at(1).toUInt(), 3u);
    group.outputWidget(1)->findChild<QSpinBox*>("LEDStripLength")->setValue(100);
    ASSERT_EQ(lengths.count(), 1);
    EXPECT_EQ(lengths[0], (QList<QVariant>{2u, 1u, 1u, 100u}));

    // A refresh with the same formats keeps the items and only moves the selection.
    node.setGroupFormatID(0, 1);
    node.setOutputWidth(1, 50);
    QComboBox* before = combo;
    const QString secondText = combo->itemText(1);
    group.updateGroup(&node.getGroups()[0], &node.getFormats());
    EXPECT_EQ(before->itemText(1), secondText);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(group.outputWidget(1)->findChild<QSpinBox*>("LEDStripLength")->value(), 50);
    EXPECT_EQ(protocols.count(), 1);
    EXPECT_EQ(lengths.count(), 1);

    // A format no longer offered rebuilds the list.
    const TrellForceNode fewer =
        NodeBuilder::node(7, "Force", {{5, {{0, 64, 0, "", 1}}}}, {NodeBuilder::format(5, "APA")});
    // The format list differs, so the combo is rebuilt with its one item and no protocol signal is
    // emitted.
    group.updateGroup(&fewer.getGroups()[0], &fewer.getFormats());
    EXPECT_EQ(combo->count(), 1);
    EXPECT_EQ(combo->currentText(), "APA");
    EXPECT_EQ(protocols.count(), 1);
}

// An output with state 0 and no description hides the fault panel and shows the grey lamp. "Dr12
// Sh3" gives 12 dropped frames, 3 short circuits, a warning count of 12 + 3 = 15 and the green
// lamp. "sh5" sets only the short circuits, so dropped frames stay at 12.
TEST_F(LedWidgetsTest, AnOutputShowsItsLampAndItsFaultCounts) {
    const TrellForceNodeOutputState ok = NodeBuilder::output({0, 0, 0, "", 0});
    TrellForceLEDOutputWidget output(nullptr, 0, &ok);
    auto* panel = output.findChild<QWidget*>("powerErrorPanel");
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(output.findChild<QLabel*>("LEDStripStatus")->pixmap().toImage(),
              QPixmap(":/Icons/Icons/Common/trell-net-grey.png").toImage());
    const TrellForceNodeOutputState faulty = NodeBuilder::output({0, 30, 1, "Dr12 Sh3", 7});
    output.updateOutputState(&faulty);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(output.getDroppedFrames(), 12);
    EXPECT_EQ(output.getShortCircuits(), 3);
    EXPECT_EQ(output.findChild<QLabel*>("PowerWarningsCount")->text(), "15");
    EXPECT_EQ(output.errorToolTip(), "Short-circuit: 3\nTotal dropped frame: 12");
    EXPECT_EQ(output.findChild<QLabel*>("LEDStripStatus")->pixmap().toImage(),
              QPixmap(":/Icons/Icons/Common/trell-net-green.png").toImage());
    const TrellForceNodeOutputState onlyShorts = NodeBuilder::output({0, 30, 1, "sh5  junk", 7});
    output.updateOutputState(&onlyShorts);
    EXPECT_EQ(output.getDroppedFrames(), 12) << "a count not named keeps its value";
    EXPECT_EQ(output.getShortCircuits(), 5);
    output.updateOutputState(&ok);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(output.getShortCircuits(), 5) << "the counts of the last fault stay";
}

}  // namespace
