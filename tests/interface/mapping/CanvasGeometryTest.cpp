// Where the canvas lies in the view and how the items follow the mouse: the
// canvas rectangle, handle sizes at every zoom, handle hits, rotation steps,
// zone and device resize limits, snapping, drops and filtered-out devices.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

#include "CanvasWorld.h"
#include "mapping/DeviceDragMimeData.h"
#include "model/RotateDeviceEventStruct.h"

namespace {

// The geometry event pairs a size with a canvas coordinate. In the corner resize case, that
// coordinate is the device's new centre.
typedef GenericIdPairEvent<SizeF, CoordinateF> GeometryEvent;

// Builds on CanvasWorld with the helpers that several geometry cases share: where the rotation
// handle is, the geometry edits that were posted, drops, and the positions those drops produced.
class CanvasGeometryTest : public CanvasWorld {
protected:
    // The scene point of an item's rotation handle.
    static QPointF rotationHandle(MappingGraphicsItem* item) {
        // The item's local origin is its centre, so its top edge is at minus half the height in
        // scene pixels. For a 2-unit device that is -12.5.
        const double halfHeight = item->getSize().height() * kUnit / 2;
        // The handle sits one handle side above the top edge. At zoom 1 this is (0, -20.5), which
        // matches the HANDLE_ROTATE case below. Mapping the point to the scene keeps it correct
        // for rotated items.
        return item->mapToScene(QPointF(0, -halfHeight - item->handleSide()));
    }
    std::vector<std::shared_ptr<GeometryEvent>> geometries() { return posted<GeometryEvent>(DeviceGeometryEdited); }

    // The caller keeps ownership of the mime data; the events only borrow it while they are sent.
    void dropAt(const QPointF& onScene, QMimeData* data) {
        const QPoint point = viewPoint(onScene);
        // The enter event goes first, so the view and scene see the drag begin before the drop, as
        // in a real drag.
        QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view->viewport(), &enter);
        QDropEvent drop(QPointF(point), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view->viewport(), &drop);
    }
    // Returns the canvas coordinate of every AddDeviceAt event that was posted, in posting order.
    std::vector<CoordinateF> dropPositions() {
        std::vector<CoordinateF> list;
        for (const auto& e : posted<GenericIdEvent<CoordinateF>>(AddDeviceAt)) list.push_back(e->getData());
        return list;
    }
};

TEST_F(CanvasGeometryTest, TheCanvasFillsEightTenthsOfTheViewWithItsShape) {
    struct Case {
        int sceneWidth, sceneHeight, canvasWidth, canvasHeight;
        double left, top, width, height;
    };
    // Each case fits the canvas shape into an 800 x 480 box, which is 80 % of 1000 x 600, and
    // centres it. For 64 x 32, a height of 480 would need a width of 960, so the width is 800 and
    // the height 400, at left 100 and top 100. For 30 x 40, the height 480 gives a width of 360,
    // at left 320 and top 60. For 33 x 40, 480 * 33 / 40 gives 396, at left 302.
    const Case cases[] = {{1000, 600, 64, 32, 100, 100, 800, 400},  // too wide for 80 % of the height
                          {1000, 600, 30, 40, 320, 60, 360, 480},
                          {1000, 600, 33, 40, 302, 60, 396, 480}};  // a multiple of 4 pixels wide
    for (const Case& c : cases) {
        // A separate scene with no parent. The recorder is cleared so that the last
        // TestPatternCommand comes from this scene alone.
        MappingScene canvas(nullptr);
        recorder->clear();
        canvas.setCanvasSize(c.canvasWidth, c.canvasHeight);
        canvas.setViewSize(c.sceneWidth, c.sceneHeight);
        const std::string name = std::to_string(c.canvasWidth) + "x" + std::to_string(c.canvasHeight);
        EXPECT_DOUBLE_EQ(canvas.getCanvasLeft(), c.left) << name;
        EXPECT_DOUBLE_EQ(canvas.getCanvasTop(), c.top) << name;
        EXPECT_DOUBLE_EQ(canvas.getCanvasSceneWidth(), c.width) << name;
        EXPECT_DOUBLE_EQ(canvas.getCanvasSceneHeight(), c.height) << name;
        // The scene asks for a test pattern exactly as large as the canvas rectangle in scene
        // pixels.
        auto pattern = recorder->last<GenericPairEvent<int, int>>(TestPatternCommand);
        ASSERT_TRUE(pattern) << name;
        EXPECT_EQ(pattern->getFirst(), static_cast<int>(c.width)) << name;
        EXPECT_EQ(pattern->getSecond(), static_cast<int>(c.height)) << name;
    }
    // The view's own scene, on the bus since the canvas size came.
    EXPECT_EQ(scene()->sceneRect(), QRectF(0, 0, 1000, 600));
    // The fixture's own view is 1000 x 600 over a 64 x 32 canvas, so it matches the first case.
    EXPECT_EQ(scene()->getCanvasLeft(), 100);
    EXPECT_EQ(scene()->getCanvasSceneWidth(), 800);
}

