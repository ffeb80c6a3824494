// The device list: the model kept by unique id (tested with Qt's model
// tester), numeric sorting, the filter by kind, node and search text with the
// scene told what it hides, the list view's selection, stepping and drag,
// the search field and the node visibility selectors.

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QTest>
#include <QCheckBox>
#include <QDrag>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <set>
#include <thread>

#include "MappingWorld.h"
#include "mapping/DeviceDragMimeData.h"
#include "mapping/TrellForceNodeDevicesVisibilitySelector.h"
#include "mapping/TrellForceNodeDevicesVisibilitySelectorDropDown.h"
#include "mapping/TrellNetDeviceItem.h"
#include "mapping/TrellNetDeviceSearchField.h"
#include "mapping/TrellNetDeviceSearchFieldDropDown.h"
#include "mapping/TrellNetDevicesModel.h"
#include "mapping/TrellNetDevicesModelEventListener.h"
#include "mapping/TrellNetDevicesModelFilter.h"
#include "mapping/TrellNetDevicesModelFilterEventListener.h"
#include "mapping/TrellNetDevicesView.h"
#include "mapping/TrellNetDevicesViewEventListener.h"
#include "model/TrellForceNodesUpdateEvent.h"
#include "services/DeviceUpdateEvent.h"

namespace {

// Both id lists of a selection event are unique ids; these tests read only the first one, as
// device ids, and compare it whole.
typedef GenericPairEvent<std::vector<long long>, std::vector<long long>> SelectionEvent;

// The list records the device drags it starts instead of running them.
class RecordingDevicesView : public TrellNetDevicesView {
public:
    using TrellNetDevicesView::TrellNetDevicesView;
    // Raw "mapping/id" bytes of every recorded drag, in start order; the drag test compares them
    // with the id written as decimal text.
    std::vector<QByteArray> payloads;

protected:
    // No drag loop runs here, so a test never blocks on the mouse. A drag is recorded only when
    // readDeviceId succeeds, and the drag is handed to deleteLater on both paths because nothing
    // else runs or frees it.
    void execDrag(QDrag* drag) override {
        long long id = 0;
        // The parsed id is not kept, only the raw bytes, so the test checks the exact text on the
        // wire, e.g. "4294967301" for an id wider than 32 bits.
        if (DeviceDragMimeData::readDeviceId(drag->mimeData(), id)) payloads.push_back(drag->mimeData()->data("mapping/id"));
        drag->deleteLater();
    }
};

class DeviceListTest : public MappingWorld {
protected:
    // The view shows the filter and the filter shows the model, so every visible row has passed
    // the filter. Each model gets a Fatal model tester, so an inconsistent insert, remove or
    // change signal stops the test at once instead of surfacing later as a wrong row. Listeners
    // are registered before EnterState is posted so all three components receive it.
    void SetUp() override {
        MappingWorld::SetUp();
        model = std::make_unique<TrellNetDevicesModel>();
        filter = std::make_unique<TrellNetDevicesModelFilter>(nullptr);
        filter->setSourceModel(model.get());
        modelTester = std::make_unique<QAbstractItemModelTester>(model.get(),
                                                                 QAbstractItemModelTester::FailureReportingMode::Fatal);
        filterTester = std::make_unique<QAbstractItemModelTester>(filter.get(),
                                                                  QAbstractItemModelTester::FailureReportingMode::Fatal);
        view = std::make_unique<RecordingDevicesView>();
        view->setModel(filter.get());
        view->setDragEnabled(true);
        view->resize(600, 400);
        view->show();
        listen(model->getEventListener());
        listen(filter->getEventListener());
        listen(view->getEventListener());
        // Lets selection requests raised by the filter reach the view's selectDevice.
        QObject::connect(filter.get(), &TrellNetDevicesModelFilter::invokeSelectDevice, view.get(),
                         &TrellNetDevicesView::selectDevice);
        // Keeps the latest hidden flag per unique id, standing for the scene being told what the
        // list hides; an id never reported reads as false through operator[].
        QObject::connect(filter.get(), &TrellNetDevicesModelFilter::setDeviceFilteredOut,
                         [this](ID_TYPE id, bool out) { filteredOut[id] = out; });
        post(EnterState);
    }

