#pragma once

// The mapping canvas shown at 1000 x 600 pixels over a 64 x 32 unit canvas:
// the canvas rectangle is then (100, 100, 800, 400) and one unit is 12.5
// scene pixels. The view is on the bus; the test drives it with the mouse.

#include <QTest>

#include <memory>

#include "MappingWorld.h"
#include "mapping/MappingViewEventListener.h"
#include "mapping/TrellNetDeviceGraphicsItem.h"
#include "mapping/ZoneGraphicsItem.h"
#include "mapping/mappingscene.h"
#include "mapping/mappingview.h"
#include "core/OwnedEvents.h"
#include "model/MoveMappingItemData.h"
#include "model/ResizeMappingItemData.h"

class CanvasWorld : public MappingWorld {
protected:
    static constexpr double kUnit = 12.5;

    void SetUp() override {
        MappingWorld::SetUp();
        view = std::make_unique<MappingView>();
        view->resize(1000, 600);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        listen(view->getEventListener());
        post(new GenericIdEvent<SizeF>(MappingViewCanvasResized, 0, SizeF(kCanvasWidth, kCanvasHeight)));
        recorder->clear();
    }

    void TearDown() override {
        view.reset();
        MappingWorld::TearDown();
    }

    MappingScene* scene() const { return view->getScene(); }

    // A point of the canvas in scene pixels and in view pixels.
    QPointF scenePoint(double x, double y) const {
        return QPointF(scene()->getCanvasLeft() + x * kUnit, scene()->getCanvasTop() + y * kUnit);
    }
    QPoint viewPoint(const QPointF& onScene) const { return view->mapFromScene(onScene); }
    QPoint at(double x, double y) const { return viewPoint(scenePoint(x, y)); }

    TrellNetDeviceGraphicsItem* deviceItem(long long id) const {
        for (QGraphicsItem* item : scene()->items())
            if (auto* device = dynamic_cast<TrellNetDeviceGraphicsItem*>(item))
                if (device->getId() == id) return device;
        return nullptr;
    }
    ZoneGraphicsItem* zoneItem(long long id) const {
        for (QGraphicsItem* item : scene()->items())
            if (auto* zone = dynamic_cast<ZoneGraphicsItem*>(item))
                if (zone->getId() == id) return zone;
        return nullptr;
    }
    int deviceItemCount() const {
        int count = 0;
        for (QGraphicsItem* item : scene()->items()) count += dynamic_cast<TrellNetDeviceGraphicsItem*>(item) ? 1 : 0;
        return count;
    }

    // A placed device of the model shown on the canvas, as the controller announces it.
    TrellNetDeviceGraphicsItem* place(long long id, int width, int height, double x, double y, int rotation = 0,
                                      int type = DEVICE_TYPE_TRELLNET) {
        Device& device = addDevice(id, width, height, true, x, y, type);
        device.setRotation(rotation);
        post(new GenericPEvent<Device>(DeviceMapped, &device));
        view->getScene()->clearSelection();
        recorder->clear();
        return deviceItem(id);
    }
    ZoneGraphicsItem* showZone(const Zone& zone) {
        post(new GenericPEvent<Zone>(ZoneAdded, const_cast<Zone*>(&zone)));
        recorder->clear();
        return zoneItem(zone.getId());
    }

    // Mouse work on the canvas, in view pixels.
    void press(const QPoint& point, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {}) {
        QTest::mousePress(view->viewport(), button, keys, point);
    }
    void move(const QPoint& point) { QTest::mouseMove(view->viewport(), point); }
    void release(const QPoint& point, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseRelease(view->viewport(), button, {}, point);
    }
    // Press, a first move where the press was (the items take their start there), the moves, release.
    void drag(const QPoint& from, const std::vector<QPoint>& path) {
        press(from);
        move(from);
        for (const QPoint& point : path) move(point);
        release(path.empty() ? from : path.back());
    }
    void click(const QPoint& point) {
        press(point);
        release(point);
    }

    std::unique_ptr<MappingView> view;
};