TEST_F(CanvasGeometryTest, AnEmptyCanvasSizeLeavesNoCanvasAndNoPatternSize) {
    MappingScene canvas(nullptr);
    recorder->clear();
    // With a zero canvas, no canvas rectangle is derived and no pattern size is requested.
    canvas.setCanvasSize(0, 0);
    canvas.setViewSize(1000, 600);
    EXPECT_EQ(canvas.getCanvasSceneWidth(), 0);
    EXPECT_EQ(recorder->count(TestPatternCommand), 0);
}

TEST_F(CanvasGeometryTest, HandlesKeepTheirSizeOnScreenAtEveryZoom) {
    TrellNetDeviceGraphicsItem* item = place(5, 8, 2, 20, 10);
    ASSERT_TRUE(item);
    for (double zoom : {0.5, 1.0, 2.0, 4.0}) {
        post(new GenericIdEvent<double>(ZoomChanged, 0, zoom));
        // The handle side in scene pixels is 8 / zoom, so it always covers 8 screen pixels. For
        // example, at zoom 4 the side is 2.
        EXPECT_DOUBLE_EQ(item->handleSide() * zoom, 8.0) << "zoom " << zoom;
        EXPECT_DOUBLE_EQ(view->transform().m11(), zoom);
    }
    post(new GenericIdEvent<double>(ZoomChanged, 0, 0.0));
    // The zero zoom is rejected, so the scale stays at the 4 set by the last loop pass.
    EXPECT_DOUBLE_EQ(view->transform().m11(), 4.0) << "a zoom of nothing is ignored";
}

TEST_F(CanvasGeometryTest, HandleUnderThePointOfAnUnselectedItemStartsThatResize) {
    TrellNetDeviceGraphicsItem* item = place(5, 8, 2, 20, 10);
    ZoneGraphicsItem* zone = showZone(Zone("Stage", 2, 2, 12, 22, true));
    struct Case {
        MappingGraphicsItem* item;
        QPointF local;
        int handle;
    };
    // An 8 x 2 unit device measures 100 x 25 in local scene pixels around its centre.
    const double w = 8 * kUnit, h = 2 * kUnit;
    // handleAt takes local points and needs no selection. The left edge still counts 3 px inside
    // it. The zone's local origin is its top-left corner, and the zone spans 20 x 10 units.
    const Case cases[] = {{item, {-w / 2, -h / 2}, HANDLE_TOP_LEFT},     {item, {w / 2, -h / 2}, HANDLE_TOP_RIGHT},
                          {item, {0, h / 2}, HANDLE_BOTTOM},            {item, {-w / 2 + 3, 0}, HANDLE_LEFT},
                          {item, {10, 2}, HANDLE_BODY},                 {item, {0, -h / 2 - 8}, HANDLE_ROTATE},
                          {zone, {0, 0}, HANDLE_TOP_LEFT},              {zone, {20 * kUnit, 10 * kUnit}, HANDLE_BOTTOM_RIGHT},
                          {zone, {10 * kUnit, 0}, HANDLE_TOP},          {zone, {0, -20}, HANDLE_BODY}};
    for (const Case& c : cases) {
        EXPECT_FALSE(c.item->isSelected());
        EXPECT_EQ(c.item->handleAt(c.local, QPointF()), c.handle) << c.local.x() << ", " << c.local.y();
    }
    // isOnHandle takes a scene point, unlike handleAt.
    EXPECT_FALSE(item->isOnHandle(item->mapToScene(QPointF(-w / 2, -h / 2)))) << "counted only when selected";
    item->setSelected(true);
    EXPECT_TRUE(item->isOnHandle(item->mapToScene(QPointF(-w / 2, -h / 2))));
    EXPECT_TRUE(item->isOnFrameBorder(item->mapToScene(QPointF(-w / 2 + 4, 0))));
    EXPECT_FALSE(item->isOnFrameBorder(item->mapToScene(QPointF(0, 0)))) << "the middle of a long frame";
}