    // Releases in reverse dependency order: the view before the filter it shows, the testers
    // before the models they watch, and the filter before its source model.
    void TearDown() override {
        view.reset();
        filterTester.reset();
        modelTester.reset();
        filter.reset();
        model.reset();
        MappingWorld::TearDown();
    }

    // Derives the visible fields from the id so cells are predictable: id 7 gives output id 70
    // (the ID column) and IP 10.0.0.7. The node argument is stored through setDeviceId; the filter
    // test passes 51 for devices of node 51 and 0 for standalone ones.
    static Device named(long long id, const std::string& name, const std::string& custom = "", uint32_t node = 0,
                        int width = 12, int height = 1) {
        Device device = makeDevice(id, width, height, false);
        device.setDeviceName(name);
        device.setDeviceCustomName(custom);
        device.setDeviceId(node);
        device.setOutputId(id * 10);
        // The last octet is id modulo 250, e.g. 4294967301 gives 10.0.0.51.
        device.setDeviceIP("10.0.0." + std::to_string(id % 250));
        return device;
    }
    // Posts a whole device list; relisting the same ids must not add rows, as
    // RowsAreKeptByUniqueId checks.
    void list(const std::vector<Device>& devices) { post(new GenericListEvent<Device>(DeviceList, devices)); }
    // Posts changed, added and removed devices as clones in one DevicesUpdated event, with network
    // colour yellow and 1 as the status the model passes on as TrellNetStatus.
    void update(const std::vector<Device>& changed, const std::vector<Device>& added = {},
                const std::vector<Device>& removed = {}) {
        DeviceUpdateEvent::DeviceList u, a, r;
        for (const Device& d : changed) u.emplace_back(d.clone());
        for (const Device& d : added) a.emplace_back(d.clone());
        for (const Device& d : removed) r.emplace_back(d.clone());
        post(new DeviceUpdateEvent(DevicesUpdated, u, a, r, NetworkColorYellow, 1));
    }
    // Only the node id is filled in; the filter tests pass a new node(51) each time and still
    // expect it to match the node listed earlier.
    static TrellForceNode node(uint32_t id) {
        TrellNetInterfaceDecription description{};
        description.nodeId = id;
        return TrellForceNode(TrellNetNames{}, description, TrellNetInterfaceFormat{});
    }
    // Safe to call from another thread in the polling test, where the filter sees the list only
    // once the GUI thread processes events.
    void nodes(const std::vector<uint32_t>& ids) {
        TrellForceNodesUpdateEvent::NodeList list;
        for (uint32_t id : ids) list.push_back(std::make_unique<TrellForceNode>(node(id)));
        post(new TrellForceNodesUpdateEvent(TrellForceNodesUpdate, list));
    }
    // The shown rows' names, top to bottom.
    std::vector<std::string> shown() {
        std::vector<std::string> names;
        // Column 0 holds the display name, "custom - name" when a custom name differs.
        for (int row = 0; row < filter->rowCount(); ++row)
            names.push_back(filter->index(row, 0).data().toString().toStdString());
        return names;
    }
    // Reads the unsorted, unfiltered model and returns an empty string for an unlisted id, so a
    // check fails by value rather than on an invalid index.
    QString cell(long long id, int column) {
        const int row = model->rowOf(id);
        return row < 0 ? QString() : model->index(row, column).data().toString();
    }
    // Clears first so each call sets the whole selection; the Rows flag selects full rows,
    // including the hidden column 4 that carries the id roles.
    void selectRows(const std::vector<int>& rows) {
        view->selectionModel()->clearSelection();
        for (int row : rows)
            view->selectionModel()->select(filter->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // 99999 is returned when no SetMappingSelection was posted; no test lists that id, so a
    // missing post fails the comparison.
    std::vector<long long> lastSelection() {
        auto selection = recorder->last<SelectionEvent>(SetMappingSelection);
        return selection ? selection->getFirst() : std::vector<long long>{99999};
    }

    std::unique_ptr<TrellNetDevicesModel> model;
    std::unique_ptr<TrellNetDevicesModelFilter> filter;
    std::unique_ptr<QAbstractItemModelTester> modelTester, filterTester;
    std::unique_ptr<RecordingDevicesView> view;
    std::map<long long, bool> filteredOut;
};

TEST_F(DeviceListTest, RowsShowTheDeviceInFiveColumns) {
    Device custom = named(7, "Bar", "Left");
    custom.setColor(DEVICE_COLOR_RED);
    // Renaming a device back to its own name (or to nothing) leaves its model
    // name as its custom name: it is listed once.
    list({custom, named(8, "Ring"), named(9, "Arc", "Arc")});
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), "ID");
    EXPECT_EQ(cell(7, 0), "Left - Bar");
    EXPECT_EQ(cell(8, 0), "Ring");
    EXPECT_EQ(cell(9, 0), "Arc");
    EXPECT_EQ(cell(7, 1), "12x1");
    EXPECT_EQ(cell(7, 2), "70");
    EXPECT_EQ(cell(7, 3), "10.0.0.7");
    EXPECT_EQ(cell(7, 4), "7");
    const QModelIndex name = model->index(model->rowOf(7), 0);
    EXPECT_EQ(name.data(Qt::ForegroundRole).value<QColor>(), QColor(255, 120, 110));
    EXPECT_EQ(name.data(Qt::TextAlignmentRole).toInt(), static_cast<int>(Qt::AlignCenter));
    EXPECT_TRUE(view->isColumnHidden(4));
    EXPECT_EQ(view->header()->sortIndicatorSection(), 0);
}

// The fixture arrives by ArtNetDeviceCreated, not by a network list, and is readable only after
// processEvents, so the model is expected to handle it through the event queue.
TEST_F(DeviceListTest, ACreatedArtNetFixtureIsListedAtOnce) {
    list({named(7, "Bar")});
    Device fixture = named(40, "Device 3 2");
    fixture.setType(DEVICE_TYPE_ARTNET);
    post(new GenericPEvent<Device>(ArtNetDeviceCreated, &fixture));
    QCoreApplication::processEvents();
    EXPECT_EQ(cell(40, 0), "Device 3 2");
    EXPECT_EQ(model->rowCount(), 2);

    // Placed and taken off the canvas: the list follows (no network update comes for it).
    auto placed = [&] { return model->index(model->rowOf(40), 4).data(TrellNetDeviceItem::MappedRole).toBool(); };
    // Mapping and then unmapping, each followed by processEvents; MappedRole on column 4 must
    // follow both ways.
    for (bool mapped : {true, false}) {
        fixture.setMapped(mapped);
        post(new GenericPEvent<Device>(mapped ? DeviceMapped : DeviceUnmapped, &fixture));
        QCoreApplication::processEvents();
        EXPECT_EQ(placed(), mapped);
    }
    // Unique id 41 was never listed, so its placement must not create a row.
    Device unknown = named(41, "Elsewhere");
    post(new GenericPEvent<Device>(DeviceMapped, &unknown));
    QCoreApplication::processEvents();
    EXPECT_EQ(model->rowCount(), 2) << "a device the list does not hold is not added by its placement";
}

// Listing 7 and 8 twice must leave two rows. The update then passes 8 among the added devices: it
// is already listed, so its row is renamed in place instead of being appended.
TEST_F(DeviceListTest, RowsAreKeptByUniqueId) {
    list({named(7, "Bar"), named(8, "Ring")});
    list({named(7, "Bar"), named(8, "Ring")});
    EXPECT_EQ(model->rowCount(), 2) << "a second list does not list the devices twice";

    Device changed = named(7, "Bar", "Left", 0, 16, 2);
    changed.setMapped(true);
    changed.setColor(DEVICE_COLOR_GREEN);
    // The new output id 555 is expected not to reach the ID cell, which stays 70.
    changed.setOutputId(555);
    update({changed}, {named(8, "Ring again")}, {});
    EXPECT_EQ(model->rowCount(), 2) << "an added device already listed is updated";
    EXPECT_EQ(cell(8, 0), "Ring again");
    EXPECT_EQ(cell(7, 0), "Left - Bar");
    EXPECT_EQ(cell(7, 1), "16x2");
    EXPECT_EQ(cell(7, 2), "70") << "the ID cell stays";
    const QModelIndex device = model->index(model->rowOf(7), 4);
    EXPECT_TRUE(device.data(TrellNetDeviceItem::MappedRole).toBool());
    // Here the colour is read from column 1, not the name column as in the first test.
    EXPECT_EQ(model->index(model->rowOf(7), 1).data(Qt::ForegroundRole).value<QColor>(), QColor(99, 184, 1));
    auto status = recorder->last<GenericPairEvent<NetworkColor, int>>(TrellNetStatus);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->getFirst(), NetworkColorYellow);

