// The canvas following the engine: device and zone events make, move, turn,
// resize and remove items; device updates of the network (also from another
// thread); zoom, grid and canvas size; the test pattern and output frames
// behind the items; cursors over the items.

#include <QLabel>
#include <QPushButton>

#include <thread>

#include "CanvasWorld.h"
#include "playback/FrameReadyEvent.h"
#include "services/DeviceUpdateEvent.h"

namespace {

class CanvasEventsTest : public CanvasWorld {
protected:
    // Each device in an update list is a clone held by a unique_ptr, leaving the test's own device
    // untouched.
    static std::unique_ptr<Device> copyOf(const Device& device) { return std::unique_ptr<Device>(device.clone()); }

    // Builds an update with at most one changed, one added and one removed device, each a copy; a
    // null pointer leaves that list empty. The colour and the last argument are the same for every
    // update here.
    std::shared_ptr<DeviceUpdateEvent> update(Signal signal, const Device* changed, const Device* added = nullptr,
                                              const Device* removed = nullptr) {
        DeviceUpdateEvent::DeviceList update, add, remove;
        if (changed) update.push_back(copyOf(*changed));
        if (added) add.push_back(copyOf(*added));
        if (removed) remove.push_back(copyOf(*removed));
        return std::make_shared<DeviceUpdateEvent>(signal, update, add, remove, NetworkColorGreen, 1);
    }

