// The older device list, built only here: rows from the device events, the
// selection both ways, stepping, and the removal of Art-Net devices with
// its question.

#include <QKeyEvent>
#include <QTest>

#include "AnsweringUser.h"
#include "MappingWorld.h"
#include "mapping/DeviceTreeWidgetItem.h"
#include "mapping/DevicesView.h"
#include "mapping/DevicesViewEventListener.h"
#include "services/DeviceUpdateEvent.h"

namespace {

// The first list holds the selected device ids, which the checks read with getFirst.
typedef GenericPairEvent<std::vector<long long>, std::vector<long long>> SelectionEvent;

class OlderDeviceTreeTest : public MappingWorld {
protected:
    // Extended selection lets the removal test select both Art-Net rows at once; EnterState is
    // posted once the view listens.
    void SetUp() override {
        MappingWorld::SetUp();
        view = std::make_unique<DevicesView>();
        view->setColumnCount(4);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->show();
        listen(view->getEventListener());
        post(EnterState);
    }
    void TearDown() override {
        view.reset();
        MappingWorld::TearDown();
    }
    // Texts of one column from top to bottom. The tests turn sorting off, so rows keep the order
    // in which devices arrive.
    std::vector<std::string> column(int index) {
        std::vector<std::string> texts;
        for (int i = 0; i < view->topLevelItemCount(); ++i) texts.push_back(view->topLevelItem(i)->text(index).toStdString());
        return texts;
    }

    std::unique_ptr<DevicesView> view;
    AnsweringUser user;
};

// Ids show zero-padded to five digits, the custom name replaces the default one, and the size
// reads as width x height. A mapped device is drawn in green.
TEST_F(OlderDeviceTreeTest, RowsComeFromTheDeviceEvents) {
    Device named = makeDevice(7, 12, 1, true);
    named.setDeviceCustomName("Left");
    named.setDeviceIP("10.0.0.7");
    view->setSortingEnabled(false);
    post(new GenericListEvent<Device>(DeviceList, {named, makeDevice(8, 4, 2, false)}));
    EXPECT_EQ(column(0), (std::vector<std::string>{"00007", "00008"}));
    EXPECT_EQ(column(1), (std::vector<std::string>{"Left", "Bar 8"}));
    EXPECT_EQ(column(2), (std::vector<std::string>{"12x1", "4x2"}));
    EXPECT_EQ(view->topLevelItem(0)->foreground(0).color(), QColor(99, 184, 1));

    Device changed = makeDevice(8, 6, 2, true);
    DeviceUpdateEvent::DeviceList update, add, remove;
    update.emplace_back(changed.clone());
    add.emplace_back(makeDevice(7, 12, 1, true).clone());
    add.emplace_back(makeDevice(9, 1, 1, false).clone());
    // Device 7 is in the add list but is already listed, so only 9 adds a row, 8 becomes 6x2, and
    // one TrellNetStatus is posted.
    post(new DeviceUpdateEvent(DevicesUpdated, update, add, remove, NetworkColorGreen, 1));
    EXPECT_EQ(column(0), (std::vector<std::string>{"00007", "00008", "00009"})) << "a listed device is updated";
    EXPECT_EQ(column(2)[1], "6x2");
    EXPECT_EQ(recorder->count(TrellNetStatus), 1);

    // The Art-Net device is created unmapped, and the change event that follows marks it as
    // mapped, which turns it green in column 1.
    Device artNet = makeDevice(82000, 10, 1, false, 0, 0, DEVICE_TYPE_ARTNET);
    post(new GenericPEvent<Device>(ArtNetDeviceCreated, &artNet));
    artNet.setMapped(true);
    post(new GenericPEvent<Device>(ArtNetDevicesChanged, &artNet));
    EXPECT_EQ(view->findDeviceItem(82000)->foreground(1).color(), QColor(99, 184, 1)) << "placed: green";
}

// Selecting row 7 posts SetMappingSelection with [7]. SelectNext skips 8, which is not mapped, and
// lands on 9, and SelectPrevious returns to 7. A selection from the canvas then selects rows 8 and
// 9 without posting SetMappingSelection back.
TEST_F(OlderDeviceTreeTest, SelectionGoesBothWaysAndStepsToPlacedDevices) {
    view->setSortingEnabled(false);
    post(new GenericListEvent<Device>(DeviceList, {makeDevice(7, 1, 1, true), makeDevice(8, 1, 1, false),
                                                   makeDevice(9, 1, 1, true)}));
    view->findDeviceItem(7)->setSelected(true);
    EXPECT_EQ(recorder->last<SelectionEvent>(SetMappingSelection)->getFirst(), std::vector<long long>{7});
    post(SelectNext);
    EXPECT_TRUE(view->findDeviceItem(9)->isSelected());
    EXPECT_FALSE(view->findDeviceItem(7)->isSelected());
    post(SelectPrevious);
    EXPECT_TRUE(view->findDeviceItem(7)->isSelected());
    recorder->clear();
    post(new SelectionEvent(MappingSelectionChanged, {8, 9}, {}));
    EXPECT_TRUE(view->findDeviceItem(8)->isSelected() && view->findDeviceItem(9)->isSelected());
    EXPECT_EQ(recorder->count(SetMappingSelection), 0);
}

// Delete with both Art-Net rows selected asks once, and No posts the cancel event and keeps all
// three rows. Backspace with Yes removes both in id order and leaves no ids waiting.
TEST_F(OlderDeviceTreeTest, ArtNetDevicesAreRemovedAfterTheQuestion) {
    view->setSortingEnabled(false);
    post(new GenericListEvent<Device>(DeviceList, {makeDevice(82000, 10, 1, false, 0, 0, DEVICE_TYPE_ARTNET),
                                                   makeDevice(82001, 10, 1, false, 0, 0, DEVICE_TYPE_ARTNET),
                                                   makeDevice(7, 10, 1, false)}));
    view->findDeviceItem(82000)->setSelected(true);
    view->findDeviceItem(82001)->setSelected(true);
    user.onMessage(QMessageBox::No);
    QTest::keyClick(view.get(), Qt::Key_Delete);
    EXPECT_EQ(postedAmong({RemoveSelectedArtNetDevices, RemoveArtNetDevicesConfirmed, RemoveArtNetDevicesCancelled}),
              (std::vector<int>{RemoveSelectedArtNetDevices, RemoveArtNetDevicesCancelled}));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].title, "Zandrel Lumivane");
    EXPECT_EQ(view->topLevelItemCount(), 3);

    recorder->clear();
    user.onMessage(QMessageBox::Yes);
    QTest::keyClick(view.get(), Qt::Key_Backspace);
    auto removed = recorder->last<GenericListEvent<long long>>(RemoveArtNetDevices);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->getList(), (std::vector<long long>{82000, 82001}));
    EXPECT_EQ(column(0), std::vector<std::string>{"00007"});
    EXPECT_TRUE(view->getWaitingIds().empty());

    // A selection holding other devices is taken off the canvas only.
    recorder->clear();
    // With only device 7 selected no question is asked, so the message count stays at two.
    view->findDeviceItem(7)->setSelected(true);
    QTest::keyClick(view.get(), Qt::Key_Delete);
    EXPECT_EQ(postedAmong({RemoveSelectedArtNetDevices, RemoveArtNetDevicesConfirmed, RemoveArtNetDevicesCancelled}),
              std::vector<int>{RemoveSelectedArtNetDevices});
    EXPECT_EQ(user.messages.size(), 2u);
}

}  // namespace