    // Removal matches by unique id only, so a fresh named copy is enough.
    update({}, {}, {named(7, "Bar")});
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->rowOf(7), -1);
    // Id 9 is neither changed nor removed because it was never listed; the row count stays 1.
    update({named(9, "Missing")}, {}, {named(9, "Missing")});
    EXPECT_EQ(model->rowCount(), 1) << "updates and deletions of unknown devices change nothing";

    // Closing the project empties the model.
    post(ProjectClosing);
    EXPECT_EQ(model->rowCount(), 0);
}

// (34 << 32) | 5 = 146028888069. The rows start as 7 at 0 and the unit at 1; part 600 is inserted
// above the unit (row 1, pushing it to 2), while orphan 601 finds no listed unit and is appended
// at row 3.
TEST_F(DeviceListTest, ADividedDeviceGoesAboveItsParent) {
    // An output of a unit names the unit by manufacturer and device id.
    const long long parentId = (34LL << 32) | 5;
    list({named(7, "A"), named(parentId, "B")});
    Device part(FakeTrellNet::output(5, 1, 0, 8, 1, false));
    part.setUniqueId(600);
    Device orphan(FakeTrellNet::output(6, 1, 0, 8, 1, false));
    orphan.setUniqueId(601);
    update({}, {part, orphan});
    EXPECT_EQ(model->rowOf(600), 1);
    EXPECT_EQ(model->rowOf(parentId), 2);
    EXPECT_EQ(model->rowOf(601), 3) << "without its parent, at the end";
}

