// Every way of moving, resizing, turning and flipping a device on the mapping
// page, for every kind of device, with snapping off and on: the undo gives
// back the exact geometry from before the edit and the redo the one after it,
// twice over, both as the model holds it and as the canvas and the properties
// panel show it.

#include <QTest>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "AnsweringUser.h"
#include "MainFormWorld.h"
#include "PanelWorld.h"
#include "ui_MainWindow.h"

namespace {

struct Geometry {
    double x = 0, y = 0, width = 0, height = 0;
    int rotation = 0;
    bool flipHorizontal = false, flipVertical = false;
    bool operator==(const Geometry&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Geometry& g) {
    out.precision(17);
    return out << "centre (" << g.x << ", " << g.y << ") size " << g.width << " x " << g.height << " turned "
               << g.rotation << " flips h " << g.flipHorizontal << " v " << g.flipVertical;
}

bool whole(double value) { return value == std::trunc(value); }
bool wholeSize(const Geometry& g) { return whole(g.width) && whole(g.height); }
// The unturned frame of a device centred at (x, y) has its edges on whole units.
bool edgesOnWholeUnits(const Geometry& g) {
    return wholeSize(g) && whole(g.x - g.width / 2) && whole(g.y - g.height / 2);
}

// What a drag with snapping on leaves: nothing to say (not a drag), a whole
// size, or a whole size with the edges on whole units. An edge handle of a
// turned device keeps its opposite edge where it was, off the units.
enum class Snapped { NotADrag, Size, Edges };

class GeometryUndoTest : public PanelWorld {
protected:

    // A device of one kind placed off the whole units, turned and flipped,
    // selected on the canvas (which brings it to the properties panel).
    TrellNetDeviceGraphicsItem* placeSelected(long long id, const std::function<void(Device&)>& kind) {
        Device& device = addDevice(id, 6, 3, true, 20.25, 10.75);
        device.setRotation(30);
        device.setFlipVertical(1);
        kind(device);
        return showSelected(device);
    }
    // An LED node output of a fractional size, unturned.
    TrellNetDeviceGraphicsItem* placeFractional(long long id, const Geometry& g) {
        Device& device = addDevice(id, 7, 4, true, g.x, g.y);
        device.setSize(SizeF(g.width, g.height));
        device.setRotation(g.rotation);
        return showSelected(device);
    }
    TrellNetDeviceGraphicsItem* showSelected(Device& device) {
        post(new GenericPEvent<Device>(DeviceMapped, &device));
        scene()->clearSelection();
        TrellNetDeviceGraphicsItem* item = deviceItem(device.getUniqueId());
        if (item) item->setSelected(true);
        QCoreApplication::processEvents();
        return item;
    }

    Geometry held(long long id) {
        const Device* device = application->getMappedDevice(id);
        if (!device) return Geometry();
        return {device->getCenter().x,    device->getCenter().y,     device->getSize().width,
                device->getSize().height, device->getRotation(),     device->getFlipHorizontal() != 0,
                device->getFlipVertical() != 0};
    }
    Geometry shown(long long id) {
        QCoreApplication::processEvents();
        TrellNetDeviceGraphicsItem* item = deviceItem(id);
        if (!item) return Geometry();
        const QPointF centre = item->getCanvasPosition();
        return {centre.x(),
                centre.y(),
                item->getSize().width(),
                item->getSize().height(),
                item->getItemRotation(),
                form.mpHFlipCheckBox->isChecked(),
                form.mpVFlipCheckBox->isChecked()};
    }

    // A zone's left, top, width and height.
    Geometry heldZone(long long id) {
        const Zone* zone = T_StaticSingleton<ServiceManager>::Instance().getZoneService()->getZone(id);
        if (!zone) return Geometry();
        return {static_cast<double>(zone->getLeft()), static_cast<double>(zone->getTop()),
                static_cast<double>(zone->getWidth()), static_cast<double>(zone->getHeight())};
    }
    Geometry shownZone(long long id) {
        QCoreApplication::processEvents();
        ZoneGraphicsItem* item = zoneItem(id);
        if (!item) return Geometry();
        const QPointF corner = item->getZonePosition();
        return {corner.x(), corner.y(), item->getSize().width(), item->getSize().height()};
    }