TEST_F(CanvasGeometryTest, RotationFollowsTheMouseOneDegreePerPixelAndWraps) {
    struct Case {
        int from, dy, to;
    };
    long long id = 5;
    // The rotation becomes (from - dy) wrapped into 0..359. 350 moved up 20 gives 370, which is
    // 10. 5 moved down 10 gives -5, which is 355. 90 moved up 400 gives 490, which is 130.
    for (const Case& c : {Case{350, -20, 10}, Case{5, 10, 355}, Case{90, -400, 130}}) {
        // A fresh id for each case, because the previous item is deleted at the end of its pass.
        TrellNetDeviceGraphicsItem* item = place(++id, 8, 2, 20, 10, c.from);
        const QPoint handle = viewPoint(rotationHandle(item));
        press(handle);
        // This first move at the press point is where the item takes its starting position.
        move(handle);
        move(handle + QPoint(0, c.dy));
        EXPECT_EQ(item->getItemRotation(), c.to) << c.from << " by " << c.dy;
        // RotateDevices is already posted during the drag, before the release.
        auto turned = posted<GenericEvent<std::vector<RotateDeviceEventStruct>>>(RotateDevices);
        ASSERT_FALSE(turned.empty());
        EXPECT_EQ(turned.back()->getData().at(0).rotation, c.to);
        release(handle + QPoint(0, c.dy));
        ASSERT_EQ(undo->stack.count(), 1) << "one rotation command for the drag";
        recorder->clear();
        // Undoing the single command posts the rotation the drag started from.
        undo->stack.undo();
        auto back = posted<GenericEvent<std::vector<RotateDeviceEventStruct>>>(RotateDevices);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0]->getData().at(0).rotation, c.from);
        // The stack is cleared so that the next case again starts from a count of zero for the
        // one-command check.
        undo->stack.clear();
        delete item;
    }
}

TEST_F(CanvasGeometryTest, PressAndReleaseOnAHandleWithoutMovingPushesNothing) {
    TrellNetDeviceGraphicsItem* item = place(5, 8, 2, 20, 10);
    // Pressing on the rotation handle and releasing without any move commits nothing.
    click(viewPoint(rotationHandle(item)));
    EXPECT_EQ(undo->stack.count(), 0);
    EXPECT_TRUE(item->isSelected()) << "a click selects the item alone";
}

TEST_F(CanvasGeometryTest, AZoneCornerDraggedPastTheOppositeOneStopsAtFiveUnits) {
    ZoneGraphicsItem* item = showZone(Zone("Stage", 10, 10, 20, 30, true));
    // The bottom-right corner, at canvas (30, 20), is dragged past the top-left corner at (10,
    // 10). The size stops at the 5 x 5 minimum instead of turning negative, so the right edge
    // becomes 10 + 5 = 15.
    drag(at(30, 20), {at(25, 15), at(2, 2)});
    EXPECT_EQ(item->getSize(), QSizeF(5, 5));
    EXPECT_EQ(item->getZonePosition(), QPointF(10, 10)) << "the zone does not flip";
    auto properties = posted<GenericPEvent<Zone>>(ZoneProperties);
    ASSERT_FALSE(properties.empty());
    EXPECT_EQ(properties.back()->getData()->getRight(), 15);
    auto sizes = posted<GenericListEvent<ResizeMappingItemData>>(ResizeZones);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back()->getList().at(0).width, 5);
    recorder->clear();
    // Undo brings back the full 20 x 10 size in one ResizeZones event.
    undo->stack.undo();
    sizes = posted<GenericListEvent<ResizeMappingItemData>>(ResizeZones);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0]->getList().at(0).width, 20);
    EXPECT_EQ(sizes[0]->getList().at(0).height, 10);
}

TEST_F(CanvasGeometryTest, ADeviceResizeThatWouldLeaveOneUnitOrLessDoesNothing) {
    TrellNetDeviceGraphicsItem* item = place(5, 8, 2, 20, 10);
    const QPoint right = viewPoint(item->mapToScene(QPointF(4 * kUnit, 0)));
    // 200 view pixels are 16 units at the default scale. That would shrink the 8-unit width below
    // one unit, so the resize is refused entirely.
    drag(right, {right - QPoint(200, 0)});
    EXPECT_EQ(item->getSize(), QSizeF(8, 2));
    EXPECT_TRUE(geometries().empty());
}