    // A 32-bit frame of one colour.
    static std::shared_ptr<CBitMap> frame(int width, int height, uint32_t colour, int format = 3) {
        // One 32-bit word per pixel, each filled with the colour.
        auto* pixels = new uint32_t[static_cast<size_t>(width) * height];
        std::fill(pixels, pixels + width * height, colour);
        auto* map = new CBitMap{};
        map->data = pixels;
        map->bitsPerPixel = 32;
        // The bounds run from 0,0 to height, width and are cast to 16 bits, so each side of a
        // frame must fit in int16_t.
        map->bounds = {0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
        // Four bytes per pixel, with no padding at the row ends.
        map->rowBytes = width * 4;
        // Format 3 is the value the test pattern bitmap is checked to carry; passing another value
        // gives a frame the scene refuses.
        map->pixelFormat = format;
        // The deleter frees the pixel array as uint32_t, the type it was allocated as, and then
        // the bitmap itself.
        return std::shared_ptr<CBitMap>(map, [](CBitMap* m) {
            delete[] static_cast<uint32_t*>(m->data);
            delete m;
        });
    }
};

TEST_F(CanvasEventsTest, TheMappedDeviceListReplacesEveryDeviceItem) {
    place(5, 8, 2, 20, 10);
    Device one = makeDevice(6, 4, 1, true, 5, 5);
    // A list of mapped devices drops the item placed before and makes one item per listed device.
    post(new GenericListEvent<Device>(MappedDeviceList, {one}));
    EXPECT_EQ(deviceItemCount(), 1);
    ASSERT_TRUE(deviceItem(6));
    EXPECT_EQ(deviceItem(6)->getCanvasPosition(), QPointF(5, 5));
    EXPECT_FALSE(deviceItem(6)->isSelected()) << "new items come unselected";
    EXPECT_EQ(recorder->count(SetMappingSelection), 0) << "and tell the engine nothing";
    // An empty list leaves no device items at all.
    post(new GenericListEvent<Device>(MappedDeviceList, {}));
    EXPECT_EQ(deviceItemCount(), 0);
}

TEST_F(CanvasEventsTest, DeviceEventsMoveTurnResizeAndRemoveTheirItems) {
    TrellNetDeviceGraphicsItem* item = place(5, 8, 2, 20, 10);
    Device device = makeDevice(5, 8, 2, true, 30, 12);
    // DeviceMoved with true moves the item and selects it; DeviceChanged with true moves it but
    // leaves the selection alone.
    post(new GenericPairEvent<Device*, bool>(DeviceMoved, &device, true));
    EXPECT_EQ(item->getCanvasPosition(), QPointF(30, 12));
    EXPECT_TRUE(item->isSelected());
    item->setSelected(false);
    device.setCenter(CoordinateF(31, 13));
    post(new GenericPairEvent<Device*, bool>(DeviceChanged, &device, true));
    EXPECT_EQ(item->getCanvasPosition(), QPointF(31, 13));
    EXPECT_FALSE(item->isSelected()) << "a change does not select";

    device.setRotation(45);
    Device* turned[] = {&device};
    post(new GenericListPEvent<Device>(DevicesRotated, std::vector<Device*>(turned, turned + 1)));
    EXPECT_EQ(item->getItemRotation(), 45);
    post(new GenericIdPairEvent<SizeF, bool>(DeviceResized, 5, SizeF(12, 3), false));
    EXPECT_EQ(item->getSize(), QSizeF(12, 3));

    // A universe of 7.9 is cut down to 7.
    post(new GenericIdEvent<double>(SetDeviceUniverse, 5, 7.9));
    EXPECT_EQ(item->getUniverse(), 7);
    // An edited subnet is not applied to the item here; it goes back out as one SetDeviceSubnet
    // event carrying the same value.
    post(new GenericIdEvent<double>(DeviceSubnetEdited, 5, 3));
    auto subnets = posted<GenericIdEvent<double>>(SetDeviceSubnet);
    ASSERT_EQ(subnets.size(), 1u) << "an Art-Net address command";
    EXPECT_EQ(subnets[0]->getData(), 3);

    // The first unmap removes the item; the second finds none and changes nothing.
    post(new GenericPEvent<Device>(DeviceUnmapped, &device));
    EXPECT_FALSE(deviceItem(5));
    post(new GenericPEvent<Device>(DeviceUnmapped, &device));  // no item: ignored
}

// The scene finds an item by its id without searching every item: it must
// forget an item that leaves it however it goes, and tell a device from a
// zone of the same id.
TEST_F(CanvasEventsTest, TheSceneFindsItemsByIdAndForgetsThemAsTheyGo) {
    TrellNetDeviceGraphicsItem* device = place(7, 8, 2, 20, 10);
    // The zone is given the device's id, 7, to show that device and zone lookups are kept apart.
    Zone zone("Same id", 2, 2, 12, 22, true);
    zone.setId(7);
    ZoneGraphicsItem* shown = showZone(zone);
    ASSERT_TRUE(device && shown);
    EXPECT_EQ(scene()->deviceItem(7), device);
    EXPECT_EQ(scene()->zoneItem(7), shown);

    scene()->setDeviceFilteredOut(7, true);
    EXPECT_FALSE(device->flags() & QGraphicsItem::ItemIsSelectable) << "filtered out by id";
    scene()->setDeviceFilteredOut(7, false);
    EXPECT_TRUE(device->flags() & QGraphicsItem::ItemIsSelectable);

    // Removing the item, adding it back and deleting it each keep the lookup in step.
    scene()->removeItem(device);
    EXPECT_EQ(scene()->deviceItem(7), nullptr) << "taken out of the scene";
    EXPECT_EQ(scene()->zoneItem(7), shown) << "the zone of the same id stays";
    scene()->addItem(device);
    EXPECT_EQ(scene()->deviceItem(7), device) << "put back";
    // Deleting an item that is in the scene also takes it out of the scene, and the lookup forgets
    // it.
    delete device;
    EXPECT_EQ(scene()->deviceItem(7), nullptr) << "deleted";
    scene()->setDeviceFilteredOut(7, true);  // no item: nothing to do
    Device gone = makeDevice(7, 8, 2, true, 20, 10);
    post(new GenericPEvent<Device>(DeviceUnmapped, &gone));  // nor here
    delete shown;
    EXPECT_EQ(scene()->zoneItem(7), nullptr);
}

TEST_F(CanvasEventsTest, MoveToPushesAMoveFromWhereTheItemIsNow) {
    TrellNetDeviceGraphicsItem* item = place(5, 8, 2, 20, 10);
    Device device = makeDevice(5, 8, 2, true, 25, 10);
    // DeviceChanged with false moves the item to 25,10 without pushing a command.
    post(new GenericPairEvent<Device*, bool>(DeviceChanged, &device, false));
    // The move request starts from where the item is now, 25,10, not from where it was placed.
    post(new GenericIdEvent<CoordinateF>(MoveDeviceTo, 5, CoordinateF(30, 11)));
    ASSERT_EQ(undo->stack.count(), 1);
    recorder->clear();
    undo->stack.undo();
    auto moves = posted<GenericListEvent<MoveMappingItemData>>(MoveDevices);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0]->getList().at(0).x, 25) << "the undo goes back to the position before the edit";
    (void)item;
}