    // A point of the item, in its own scene pixels from its centre, in the view.
    QPoint onItem(MappingGraphicsItem* item, double x, double y) { return viewPoint(item->mapToScene(QPointF(x, y))); }
    QPoint corner(MappingGraphicsItem* item, double sx, double sy) {
        return onItem(item, sx * item->getSize().width() * kUnit / 2, sy * item->getSize().height() * kUnit / 2);
    }
    // The drags of every device edit, each by its handle: the body, the
    // bottom-right corner, the right edge and the rotation handle.
    void dragBody(MappingGraphicsItem* item) {
        const QPoint body = onItem(item, 0, 0);
        drag(body, {body + QPoint(20, 5), body + QPoint(37, 21)});
    }
    void dragCorner(MappingGraphicsItem* item) {
        const QPoint from = corner(item, 1, 1);
        drag(from, {from + QPoint(12, 9), from + QPoint(31, 26)});
    }
    void dragEdge(MappingGraphicsItem* item) {
        const QPoint from = corner(item, 1, 0);
        drag(from, {from + QPoint(14, 4), from + QPoint(33, 11)});
    }
    void dragRotationHandle(MappingGraphicsItem* item) {
        const QPoint from = onItem(item, 0, -item->getSize().height() * kUnit / 2 - item->handleSide());
        drag(from, {from + QPoint(0, -10), from + QPoint(0, -25)});
    }
    void rightClick(const QPoint& point) {
        press(point, Qt::RightButton);
        release(point, Qt::RightButton);
    }