// Every listed device's row is found by its unique id after rows were
// appended, put in the middle, removed from anywhere and updated in batches.
TEST_F(DeviceListTest, EveryRowIsFoundByItsIdAfterInsertionsAndRemovals) {
    // 200 plain devices fill rows 0 to 199 and the unit row 200, so the parts land next to the end
    // while the removals hit the front and middle.
    const long long parentId = (34LL << 32) | 5;
    std::vector<Device> devices;
    for (long long id = 1; id <= 200; ++id) devices.push_back(named(id, "D" + std::to_string(id)));
    devices.push_back(named(parentId, "Unit"));
    list(devices);
    std::vector<Device> parts;
    for (int k = 0; k < 3; ++k) {
        Device part(FakeTrellNet::output(5, 1, k, 8, 1, false));
        part.setUniqueId(900 + k);
        parts.push_back(part);
    }
    // Id 201 was never listed (the ids run 1 to 200 plus the unit), so its removal changes
    // nothing; 150 is renamed in the same batch.
    update({named(150, "Renamed")}, parts, {named(3, "D3"), named(120, "D120"), named(2, "D2"), named(201, "gone")});
    update({}, {named(300, "Last")}, {named(199, "D199")});

    std::set<long long> expected;
    for (long long id = 1; id <= 200; ++id) expected.insert(id);
    // 200 ids minus 4 removed, plus the unit, three parts and 300, gives 201 expected rows.
    for (long long id : {2LL, 3LL, 120LL, 199LL}) expected.erase(id);
    expected.insert({parentId, 900, 901, 902, 300});
    ASSERT_EQ(model->rowCount(), (int)expected.size());
    std::set<long long> listed;
    for (int row = 0; row < model->rowCount(); ++row) {
        // The id comes from UniqueIdRole on column 4 and rowOf must give the same row back, so the
        // id-to-row lookup stays in step after rows before it shifted.
        const long long id = model->index(row, 4).data(TrellNetDeviceItem::UniqueIdRole).toLongLong();
        listed.insert(id);
        EXPECT_EQ(model->rowOf(id), row) << "device " << id;
    }
    EXPECT_EQ(listed, expected);
    for (long long id : {2LL, 3LL, 120LL, 199LL, 201LL}) EXPECT_EQ(model->rowOf(id), -1) << "device " << id;
    EXPECT_EQ(cell(150, 0), "Renamed");
    // Part 902 sits directly above its unit.
    EXPECT_EQ(model->rowOf(parentId) - 1, model->rowOf(902)) << "the parts go just above their unit";
    EXPECT_EQ(model->rowOf(300), model->rowCount() - 1);
}