TEST_F(CanvasGeometryTest, ACornerResizeReportsEachStep) {
    TrellNetDeviceGraphicsItem* item = place(5, 8, 2, 20, 10);
    // Local point (4u, 1u) is the bottom-right corner of the 8 x 2 device centred at (20, 10).
    const QPoint corner = viewPoint(item->mapToScene(QPointF(4 * kUnit, 1 * kUnit)));
    // 25 view pixels are 2 units each way, so the size becomes 10 x 4. The top-left corner stays
    // at (16, 9), which moves the centre to (16 + 5, 9 + 2) = (21, 11).
    drag(corner, {corner + QPoint(25, 25)});
    EXPECT_DOUBLE_EQ(item->getSize().width(), 10);
    EXPECT_DOUBLE_EQ(item->getSize().height(), 4);
    ASSERT_FALSE(geometries().empty());
    EXPECT_EQ(geometries().back()->getFirst(), SizeF(10, 4));
    EXPECT_EQ(geometries().back()->getSecond(), CoordinateF(21, 11)) << "the opposite corner stays";
    // Geometry edits are posted on every step, but ResizeDevices comes only once, from the command
    // pushed on release.
    auto sizes = posted<GenericListEvent<ResizeMappingItemData>>(ResizeDevices);
    ASSERT_EQ(sizes.size(), 1u) << "the command of the release";
    EXPECT_EQ(sizes[0]->getList().at(0).width, 10);
}

TEST_F(CanvasGeometryTest, SnappedDevicesKeepTheirEdgesOnWholeUnits) {
    // With snapping on, a centre's fraction depends on the width. An odd width needs a .5 centre
    // so that both edges land on whole units (width 3 at x.5 gives edges at whole x ± 1.5). An
    // even width needs a whole centre.
    post(new GenericEvent<int>(SnapToGridChanged, 1));
    struct Case {
        int width;
        double x, fraction;
    };
    long long id = 5;
    for (const Case& c : {Case{3, 10.2, 0.5}, Case{4, 10.7, 0.0}}) {
        TrellNetDeviceGraphicsItem* item = place(++id, c.width, 2, c.x, 10.3);
        const QPoint body = viewPoint(item->mapToScene(QPointF(0, 0)));
        // Less than a unit: the position snaps, but nothing moved.
        drag(body, {body + QPoint(8, 0)});
        EXPECT_TRUE(geometries().empty()) << "width " << c.width;
        recorder->clear();
        // 30 view pixels are 2.4 units, which is enough to move the device and report its
        // geometry.
        drag(body, {body + QPoint(30, 0)});
        const double x = item->getCanvasPosition().x();
        EXPECT_DOUBLE_EQ(x - std::floor(x), c.fraction) << "width " << c.width << " at " << x;
        ASSERT_FALSE(geometries().empty());
        undo->stack.clear();
        delete item;
    }
}

TEST_F(CanvasGeometryTest, TypedWidthMovesASnappedCentreBeforeTheResize) {
    post(new GenericEvent<int>(SnapToGridChanged, 1));
    struct Case {
        int oldWidth;
        double value, centre;
    };
    long long id = 5;
    // Width 5 needs a half-unit centre: 10.5 coming from width 4, 9.5 coming from width 6, giving
    // edges 8..13 and 7..12. Width 6 keeps the whole centre 10, giving edges 7..13.
    for (const Case& c : {Case{4, 5, 10.5}, Case{6, 5, 9.5}, Case{4, 6, 10.0}}) {
        TrellNetDeviceGraphicsItem* item = place(++id, c.oldWidth, 2, 10.0, 10);
        post(new GenericIdEvent<double>(DeviceWidthEdited, id, c.value));
        auto moves = posted<GenericListEvent<MoveMappingItemData>>(MoveDevices);
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_DOUBLE_EQ(moves[0]->getList().at(0).x, c.centre) << c.oldWidth << " to " << c.value;
        auto sizes = posted<GenericListEvent<ResizeMappingItemData>>(ResizeDevices);
        EXPECT_EQ(sizes.at(0)->getList().at(0).width, c.value);
        undo->stack.clear();
        delete item;
        recorder->clear();
    }
    place(20, 4, 2, 10.0, 10);
    // A typed width of zero pushes no command.
    post(new GenericIdEvent<double>(DeviceWidthEdited, 20, 0.0));
    EXPECT_EQ(undo->stack.count(), 0) << "nothing of no width";
}