    AnsweringUser user;
};

TEST_F(GeometryUndoTest, EveryEditOfEveryKindOfDeviceUndoesAndRedoesToTheExactGeometry) {
    const struct Kind {
        const char* name;
        std::function<void(Device&)> make;
    } kinds[] = {
        {"LED node output",
         [](Device& d) {
             d.setDeviceId(7001);
             d.setTrellForceNodeID(0);
         }},
        {"TrellForce node output",
         [](Device& d) {
             d.setDeviceId(7002);
             d.setTrellForceNodeID(7002);
         }},
        {"window of a split output",
         [](Device& d) {
             d.setDeviceId(7003);
             d.setTrellForceNodeID(7003);
             d.setOutputId(700301);
             d.setNumberOfSegments(2);
         }},
        {"Art-Net fixture",
         [](Device& d) {
             d.setType(DEVICE_TYPE_ARTNET);
             d.setDeviceId(0xFFFFFFFFu);
             d.setUniverse(2);
             d.setChannel(10);
         }},
    };
    typedef std::function<void(TrellNetDeviceGraphicsItem*)> Edit;
    const QString degree(QChar(0x00B0));
    const struct Case {
        const char* name;
        Edit edit;
        Snapped snapped;
    } edits[] = {
        {"move by dragging",
         [this](TrellNetDeviceGraphicsItem* item) { dragBody(item); }, Snapped::Edges},
        {"move with an arrow key", [this](TrellNetDeviceGraphicsItem*) { post(MoveSelectionRight); },
         Snapped::NotADrag},
        {"move by typing the left edge",
         [this](TrellNetDeviceGraphicsItem*) { form.mpPositionX->setValue(25); }, Snapped::NotADrag},
        {"move by typing the top edge",
         [this](TrellNetDeviceGraphicsItem*) { form.mpPositionY->setValue(4); }, Snapped::NotADrag},
        {"resize by dragging a corner",
         [this](TrellNetDeviceGraphicsItem* item) { dragCorner(item); }, Snapped::Edges},
        {"resize by dragging an edge",
         [this](TrellNetDeviceGraphicsItem* item) { dragEdge(item); }, Snapped::Size},
        {"resize by typing the width",
         [this](TrellNetDeviceGraphicsItem*) { form.mpSizeX->setValue(9); }, Snapped::NotADrag},
        {"resize by typing the height",
         [this](TrellNetDeviceGraphicsItem*) { form.mpSizeY->setValue(8); }, Snapped::NotADrag},
        {"turn by dragging the handle",
         [this](TrellNetDeviceGraphicsItem* item) { dragRotationHandle(item); }, Snapped::Edges},
        {"turn by typing the angle",
         [this](TrellNetDeviceGraphicsItem*) { form.mpMappingRotationSpinBox->setValue(75); }, Snapped::NotADrag},
        {"turn from the menu",
         [this, degree](TrellNetDeviceGraphicsItem* item) {
             user.chooseMenuEntry("Rotate 90" + degree);
             rightClick(onItem(item, 0, 0));
         },
         Snapped::NotADrag},
        {"flip from the menu",
         [this](TrellNetDeviceGraphicsItem* item) {
             user.chooseMenuEntry("Flip Horizontal");
             rightClick(onItem(item, 0, 0));
         },
         Snapped::NotADrag},
        {"flip with the check box", [this](TrellNetDeviceGraphicsItem*) { form.mpVFlipCheckBox->click(); },
         Snapped::NotADrag},
    };
    long long id = 9000;
    for (bool snap : {false, true}) {
        post(new GenericEvent<int>(SnapToGridChanged, snap ? 1 : 0));
        for (const Kind& kind : kinds) {
            for (const Case& c : edits) {
                const std::string what = std::string(c.name) + ", " + kind.name + (snap ? ", snapping" : "");
                undo->stack.clear();
                TrellNetDeviceGraphicsItem* item = placeSelected(++id, kind.make);
                ASSERT_TRUE(item) << what;
                const Geometry before = held(id);
                ASSERT_EQ(shown(id), before) << what << ": the panel and canvas show the device";

                c.edit(item);
                ASSERT_EQ(undo->stack.count(), 1) << what << ": one edit, one undo step";
                const Geometry after = held(id);
                EXPECT_NE(after, before) << what << ": the edit changed nothing";
                EXPECT_EQ(shown(id), after) << what << ": the canvas shows what the model holds";
                // The first move of a drag puts the device on whole units, whatever its handle.
                if (snap && c.snapped != Snapped::NotADrag) {
                    EXPECT_TRUE(wholeSize(after)) << what << ": " << after;
                }
                if (snap && c.snapped == Snapped::Edges) {
                    EXPECT_TRUE(edgesOnWholeUnits(after)) << what << ": " << after;
                }
                for (int round = 1; round <= 2; ++round) {
                    undo->stack.undo();
                    EXPECT_EQ(held(id), before) << what << ", undo " << round;
                    EXPECT_EQ(shown(id), before) << what << ", undo " << round << ", as shown";
                    undo->stack.redo();
                    EXPECT_EQ(held(id), after) << what << ", redo " << round;
                    EXPECT_EQ(shown(id), after) << what << ", redo " << round << ", as shown";
                }
                delete item;
            }
        }
    }
}

// The report's steps: an Art-Net fixture of one LED mapped at (32, 16), set to
// 8 x 8 in the panel with snapping on, and both sizes undone.
TEST_F(GeometryUndoTest, AMappedArtNetFixtureResizedInThePanelGoesBackToWhereItWasMapped) {
    post(new GenericEvent<int>(SnapToGridChanged, 1));
    Device& device = addDevice(8101, 1, 1, false, 0, 0, DEVICE_TYPE_ARTNET);
    device.setDeviceId(0xFFFFFFFFu);
    post(new GenericIdEvent<CoordinateF>(AddDeviceAt, 8101, CoordinateF(32, 16)));
    QCoreApplication::processEvents();
    const Geometry mapped = held(8101);
    ASSERT_EQ(mapped, (Geometry{32.5, 16.5, 1, 1, 0, false, false}));
    ASSERT_EQ(shown(8101), mapped);

    form.mpSizeX->setValue(8);
    form.mpSizeY->setValue(8);
    const Geometry resized = held(8101);
    EXPECT_EQ(resized, (Geometry{33, 17, 8, 8, 0, false, false})) << "the edges on whole units";
    EXPECT_EQ(form.mpPositionX->value(), 29);
    EXPECT_EQ(form.mpPositionY->value(), 13);
    ASSERT_EQ(undo->stack.count(), 3) << "mapped, width, height";

    for (int round = 1; round <= 2; ++round) {
        undo->stack.undo();
        undo->stack.undo();
        EXPECT_EQ(held(8101), mapped) << "undo " << round;
        EXPECT_EQ(shown(8101), mapped) << "undo " << round;
        EXPECT_EQ(form.mpPositionX->value(), 32) << "undo " << round;
        EXPECT_EQ(form.mpPositionY->value(), 16) << "undo " << round;
        undo->stack.redo();
        undo->stack.redo();
        EXPECT_EQ(held(8101), resized) << "redo " << round;
        EXPECT_EQ(shown(8101), resized) << "redo " << round;
    }
}

}  // namespace

namespace {

// A device of a fractional size off the whole units, dragged with snapping on
// by each of its handles: the first move of a drag puts it on whole units, so
// it ends with a whole size and its edges on whole units, in the model and on
// the canvas; the undo gives back the fractional geometry exactly and the redo
// the snapped one. A zone's drags likewise.
TEST_F(GeometryUndoTest, SnappedDragsEndOnWholeUnitsAndUndoToTheFractionalGeometry) {
    post(new GenericEvent<int>(SnapToGridChanged, 1));
    typedef std::function<void(TrellNetDeviceGraphicsItem*)> Drag;
    const Drag move = [this](TrellNetDeviceGraphicsItem* item) { dragBody(item); };
    const Drag turn = [this](TrellNetDeviceGraphicsItem* item) { dragRotationHandle(item); };
    const Geometry fractional{10.3, 5.7, 7.4, 3.6};
    // Snapped, the device is 7 x 3 at (10.5, 5.5): its edges at 7, 14, 4 and 7.
    const struct Case {
        const char* name;
        std::vector<Drag> drags;
        Geometry expected;
    } cases[] = {
        {"moved", {move}, {12.5, 6.5, 7, 3}},
        {"resized by a corner", {[this](TrellNetDeviceGraphicsItem* item) { dragCorner(item); }}, {11.5, 6.5, 9, 5}},
        {"resized by an edge", {[this](TrellNetDeviceGraphicsItem* item) { dragEdge(item); }}, {12, 5.5, 10, 3}},
        {"turned", {turn}, {10.5, 5.5, 7, 3, 25}},
        {"moved and turned", {move, turn}, {12.5, 6.5, 7, 3, 25}},
    };
    long long id = 9500;
    for (const Case& c : cases) {
        undo->stack.clear();
        TrellNetDeviceGraphicsItem* item = placeFractional(++id, fractional);
        ASSERT_TRUE(item) << c.name;
        ASSERT_EQ(held(id), fractional) << c.name;
        ASSERT_EQ(shown(id), fractional) << c.name;

        for (const Drag& drag : c.drags) drag(item);
        const int steps = static_cast<int>(c.drags.size());
        ASSERT_EQ(undo->stack.count(), steps) << c.name << ": one undo step a drag";
        EXPECT_EQ(held(id), c.expected) << c.name;
        EXPECT_EQ(shown(id), c.expected) << c.name << ", as shown";
        EXPECT_TRUE(edgesOnWholeUnits(held(id))) << c.name << ": " << held(id);
        for (int round = 1; round <= 2; ++round) {
            for (int step = 0; step < steps; ++step) undo->stack.undo();
            EXPECT_EQ(held(id), fractional) << c.name << ", undo " << round;
            EXPECT_EQ(shown(id), fractional) << c.name << ", undo " << round << ", as shown";
            for (int step = 0; step < steps; ++step) undo->stack.redo();
            EXPECT_EQ(held(id), c.expected) << c.name << ", redo " << round;
            EXPECT_EQ(shown(id), c.expected) << c.name << ", redo " << round << ", as shown";
        }
        delete item;
    }

    // Zones of 8 x 5 units apart from each other, by the body and by the bottom-right corner.
    const struct ZoneCase {
        const char* name;
        int left;
        QPointF from;
        Geometry expected;
    } zoneCases[] = {
        {"zone moved", 30, {4, 2.5}, {32, 16, 8, 5}},
        {"zone resized by a corner", 45, {8, 5}, {45, 15, 10, 6}},
    };
    for (const ZoneCase& c : zoneCases) {
        undo->stack.clear();
        Zone* kept = addZone(c.name, 15, c.left, 20, c.left + 8);
        const long long zoneId = kept->getId();
        ZoneGraphicsItem* item = showZone(*kept);
        ASSERT_TRUE(item) << c.name;
        const Geometry before = heldZone(zoneId);
        ASSERT_EQ(shownZone(zoneId), before) << c.name;

        const QPoint from = onItem(item, c.from.x() * kUnit, c.from.y() * kUnit);
        drag(from, {from + QPoint(20, 5), from + QPoint(37, 21)});
        ASSERT_EQ(undo->stack.count(), 1) << c.name;
        EXPECT_EQ(heldZone(zoneId), c.expected) << c.name;
        EXPECT_EQ(shownZone(zoneId), c.expected) << c.name << ", as shown";
        for (int round = 1; round <= 2; ++round) {
            undo->stack.undo();
            EXPECT_EQ(heldZone(zoneId), before) << c.name << ", undo " << round;
            EXPECT_EQ(shownZone(zoneId), before) << c.name << ", undo " << round << ", as shown";
            undo->stack.redo();
            EXPECT_EQ(heldZone(zoneId), c.expected) << c.name << ", redo " << round;
            EXPECT_EQ(shownZone(zoneId), c.expected) << c.name << ", redo " << round << ", as shown";
        }
    }
}

}  // namespace