// Sizes 9x1, 100x1 and 12x4, output ids 90, 1000 and 2000, and IPs ending .9, .10 and .200: each
// column sorted as text would put "100x1", "1000" and ".10" first, so the expected orders show
// numeric comparison.
TEST_F(DeviceListTest, NumericColumnsSortAsNumbers) {
    Device small = named(9, "C", "", 0, 9, 1), big = named(10, "A", "", 0, 100, 1), mid = named(200, "B", "", 0, 12, 4);
    list({small, big, mid});
    struct Case {
        int column;
        std::vector<std::string> order;
    };
    for (const Case& c : {Case{0, {"A", "B", "C"}}, Case{1, {"C", "B", "A"}}, Case{2, {"C", "A", "B"}},
                          Case{3, {"C", "A", "B"}}})  // 10.0.0.9, 10.0.0.10, 10.0.0.200
    {
        view->sortByColumn(c.column, Qt::AscendingOrder);
        EXPECT_EQ(shown(), c.order) << "column " << c.column;
    }
}

TEST_F(DeviceListTest, TheFilterGoesByKindNodeAndText) {
    // Devices 7 and 8 belong to node 51; 123456 and 9 have node 0 and count as standalone.
    list({named(7, "Left bar", "", 51), named(8, "Right bar", "", 51), named(123456, "ring", ""), named(9, "Ring 2")});
    nodes({51});
    EXPECT_EQ(shown().size(), 4u);

    // The match ignores case: "RING" finds "ring" and "Ring 2" but not "Right bar".
    filter->setFilter("RING");
    EXPECT_EQ(shown(), (std::vector<std::string>{"Ring 2", "ring"}));
    filter->setFilter("345");
    EXPECT_EQ(shown(), std::vector<std::string>{"ring"}) << "the unique id matches too";
    filter->setFilter("");

    // Hiding node-owned devices hides 7 and 8, and the filter reports them as hidden through
    // setDeviceFilteredOut.
    filter->showTrellForceDevices(false);
    EXPECT_EQ(shown(), (std::vector<std::string>{"Ring 2", "ring"}));
    EXPECT_TRUE(filteredOut[7]);
    EXPECT_FALSE(filteredOut[9]);
    filter->showStandaloneDevices(false);
    EXPECT_TRUE(shown().empty());
    for (long long id : {7, 8, 9, 123456}) EXPECT_TRUE(filteredOut[id]) << id;
    filter->showTrellForceDevices(true);
    filter->showStandaloneDevices(true);

    // Hiding node 51 hides its two devices whatever the kind switches say.
    filter->trellForceNodeDevicesVisibilityChanged(node(51), false);
    EXPECT_EQ(shown().size(), 2u);
    filter->setFilter("bar");
    EXPECT_TRUE(shown().empty()) << "a hidden node's devices stay hidden whatever the text";
    filter->setFilter("");
    filter->trellForceNodeDevicesVisibilityChanged(node(51), true);
    EXPECT_EQ(shown().size(), 4u);

    // A node missing from a later list is still known.
    nodes({});
    // Node 51 is still known after the empty list, so 7 and 8 are still treated as node devices
    // and hidden.
    filter->showTrellForceDevices(false);
    EXPECT_EQ(shown().size(), 2u);
}