TEST_F(CanvasEventsTest, ZoneEventsFollowTheControllersZones) {
    Zone first("Stage", 2, 2, 12, 22, true), second("Back", 20, 30, 30, 60, false);
    Zone* loaded[] = {&first, &second};
    // The second zone is loaded hidden, so its item exists but is not visible.
    post(new GenericListPEvent<Zone>(ZonesLoaded, std::vector<Zone*>(loaded, loaded + 2)));
    ASSERT_TRUE(zoneItem(first.getId()));
    EXPECT_FALSE(zoneItem(second.getId())->isVisible());
    EXPECT_EQ(zoneItem(first.getId())->getZonePosition(), QPointF(2, 2));
    EXPECT_EQ(zoneItem(first.getId())->pos(), QPointF(25, 25));
    // Loading a list with only the first zone drops the second zone's item.
    post(new GenericListPEvent<Zone>(ZonesLoaded, std::vector<Zone*>(loaded, loaded + 1)));
    EXPECT_FALSE(zoneItem(second.getId())) << "a reload replaces every zone item";

    second.setVisible(true);
    // Added again, the zone gets an item, and the visibility event then shows it as the zone now
    // says.
    post(new GenericPEvent<Zone>(ZoneAdded, &second));
    post(new GenericPEvent<Zone>(ZoneVisibilityChanged, &second));
    EXPECT_TRUE(zoneItem(second.getId())->isVisible());
    post(new GenericIdEvent<CoordinateF>(ZoneMoved, second.getId(), CoordinateF(31, 21)));
    post(new GenericIdEvent<SizeF>(ZoneResized, second.getId(), SizeF(10, 4)));
    EXPECT_EQ(zoneItem(second.getId())->getZonePosition(), QPointF(31, 21));
    EXPECT_EQ(zoneItem(second.getId())->getSize(), QSizeF(10, 4));
    // None of these zone events sends the device selection back to the engine.
    EXPECT_EQ(recorder->count(SetMappingSelection), 0);

    // Only the listed zone ends up selected, and its selection is posted as ZoneSelected with its
    // id.
    post(new GenericListEvent<long long>(ZoneSelectionChanged, {second.getId()}));
    EXPECT_TRUE(zoneItem(second.getId())->isSelected());
    EXPECT_FALSE(zoneItem(first.getId())->isSelected());
    EXPECT_EQ(posted<IdEvent>(ZoneSelected).at(0)->getId(), second.getId());

    // A new width of 12 is sent as a resize of the zone that keeps its height of 4, as one
    // undoable command.
    post(new GenericIdEvent<double>(ZoneWidthEdited, second.getId(), 12));
    auto sizes = posted<GenericListEvent<ResizeMappingItemData>>(ResizeZones);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0]->getList().at(0).width, 12);
    EXPECT_EQ(sizes[0]->getList().at(0).height, 4);
    // A height of -1 pushes no second command.
    post(new GenericIdEvent<double>(ZoneHeightEdited, second.getId(), -1));
    EXPECT_EQ(undo->stack.count(), 1) << "a size of nothing is ignored";

    post(new IdEvent(ZoneRemoved, first.getId()));
    EXPECT_FALSE(zoneItem(first.getId()));
}

TEST_F(CanvasEventsTest, ANodeUpdateFollowsTheStripLengthWithoutAnUndoStep) {
    // The item is 10 long and centred at 20,10, so its left edge is at 15.
    TrellNetDeviceGraphicsItem* item = place(5, 10, 1, 20, 10);
    Device longer = makeDevice(5, 12, 1, true, 20, 10);
    // The device carries a strip width of 12 while its size is still 10 by 1.
    longer.setSize(SizeF(10, 1));
    // A node update resizes the item to the strip's 12 and moves it so that the left edge stays
    // put: 15 + 12 / 2 = 21.
    T_StaticSingleton<EventBus>::Instance().postEvent(update(NodeDevicesUpdated, &longer));
    EXPECT_EQ(item->getDeviceWidth(), 12);
    auto sizes = posted<GenericListEvent<ResizeMappingItemData>>(ResizeDevices);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0]->getList().at(0).width, 12);
    EXPECT_EQ(posted<GenericListEvent<MoveMappingItemData>>(MoveDevices).at(0)->getList().at(0).x, 21)
        << "the left edge stays";
    // These follow-on edits push no undo command and send no selection.
    EXPECT_EQ(undo->stack.count(), 0);
    EXPECT_EQ(recorder->count(SetMappingSelection), 0);

    // A plain device update only takes the node data.
    recorder->clear();
    longer.setDeviceWidth(14);
    T_StaticSingleton<EventBus>::Instance().postEvent(update(DevicesUpdated, &longer));
    EXPECT_EQ(item->getDeviceWidth(), 14);
    EXPECT_EQ(recorder->count(ResizeDevices), 0);
}