TEST_F(CanvasGeometryTest, DropsGoToTheNearestWholeUnitOfTheCanvas) {
    DeviceDragMimeData device(4711);
    dropAt(scenePoint(0, 0), &device);
    // Drop points are rounded to whole units, so (3.5, 7.2) becomes (4, 7).
    dropAt(scenePoint(3.5, 7.2), &device);
    const std::vector<CoordinateF> positions = dropPositions();
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_EQ(positions[0], CoordinateF(0, 0));
    EXPECT_EQ(positions[1], CoordinateF(4, 7));
    EXPECT_EQ(posted<GenericIdEvent<CoordinateF>>(AddDeviceAt)[0]->getId(), 4711);
}

TEST_F(CanvasGeometryTest, DropsFromElsewhereOrWithoutAnIdAreRefused) {
    DeviceDragMimeData device(4711);
    dropAt(scenePoint(1, 1), &device);
    QMimeData foreign;
    // This plain QMimeData carries the same format and a numeric id, yet it is refused. Acceptance
    // therefore depends on more than the format alone.
    foreign.setData("mapping/id", "99");
    dropAt(scenePoint(2, 2), &foreign);
    DeviceDragMimeData broken(1);
    // An id that does not parse as a number refuses the drop as well.
    broken.setData("mapping/id", "12ab");
    dropAt(scenePoint(3, 3), &broken);
    const auto drops = posted<GenericIdEvent<CoordinateF>>(AddDeviceAt);
    ASSERT_EQ(drops.size(), 1u) << "the id of an earlier drag is not reused";
    EXPECT_EQ(drops[0]->getId(), 4711);
}

TEST_F(CanvasGeometryTest, AFilteredOutDeviceCanNeitherBeSelectedNorMoved) {
    TrellNetDeviceGraphicsItem* item = place(5, 8, 2, 20, 10);
    // While filtered out, the item takes no selection and no mouse move.
    scene()->setDeviceFilteredOut(5, true);
    const QPoint body = viewPoint(item->mapToScene(QPointF(0, 0)));
    drag(body, {body + QPoint(50, 0)});
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(item->getCanvasPosition(), QPointF(20, 10));
    EXPECT_TRUE(geometries().empty());
    EXPECT_EQ(undo->stack.count(), 0);
    scene()->setDeviceFilteredOut(5, false);
    drag(body, {body + QPoint(50, 0)});
    // After unfiltering, the same 50-pixel drag moves the item by 4 units, from x 20 to 24.
    EXPECT_EQ(item->getCanvasPosition(), QPointF(24, 10));
}

TEST_F(CanvasGeometryTest, DraggingAnUnselectedItemMovesOnlyIt) {
    TrellNetDeviceGraphicsItem* first = place(5, 8, 2, 20, 10);
    TrellNetDeviceGraphicsItem* second = place(6, 8, 2, 40, 20);
    first->setSelected(true);
    const QPoint body = viewPoint(second->mapToScene(QPointF(0, 0)));
    // Dragging the unselected second item clears the earlier selection and moves the second item
    // alone, by 25 px (2 units), to x 42.
    drag(body, {body + QPoint(25, 0)});
    EXPECT_EQ(first->getCanvasPosition(), QPointF(20, 10));
    EXPECT_EQ(second->getCanvasPosition(), QPointF(42, 20));
    EXPECT_FALSE(first->isSelected());
}

TEST_F(CanvasGeometryTest, ARubberBandSelectsWithoutMovingAnything) {
    TrellNetDeviceGraphicsItem* first = place(5, 4, 2, 10, 10);
    TrellNetDeviceGraphicsItem* second = place(6, 4, 2, 20, 10);
    // The press starts on empty canvas at (2, 2). The band reaches (25, 14), which covers both
    // devices, spanning x 8..12 and 18..22 and y 9..11.
    drag(at(2, 2), {at(15, 12), at(25, 14)});
    EXPECT_TRUE(first->isSelected());
    EXPECT_TRUE(second->isSelected());
    EXPECT_EQ(first->getCanvasPosition(), QPointF(10, 10));
    EXPECT_EQ(second->getCanvasPosition(), QPointF(20, 10));
    EXPECT_EQ(undo->stack.count(), 0);
}

}  // namespace