// Node 51 is not yet known, so hiding node devices hides nothing at first. The list is posted from
// a second thread and must reach the filter only when the GUI thread processes events: two rows
// before processEvents, only "Ring" after.
TEST_F(DeviceListTest, NodeListsFromThePollingThreadReachTheFilterOnTheGuiThread) {
    list({named(7, "Left bar", "", 51), named(9, "Ring")});
    filter->showTrellForceDevices(false);
    std::thread poller([this] { nodes({51}); });
    poller.join();
    EXPECT_EQ(shown().size(), 2u) << "nothing yet";
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(), std::vector<std::string>{"Ring"});
}

TEST_F(DeviceListTest, TheListSelectionBecomesTheMappingSelectionAndFollowsItBack) {
    Device placed = named(8, "B");
    placed.setMapped(true);
    list({named(7, "A"), placed, named(4294967301LL, "C")});
    QSignalSpy button(view.get(), &TrellNetDevicesView::enableMappingButton);
    // Rows 0 and 2 hold 7 and 4294967301 (2^32 + 5); two selected rows disable the add button.
    selectRows({0, 2});
    EXPECT_EQ(lastSelection(), (std::vector<long long>{7, 4294967301LL})) << "ids beyond 32 bits travel whole";
    EXPECT_FALSE(button.last().at(0).toBool());
    selectRows({0});
    // One selected device that is not on the canvas enables the add button.
    EXPECT_TRUE(button.last().at(0).toBool()) << "one device not on the canvas can be placed";
    post(new GenericPEvent<Device>(DeviceMapped, &placed));
    EXPECT_FALSE(button.last().at(0).toBool());

    recorder->clear();
    // A selection from the engine selects the row of device 8 but posts no SetMappingSelection
    // back.
    post(new SelectionEvent(MappingSelectionChanged, {8}, {}));
    const QModelIndexList rows = view->selectionModel()->selectedRows(4);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].data(TrellNetDeviceItem::UniqueIdRole).toLongLong(), 8);
    EXPECT_EQ(recorder->count(SetMappingSelection), 0) << "following the engine posts nothing";
}

// A to E get ids 10 to 14, and only B (11) and D (13) are placed, so stepping skips A, C and E.
TEST_F(DeviceListTest, SelectNextAndPreviousStepThroughPlacedDevicesOnly) {
    std::vector<Device> devices;
    for (int i = 0; i < 5; ++i) {
        Device device = named(10 + i, std::string(1, char('A' + i)));
        device.setMapped(i == 1 || i == 3);
        devices.push_back(device);
    }
    list(devices);
    auto selectedName = [this] {
        const QModelIndexList rows = view->selectionModel()->selectedRows(0);
        return rows.size() == 1 ? rows[0].data().toString().toStdString() : std::string("none");
    };
    // With nothing selected, SelectNext starts at the first placed device and stops at the last
    // one.
    post(SelectNext);
    EXPECT_EQ(selectedName(), "B");
    post(SelectNext);
    EXPECT_EQ(selectedName(), "D");
    post(SelectNext);
    EXPECT_EQ(selectedName(), "D") << "no wrap-around";
    view->selectionModel()->clearSelection();
    // With nothing selected, SelectPrevious starts at the last placed device, D, and stops at B;
    // B's id 11 is the last selection posted.
    post(SelectPrevious);
    EXPECT_EQ(selectedName(), "D");
    post(SelectPrevious);
    EXPECT_EQ(selectedName(), "B");
    post(SelectPrevious);
    EXPECT_EQ(selectedName(), "B");
    EXPECT_EQ(lastSelection(), std::vector<long long>{11});
}