TEST_F(CanvasEventsTest, DeviceUpdatesFromAnotherThreadReachTheCanvasOnTheGuiThread) {
    Device added = makeDevice(8, 4, 1, true, 10, 10);
    TrellNetDeviceGraphicsItem* gone = place(5, 8, 2, 20, 10);
    Device removed = makeDevice(5, 8, 2, true, 20, 10);
    std::shared_ptr<DeviceUpdateEvent> event = update(DevicesUpdated, nullptr, &added, &removed);
    // The poller holds its own reference to the event and posts it from a thread that is not the
    // GUI thread.
    std::thread poller([this, event] { T_StaticSingleton<EventBus>::Instance().postEvent(event); });
    poller.join();
    EXPECT_TRUE(deviceItem(5)) << "nothing changes on the polling thread";
    // Processing the queued events on the GUI thread applies the update: device 5 goes and device
    // 8 appears at 10,10.
    QCoreApplication::processEvents();
    EXPECT_FALSE(deviceItem(5));
    ASSERT_TRUE(deviceItem(8));
    EXPECT_EQ(deviceItem(8)->getCanvasPosition(), QPointF(10, 10));
    (void)gone;
}

TEST_F(CanvasEventsTest, ZoomGridAndCanvasSize) {
    post(new GenericIdEvent<double>(ZoomChanged, 0, 2.5));
    // A zoom of 2.5 becomes a uniform scale of the view, with no shear and no shift.
    EXPECT_EQ(view->transform(), QTransform(2.5, 0, 0, 2.5, 0, 0));
    // The grid settings are only posted; nothing below checks them.
    post(new GenericEvent<int>(ShowGridChanged, 0));
    post(new GenericEvent<int>(SnapToGridChanged, 1));
    TrellNetDeviceGraphicsItem* item = place(5, 8, 2, 20, 10);
    recorder->clear();
    post(new GenericIdEvent<SizeF>(MappingViewCanvasResized, 0, SizeF(32, 32)));
    EXPECT_EQ(scene()->getCanvasWidth(), 32);
    // Each canvas unit is 15 scene units: 32 x 15 = 480, and the item at 20,10 sits at 300,150.
    EXPECT_EQ(scene()->getCanvasSceneHeight(), 480);
    EXPECT_EQ(item->pos(), QPointF(20 * 15, 10 * 15)) << "items follow the new scale";
    EXPECT_EQ(recorder->count(SetMappingSelection), 1) << "the selection is sent again";
}

TEST_F(CanvasEventsTest, TheTestPatternGoesToThePlaybackAsABitmapOfItsOwn) {
    // Test pattern 1 is rendered into a 100 by 100 bitmap of 32-bit pixels, 100 x 4 = 400 bytes a
    // row.
    post(new GenericEvent<unsigned int>(TestPatternChanged, 1));
    auto image = recorder->last<GenericSharedPEvent<CBitMap>>(MappingCanvasImage);
    ASSERT_TRUE(image && image->getData());
    const CBitMap& map = *image->getData();
    EXPECT_EQ(map.bounds.right, 100);
    EXPECT_EQ(map.bounds.bottom, 100);
    EXPECT_EQ(map.rowBytes, 400);
    EXPECT_EQ(map.pixelFormat, 3);
    EXPECT_EQ(map.bitsPerPixel, 32);
    // The first pixel matches the first pixel of the colour-bars image once the alpha byte is
    // masked off.
    EXPECT_EQ(static_cast<const uint32_t*>(map.data)[0] & 0xffffff, QImage(":/Images/Images/ColourBars.png").pixel(0, 0) & 0xffffff);
    post(RenderMappingCanvas);
    auto canvas = recorder->last<GenericSharedPEvent<CBitMap>>(MappingCanvasImage);
    ASSERT_TRUE(canvas);
    EXPECT_FALSE(canvas->getData()) << "nothing sets the canvas bitmap";
}

