// Every way of moving, resizing, turning and flipping a device on the mapping
// page, for every kind of device, with snapping off and on: the undo gives
// back the exact geometry from before the edit and the redo the one after it,
// twice over, both as the model holds it and as the canvas and the properties
// panel show it.

#include <QTest>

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

class GeometryUndoTest : public PanelWorld {
protected:

    // A device of one kind placed off the whole units, turned and flipped,
    // selected on the canvas (which brings it to the properties panel).
    TrellNetDeviceGraphicsItem* placeSelected(long long id, const std::function<void(Device&)>& kind) {
        Device& device = addDevice(id, 6, 3, true, 20.25, 10.75);
        device.setRotation(30);
        device.setFlipVertical(1);
        kind(device);
        post(new GenericPEvent<Device>(DeviceMapped, &device));
        scene()->clearSelection();
        TrellNetDeviceGraphicsItem* item = deviceItem(id);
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

    // A point of the item, in its own scene pixels from its centre, in the view.
    QPoint onItem(MappingGraphicsItem* item, double x, double y) { return viewPoint(item->mapToScene(QPointF(x, y))); }
    QPoint corner(MappingGraphicsItem* item, double sx, double sy) {
        return onItem(item, sx * item->getSize().width() * kUnit / 2, sy * item->getSize().height() * kUnit / 2);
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
    } edits[] = {
        {"move by dragging",
         [this](TrellNetDeviceGraphicsItem* item) {
             const QPoint body = onItem(item, 0, 0);
             drag(body, {body + QPoint(20, 5), body + QPoint(37, 21)});
         }},
        {"move with an arrow key", [this](TrellNetDeviceGraphicsItem*) { post(MoveSelectionRight); }},
        {"move by typing the left edge",
         [this](TrellNetDeviceGraphicsItem*) { form.mpPositionX->setValue(25); }},
        {"move by typing the top edge",
         [this](TrellNetDeviceGraphicsItem*) { form.mpPositionY->setValue(4); }},
        {"resize by dragging a corner",
         [this](TrellNetDeviceGraphicsItem* item) {
             const QPoint from = corner(item, 1, 1);
             drag(from, {from + QPoint(12, 9), from + QPoint(31, 26)});
         }},
        {"resize by dragging an edge",
         [this](TrellNetDeviceGraphicsItem* item) {
             const QPoint from = corner(item, 1, 0);
             drag(from, {from + QPoint(14, 4), from + QPoint(33, 11)});
         }},
        {"resize by typing the width",
         [this](TrellNetDeviceGraphicsItem*) { form.mpSizeX->setValue(9); }},
        {"resize by typing the height",
         [this](TrellNetDeviceGraphicsItem*) { form.mpSizeY->setValue(8); }},
        {"turn by dragging the handle",
         [this](TrellNetDeviceGraphicsItem* item) {
             const QPoint from = onItem(item, 0, -item->getSize().height() * kUnit / 2 - item->handleSide());
             drag(from, {from + QPoint(0, -10), from + QPoint(0, -25)});
         }},
        {"turn by typing the angle",
         [this](TrellNetDeviceGraphicsItem*) { form.mpMappingRotationSpinBox->setValue(75); }},
        {"turn from the menu",
         [this, degree](TrellNetDeviceGraphicsItem* item) {
             user.chooseMenuEntry("Rotate 90" + degree);
             rightClick(onItem(item, 0, 0));
         }},
        {"flip from the menu",
         [this](TrellNetDeviceGraphicsItem* item) {
             user.chooseMenuEntry("Flip Horizontal");
             rightClick(onItem(item, 0, 0));
         }},
        {"flip with the check box", [this](TrellNetDeviceGraphicsItem*) { form.mpVFlipCheckBox->click(); }},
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