// The press is on row 1, so the current row is the one with the 64-bit id.
TEST_F(DeviceListTest, ADragCarriesTheCurrentRowsIdAfterTheDragDistanceOnly) {
    list({named(7, "A"), named(4294967301LL, "B")});
    const QRect second = view->visualRect(filter->index(1, 0));
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, second.center());
    // A 1-pixel move must not start a drag.
    QTest::mouseMove(view->viewport(), second.center() + QPoint(1, 0));
    EXPECT_TRUE(view->payloads.empty()) << "not yet the drag distance";
    // Moving startDragDistance + 2 pixels starts the drag, and its payload is the id as decimal
    // text.
    QTest::mouseMove(view->viewport(), second.center() + QPoint(QApplication::startDragDistance() + 2, 0));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, second.center());
    ASSERT_FALSE(view->payloads.empty());
    EXPECT_EQ(view->payloads[0], QByteArray("4294967301"));

    view->payloads.clear();
    // A right-button press and a 30-pixel move must start no drag.
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, second.center());
    QTest::mouseMove(view->viewport(), second.center() + QPoint(30, 0));
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, second.center());
    EXPECT_TRUE(view->payloads.empty()) << "only the left button drags";
}

// filterChanged is connected straight to setFilter, so each typed character refilters: "ri"
// already leaves only "Ring".
TEST_F(DeviceListTest, TheSearchFieldFiltersAtEveryKeystrokeAndSwitchesTheKinds) {
    TrellNetDeviceSearchField field;
    QObject::connect(&field, &TrellNetDeviceSearchField::filterChanged, filter.get(), &TrellNetDevicesModelFilter::setFilter);
    QObject::connect(&field, &TrellNetDeviceSearchField::showStandaloneDevices, filter.get(),
                     &TrellNetDevicesModelFilter::showStandaloneDevices);
    list({named(7, "Left bar"), named(9, "Ring")});
    auto* input = field.findChild<QLineEdit*>("TrellNetDevicesSearchFieldInput");
    ASSERT_TRUE(input);
    QTest::keyClicks(input, "ri");
    EXPECT_EQ(shown(), std::vector<std::string>{"Ring"});
    // 2 + 24 = 26 characters are typed and only 20 are kept.
    QTest::keyClicks(input, "ngs and more than twenty");
    EXPECT_EQ(input->text().size(), 20);

    field.show();
    field.findChild<QPushButton*>("TrellNetDevicesSearchFieldSearchDropDown")->click();
    EXPECT_TRUE(field.getDropDown()->isVisible());
    EXPECT_TRUE(field.getDropDown()->windowFlags() & Qt::Popup);
    input->clear();
    // The input is cleared first so the text filter does not mask the effect; both devices have
    // node 0, so unchecking standalone devices hides every row.
    field.getDropDown()->findChild<QCheckBox*>("SearchShowStandaloneDevices")->setChecked(false);
    EXPECT_TRUE(shown().empty());
    field.hideDropDown();
    EXPECT_FALSE(field.getDropDown()->isVisible());
}

// The check box starts checked. Unchecking it emits false once. The drop-down's "all" button
// checks the box and emits true, for a count of 2, so setting the box from the button adds no
// emission of its own. "None" unchecks it for a count of 3.
TEST_F(DeviceListTest, VisibilitySelectorsDriveEveryNodeOrOne) {
    TrellForceNodeDevicesVisibilitySelector global;
    QSignalSpy all(&global, &TrellForceNodeDevicesVisibilitySelector::setTrellForceNodesDevicesVisible);
    EXPECT_TRUE(global.getCheckBox()->isChecked());
    global.getCheckBox()->setChecked(false);
    ASSERT_EQ(all.count(), 1);
    EXPECT_FALSE(all.last().at(0).toBool());
    global.getDropDown()->findChild<QPushButton*>("setAllTrellForceNodesDevicesVisible")->click();
    EXPECT_TRUE(global.getCheckBox()->isChecked());
    EXPECT_TRUE(all.last().at(0).toBool());
    EXPECT_EQ(all.count(), 2) << "the check box changes quietly";
    global.getDropDown()->findChild<QPushButton*>("setNoneTrellForceNodesDevicesVisible")->click();
    EXPECT_FALSE(global.getCheckBox()->isChecked());
    EXPECT_EQ(all.count(), 3);
}

}  // namespace