TEST_F(CanvasEventsTest, OutputFramesFromAnEngineThreadBecomeTheBackground) {
    // The frame is posted from another thread and takes effect only once the GUI thread processes
    // its events.
    std::thread engine([this] {
        post(new FrameReadyEvent(MappingOutputFrame, frame(80, 40, 0xff0000ff), 0, 0, 1, 0));
    });
    engine.join();
    QCoreApplication::processEvents();
    ASSERT_FALSE(scene()->getBackgroundPicture().isNull());
    EXPECT_EQ(scene()->getBackgroundPicture().size(), QSize(80, 40));
    // The background becomes a picture of the frame's own size and colours.
    EXPECT_EQ(scene()->getBackgroundPicture().toImage().pixel(3, 3), 0xff0000ffu);

    // Frames that are not 32-bit pixels, or have no bitmap, leave the picture as it is.
    post(new FrameReadyEvent(SelectedDeviceOutputFrame, frame(10, 10, 0xffff0000, 1), 0, 0, 1, 0));
    post(new FrameReadyEvent(SelectedDeviceOutputFrame, nullptr, 0, 0, 1, 0));
    auto shortRows = frame(10, 10, 0xffff0000);
    // 8 bytes a row is less than the 40 that ten 32-bit pixels need.
    shortRows->rowBytes = 8;
    post(new FrameReadyEvent(SelectedDeviceOutputFrame, shortRows, 0, 0, 1, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(scene()->getBackgroundPicture().size(), QSize(80, 40));
}

TEST_F(CanvasEventsTest, CursorsTellWhatADragWouldDo) {
    TrellNetDeviceGraphicsItem* item = place(5, 8, 2, 20, 10);
    // The item's size in scene units; from its centre, half of w and half of h either way reach
    // its edges.
    const double w = 8 * kUnit, h = 2 * kUnit;
    auto cursorAt = [this, item](const QPointF& local) {
        move(viewPoint(item->mapToScene(local)));
        return view->viewport()->cursor().shape();
    };
    // Without selection the border shows a pointing hand, not a resize cursor.
    EXPECT_EQ(cursorAt({-w / 2, 0}), Qt::PointingHandCursor) << "the border of an unselected item";
    item->setSelected(true);
    struct Case {
        QPointF local;
        Qt::CursorShape shape;
    };
    // Once the item is selected, corners give diagonal resize cursors, the side edges a horizontal
    // one and the top and bottom edges a vertical one; 8 units above the top edge and a point
    // inside the body both give the bitmap cursor.
    for (const Case& c : {Case{{-w / 2, -h / 2}, Qt::SizeFDiagCursor}, Case{{w / 2, -h / 2}, Qt::SizeBDiagCursor},
                          Case{{w / 2, 0}, Qt::SizeHorCursor}, Case{{0, h / 2}, Qt::SizeVerCursor},
                          Case{{0, -h / 2 - 8}, Qt::BitmapCursor}, Case{{10, 2}, Qt::BitmapCursor}})
        EXPECT_EQ(cursorAt(c.local), c.shape) << c.local.x() << ", " << c.local.y();
    // Away from any item the cursor is the plain arrow.
    move(at(60, 30));
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(CanvasEventsTest, OverlayWidgetsSitAtTheBottom) {
    // The positions assume a 1000 by 600 view: both pattern buttons are 46 high on the bottom edge
    // with the next one starting at 46, and the drag hint is centred across the view 5 pixels
    // above the bottom.
    EXPECT_EQ(view->getPreviousPatternButton()->geometry(), QRect(0, 600 - 46, 48, 46));
    EXPECT_EQ(view->getNextPatternButton()->pos(), QPoint(46, 600 - 46));
    const QSize hint = view->getDragHintLabel()->sizeHint();
    EXPECT_EQ(view->getDragHintLabel()->pos(), QPoint((1000 - hint.width()) / 2, 600 - hint.height() - 5));
    // The hint starts hidden.
    EXPECT_FALSE(view->getDragHintLabel()->isVisible());
    EXPECT_EQ(view->getDragHintLabel()->text(), "Drag device here to map it on the canvas");
}

TEST_F(CanvasEventsTest, HoveringAnItemShowsItsHelp) {
    TrellNetDeviceGraphicsItem* item = place(5, 8, 2, 20, 10);
    ZoneGraphicsItem* zone = showZone(Zone("Stage", 25, 40, 30, 60, true));
    // Entering the device, moving onto the zone and leaving to an empty spot post four help texts:
    // the device's, an empty one as the device is left, the zone's, and an empty one as the zone
    // is left.
    move(viewPoint(item->mapToScene(QPointF(0, 0))));
    move(viewPoint(zone->mapToScene(QPointF(20, 20))));
    move(at(1, 30));
    std::vector<std::string> texts;
    for (const auto& e : posted<GenericEvent<std::string>>(ShowHelpText)) texts.push_back(e->getData());
    EXPECT_EQ(texts, (std::vector<std::string>{"Click to select mapped device and activate its preview.", "",
                                               "Click to select zone", ""}));
}

}  // namespace
