// Edits on the canvas with the engine's mapping controller and an undo stack
// behind it: dropping, selecting, moving, deleting, the device menu (flips,
// turns, split and unsplit), zones drawn around devices, cropping, the arrow
// keys and the buttons, each checked by the events posted and, where the
// controller answers, by the items; and each edit undone and redone.

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QWheelEvent>

#include "AnsweringUser.h"
#include "CanvasWorld.h"
#include "controllers/CropCanvasToDevicesEvent.h"
#include "mapping/CustomRotateDialog.h"
#include "mapping/DeviceDragMimeData.h"
#include "mapping/SplitDeviceDialog.h"
#include "model/FlipDeviceEventStruct.h"
#include "model/Message.h"
#include "model/RectD.h"
#include "model/RotateDeviceEventStruct.h"

namespace {

typedef GenericPairEvent<std::vector<long long>, std::vector<long long>> SelectionEvent;

class CanvasEditsTest : public CanvasWorld {
protected:
    void SetUp() override {
        CanvasWorld::SetUp();
        mappingController();
    }

    // Delivers a drag of the device with this id straight to the viewport at canvas point x, y: a
    // drag enter goes first, then the drop at the same point, both offering copy or move with the
    // left button held.
    void dropDevice(long long id, double x, double y) {
        DeviceDragMimeData data(id);
        const QPoint point = at(x, y);
        QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view->viewport(), &enter);
        QDropEvent drop(QPointF(point), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(view->viewport(), &drop);
    }
    // Gathers the data of every ShowMessage event posted so far, in posting order, so a whole list
    // can be compared at once.
    std::vector<Message> messages() {
        std::vector<Message> list;
        for (const auto& e : posted<GenericEvent<Message>>(ShowMessage)) list.push_back(e->getData());
        return list;
    }
    // An item's local origin is its centre, so this gives the view point over the middle of the
    // item.
    QPoint centreOf(MappingGraphicsItem* item) { return viewPoint(item->mapToScene(QPointF(0, 0))); }
    // A press and release with the right button at one point, which opens the device menu whose
    // entries user records and answers.
    void rightClick(const QPoint& point) {
        press(point, Qt::RightButton);
        release(point, Qt::RightButton);
    }

    // Records the context menus shown as lists of entry texts, and answers menus and dialogs with
    // whatever a test set beforehand through chooseMenuEntry and onDialog.
    AnsweringUser user;
};

TEST_F(CanvasEditsTest, ADroppedDeviceIsPlacedAndTheDropUndoneAndRedone) {
    // Device 7 is 8 by 2 units and not yet mapped, so it can be dropped.
    addDevice(7, 8, 2, false);
    dropDevice(7, 0, 0);
    ASSERT_EQ(undo->stack.count(), 1);
    TrellNetDeviceGraphicsItem* item = deviceItem(7);
    ASSERT_TRUE(item);
    // The drop point is taken as the item's top-left corner while the canvas position is its
    // centre: 0 + 8 / 2 = 4 and 0 + 2 / 2 = 1.
    EXPECT_EQ(item->getCanvasPosition(), QPointF(4, 1)) << "the corner where it was dropped";
    EXPECT_TRUE(item->isSelected());
    // The drop goes through the controller in this order: the request, the command it builds, the
    // push onto the undo stack, then the mapping and its confirmation.
    EXPECT_EQ(postedAmong({AddDeviceAt, CreateAddDeviceCommand, PushUndoCommand, MapDevice, DeviceMapped}),
              (std::vector<int>{AddDeviceAt, CreateAddDeviceCommand, PushUndoCommand, MapDevice, DeviceMapped}));

    recorder->clear();
    // Undoing the single command unmaps the device, and its item goes with it.
    undo->stack.undo();
    EXPECT_FALSE(deviceItem(7));
    EXPECT_EQ(postedAmong({UnmapDevice, DeviceUnmapped}), (std::vector<int>{UnmapDevice, DeviceUnmapped}));
    // Redo maps it again at the same centre, not at a new drop point.
    undo->stack.redo();
    ASSERT_TRUE(deviceItem(7));
    EXPECT_EQ(deviceItem(7)->getCanvasPosition(), QPointF(4, 1));

    recorder->clear();
    // Device 7 is mapped now, so a second drop builds no add command.
    dropDevice(7, 10, 10);
    EXPECT_EQ(recorder->count(CreateAddDeviceCommand), 0) << "a placed device is not placed again";
}

TEST_F(CanvasEditsTest, SelectingOnTheCanvasReachesTheControllerAndComesBack) {
    TrellNetDeviceGraphicsItem* first = place(5, 8, 2, 20, 10);
    TrellNetDeviceGraphicsItem* second = place(6, 8, 2, 40, 20);
    // A click on the body selects the device and sends the canvas selection to the engine, which
    // answers with one MappingSelectionChanged; the drag hint is hidden.
    click(centreOf(first));
    auto selection = recorder->last<SelectionEvent>(SetMappingSelection);
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->getFirst(), std::vector<long long>{5});
    EXPECT_EQ(recorder->count(MappingSelectionChanged), 1);
    EXPECT_EQ(recorder->last<GenericIdEvent<bool>>(ShowDragHint)->getData(), false);

    // The engine's selection (from the device list) is applied without going back.
    recorder->clear();
    post(new SelectionEvent(MappingSelectionChanged, {6}, {}));
    EXPECT_FALSE(first->isSelected());
    EXPECT_TRUE(second->isSelected());
    // No SetMappingSelection goes back out, so a selection coming from the engine does not start a
    // round trip.
    EXPECT_EQ(recorder->count(SetMappingSelection), 0);

    // A right click keeps the selection and shows no menu on an unselected device.
    rightClick(centreOf(first));
    EXPECT_TRUE(second->isSelected());
    EXPECT_TRUE(user.menus.empty());
}

TEST_F(CanvasEditsTest, AMoveDragBecomesOneCommandThatUndoesAndRedoes) {
    TrellNetDeviceGraphicsItem* item = place(5, 8, 2, 20, 10);
    const QPoint body = centreOf(item);
    // The press on the body, two moves and the release make one drag whose end point is 25 view
    // pixels right and down of the start.
    drag(body, {body + QPoint(10, 0), body + QPoint(25, 25)});
    ASSERT_EQ(undo->stack.count(), 1);
    // The drag lands the centre two units over and down, from 20,10 to 22,12, and the whole drag
    // is one command rather than one per move.
    EXPECT_EQ(item->getCanvasPosition(), QPointF(22, 12));
    auto moved = posted<GenericIdPairEvent<SizeF, CoordinateF>>(DeviceGeometryEdited);
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(moved.back()->getSecond(), CoordinateF(22, 12));
    EXPECT_EQ(moved.back()->getFirst(), SizeF(0, 0)) << "a move keeps the size";

    // Undo and redo move the item between the start and the end of the drag.
    undo->stack.undo();
    EXPECT_EQ(item->getCanvasPosition(), QPointF(20, 10));
    undo->stack.redo();
    EXPECT_EQ(item->getCanvasPosition(), QPointF(22, 12));
}

TEST_F(CanvasEditsTest, ArrowKeysMoveTheSelectionOneUnitPerStep) {
    TrellNetDeviceGraphicsItem* device = place(5, 8, 2, 20, 10);
    // The zone's position is 2,2, which the cases below start from.
    ZoneGraphicsItem* zone = showZone(*addZone("Stage", 2, 2, 12, 22));
    post(MoveSelectionLeft);
    EXPECT_EQ(undo->stack.count(), 0) << "nothing selected";
    device->setSelected(true);
    zone->setSelected(true);
    struct Case {
        Signal signal;
        QPointF device, zone;
    };
    // Each step moves the device and the zone together by one unit; left, down, right and up bring
    // both back to where they began, with one command per step.
    for (const Case& c : {Case{MoveSelectionLeft, {19, 10}, {1, 2}}, Case{MoveSelectionDown, {19, 11}, {1, 3}},
                          Case{MoveSelectionRight, {20, 11}, {2, 3}}, Case{MoveSelectionUp, {20, 10}, {2, 2}}}) {
        post(c.signal);
        EXPECT_EQ(device->getCanvasPosition(), c.device) << c.signal;
        EXPECT_EQ(zone->getZonePosition(), c.zone) << c.signal;
    }
    EXPECT_EQ(undo->stack.count(), 4);
    // Undoing the last step, the move up, puts the device back at 20,11.
    undo->stack.undo();
    EXPECT_EQ(device->getCanvasPosition(), QPointF(20, 11));
}

TEST_F(CanvasEditsTest, DeletingTheSelectionUnmapsDevicesAndRemovesZonesWithUndo) {
    // The device is turned 90 degrees and, under the device lock, flipped horizontally, so undo
    // can be checked to bring back more than its place.
    TrellNetDeviceGraphicsItem* device = place(5, 8, 2, 20, 10, 90);
    {
        DeviceLockScope lock(application);
        application->getMappedDevice(5)->setFlipHorizontal(1);
    }
    Zone* kept = addZone("Stage", 2, 2, 12, 22);
    const long long zoneId = kept->getId();
    showZone(*kept);
    device->setSelected(true);
    zoneItem(zoneId)->setSelected(true);
    // Delete on the viewport removes the whole selection, device items and zone items together.
    QTest::keyClick(view->viewport(), Qt::Key_Delete);
    EXPECT_FALSE(deviceItem(5));
    EXPECT_FALSE(zoneItem(zoneId));
    // The request comes first, then one unmap for the device and one removal for the zone.
    EXPECT_EQ(postedAmong({RemoveSelectedArtNetDevices, UnmapDevice, RemoveZone}),
              (std::vector<int>{RemoveSelectedArtNetDevices, UnmapDevice, RemoveZone}));

    // One undo brings both back, with the rotation, centre, flip and zone name as they were.
    undo->stack.undo();
    ASSERT_TRUE(deviceItem(5));
    EXPECT_EQ(deviceItem(5)->getItemRotation(), 90);
    EXPECT_EQ(deviceItem(5)->getCanvasPosition(), QPointF(20, 10));
    {
        DeviceLockScope lock(application);
        EXPECT_EQ(application->getMappedDevice(5)->getFlipHorizontal(), 1) << "the flip comes back too";
    }
    ASSERT_TRUE(zoneItem(zoneId));
    EXPECT_EQ(zoneItem(zoneId)->getKeptZone().getName(), "Stage");
    undo->stack.redo();
    EXPECT_FALSE(deviceItem(5));
    EXPECT_FALSE(zoneItem(zoneId));

    recorder->clear();
    // Backspace with nothing left selected pushes nothing and posts neither an unmap nor a zone
    // removal; the one command on the stack is the earlier delete.
    QTest::keyClick(view->viewport(), Qt::Key_Backspace);
    EXPECT_EQ(undo->stack.count(), 1) << "nothing left selected, nothing to undo";
    EXPECT_EQ(postedAmong({UnmapDevice, RemoveZone}), std::vector<int>{});
}

TEST_F(CanvasEditsTest, DeletingWithNothingSelectedPushesNoUndoStep) {
    place(5, 8, 2, 20, 10, 0);
    Zone* kept = addZone("Stage", 2, 2, 12, 22);
    showZone(*kept);
    // Whatever the setup left on the stack is the baseline the keys must not add to.
    const int steps = undo->stack.count();
    const int keys[] = {Qt::Key_Delete, Qt::Key_Backspace};
    // Delete and Backspace both post the removal request, but with no selection no command is
    // pushed and nothing is unmapped or removed.
    for (int key : keys) {
        recorder->clear();
        QTest::keyClick(view->viewport(), static_cast<Qt::Key>(key));
        EXPECT_EQ(undo->stack.count(), steps) << "key " << key;
        EXPECT_EQ(postedAmong({RemoveSelectedArtNetDevices, PushUndoCommand, UnmapDevice, RemoveZone}),
                  std::vector<int>{RemoveSelectedArtNetDevices})
            << "key " << key;
        EXPECT_TRUE(deviceItem(5)) << "key " << key;
        EXPECT_TRUE(zoneItem(kept->getId())) << "key " << key;
    }
}

TEST_F(CanvasEditsTest, TheDeviceMenuFlipsAndTurnsEverySelectedDevice) {
    // The two devices start turned 300 and 20 degrees.
    TrellNetDeviceGraphicsItem* first = place(5, 8, 2, 20, 10, 300);
    TrellNetDeviceGraphicsItem* second = place(6, 8, 2, 40, 20, 20);
    first->setSelected(true);
    second->setSelected(true);
    user.chooseMenuEntry("Flip Horizontal");
    rightClick(centreOf(first));
    ASSERT_EQ(user.menus.size(), 1u);
    const QString degree(QChar(0x00B0));
    // The split and unsplit entries are disabled for these two devices.
    EXPECT_EQ(user.menus[0], (QStringList{"Flip Horizontal", "Flip Vertical", "Split Device (disabled)",
                                          "Unsplit After (disabled)", "Unsplit All (disabled)", "Rotate"}));
    // One FlipDevices event carries an entry for each of the two selected devices; the first flips
    // horizontally only.
    auto flips = posted<GenericEvent<std::vector<FlipDeviceEventStruct>>>(FlipDevices);
    ASSERT_EQ(flips.size(), 1u);
    ASSERT_EQ(flips[0]->getData().size(), 2u);
    EXPECT_EQ(flips[0]->getData()[0].flipHorizontal, 1);
    EXPECT_EQ(flips[0]->getData()[0].flipVertical, 0);

    struct Case {
        QString entry;
        int first, second;
    };
    // Turns wrap into 0..359: 300 + 90 = 390 gives 30 and 20 + 90 gives 110; then 30 - 45 = -15
    // gives 345 and 110 - 45 gives 65.
    for (const Case& c : {Case{"Rotate 90" + degree, 30, 110}, Case{"Rotate -45" + degree, 345, 65}}) {
        user.chooseMenuEntry(c.entry);
        rightClick(centreOf(first));
        EXPECT_EQ(first->getItemRotation(), c.first) << c.entry.toStdString();
        EXPECT_EQ(second->getItemRotation(), c.second) << c.entry.toStdString();
    }
    // One undo reverts the -45 turn for both devices at once.
    undo->stack.undo();
    EXPECT_EQ(first->getItemRotation(), 30);
    EXPECT_EQ(second->getItemRotation(), 110);
}

TEST_F(CanvasEditsTest, RotateByAsksForTheAngleAndZeroOrCancelDoNothing) {
    TrellNetDeviceGraphicsItem* item = place(5, 8, 2, 20, 10, 20);
    item->setSelected(true);
    struct Case {
        int angle;
        bool accept;
        int rotation;
    };
    // The field goes from -1 to 360.
    for (const Case& c : {Case{-45, true, 19}, Case{0, true, 19}, Case{90, false, 19}, Case{45, true, 64}}) {
        // The spin box clamps -45 to -1, so the device goes from 20 to 19; 0 accepted and 90
        // rejected leave it at 19; 45 then gives 64.
        user.chooseMenuEntry("Rotate by...");
        user.onDialog([&c](QDialog* dialog) {
            dialog->findChild<QSpinBox*>("mpMappingRotationSpinBox")->setValue(c.angle);
            return c.accept ? QDialog::Accepted : QDialog::Rejected;
        });
        const int commands = undo->stack.count();
        rightClick(centreOf(item));
        EXPECT_EQ(item->getItemRotation(), c.rotation) << c.angle;
        // A command is pushed only for an accepted, non-zero angle; -45 counts, as it arrives as
        // -1.
        EXPECT_EQ(undo->stack.count(), commands + (c.angle != 0 && c.accept ? 1 : 0)) << c.angle;
    }
}

TEST_F(CanvasEditsTest, RotateByTakesTheTypedAngleAndEnterAtOnce) {
    TrellNetDeviceGraphicsItem* item = place(5, 8, 2, 20, 10, 20);
    item->setSelected(true);
    user.chooseMenuEntry("Rotate by...");
    user.onDialog([](QDialog* dialog) {
        // Waits up to a minute for the dialog to become the active window before typing into it,
        // and rejects it if that never happens so the test can go on.
        if (!QTest::qWaitForWindowActive(dialog, 60000)) {
            ADD_FAILURE() << "the dialog never became active";
            return int(QDialog::Rejected);
        }
        QWidget* typedInto = QApplication::focusWidget();
        auto* field = dialog->findChild<QSpinBox*>("mpMappingRotationSpinBox");
        // The focus must be in the spin box itself or in the line edit inside it.
        EXPECT_TRUE(typedInto && (typedInto == field || field->isAncestorOf(typedInto))) << "the field has the focus";
        EXPECT_EQ(field->findChild<QLineEdit*>()->selectedText(), "0") << "its text is selected";
        if (!typedInto) return int(QDialog::Rejected);
        // With the 0 selected, typing 30 replaces it instead of adding to it, and Return then
        // accepts the dialog.
        QTest::keyClicks(typedInto, "30");
        QTest::keyClick(typedInto, Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible()) << "Enter closes it";
        return dialog->result();
    });
    const int commands = undo->stack.count();
    rightClick(centreOf(item));
    // The typed 30 is added to the 20 degrees the device had, giving 50.
    EXPECT_EQ(item->getItemRotation(), 50);
    EXPECT_EQ(undo->stack.count(), commands + 1);
}

TEST_F(CanvasEditsTest, SplittingAndUnsplittingClearTheUndoHistory) {
    // A mapped device 10 units long and 1 high, centred at 20,10.
    Device& device = addDevice(5, 10, 1, true, 20, 10);
    // The device gets its own id as node id and is announced as mapped again; the assertion checks
    // that its item can now be split.
    device.setTrellForceNodeID(device.getDeviceId());
    post(new GenericPEvent<Device>(DeviceMapped, &device));
    TrellNetDeviceGraphicsItem* item = deviceItem(5);
    ASSERT_TRUE(item && item->isSplittable());
    // An empty command is pushed so that clearing the history shows in the count.
    undo->stack.push(new QUndoCommand());
    user.chooseMenuEntry("Split Device");
    user.onDialog([](QDialog* dialog) {
        // The split position starts at half of the 10 pixels.
        EXPECT_EQ(dialog->findChild<QSpinBox*>("spinBoxSplitPosition")->value(), 5);
        dialog->findChild<QSpinBox*>("spinBoxSplitPosition")->setValue(3);
        return QDialog::Accepted;
    });
    recorder->clear();
    rightClick(centreOf(item));
    // The split goes to the engine as device 5 with position 3.
    auto split = posted<GenericIdEvent<int>>(SplitMappedDevice);
    ASSERT_EQ(split.size(), 1u);
    EXPECT_EQ(split[0]->getId(), 5);
    EXPECT_EQ(split[0]->getData(), 3);
    // No command is pushed for a split; instead the history is cleared, and clears rises to 1.
    EXPECT_EQ(undo->stack.count(), 0);
    EXPECT_EQ(undo->clears, 1);

    // The controller's split: a device of two segments now.
    TrellNetDeviceGraphicsItem* segmented = deviceItem(5) ? deviceItem(5) : place(5, 3, 1, 20, 10);
    segmented->setSelected(true);
    user.chooseMenuEntry("Unsplit All");
    rightClick(centreOf(segmented));
    ASSERT_EQ(user.menus.size(), 2u);
    // With a single segment the fourth entry, Unsplit After, is disabled, and choosing Unsplit All
    // posts nothing.
    EXPECT_EQ(user.menus.back().at(3), "Unsplit After (disabled)") << "one segment only";
    EXPECT_EQ(recorder->count(UnsplitMappedDevice), 0);
}

TEST_F(CanvasEditsTest, AZoneIsDrawnAroundTheSelectedDevicesAndUndone) {
    TrellNetDeviceGraphicsItem* first = place(5, 8, 2, 20, 10);
    TrellNetDeviceGraphicsItem* second = place(6, 4, 4, 40.5, 20);
    // With no device selected the button only posts a message.
    view->addZone();
    EXPECT_EQ(messages(), std::vector<Message>{MESSAGE_NO_SELECTED_DEVICES});
    first->setSelected(true);
    second->setSelected(true);
    recorder->clear();
    view->addZone();
    auto rect = recorder->last<GenericEvent<RectD>>(NewZoneRect);
    ASSERT_TRUE(rect);
    // Device 5, 8 by 2 at 20,10, spans 16..24 by 9..11; device 6, 4 by 4 at 40.5,20, spans
    // 38.5..42.5 by 18..22; the rectangle bounds both.
    EXPECT_EQ(rect->getData().left, 16);
    EXPECT_EQ(rect->getData().right, 42.5);
    EXPECT_EQ(rect->getData().top, 9);
    EXPECT_EQ(rect->getData().bottom, 22);
    ASSERT_EQ(undo->stack.count(), 1);
    auto added = recorder->last<GenericPEvent<Zone>>(ZoneAdded);
    ASSERT_TRUE(added && added->getData());
    const long long id = added->getData()->getId();
    ZoneGraphicsItem* zone = zoneItem(id);
    ASSERT_TRUE(zone);
    // A new zone gets a numbered default name.
    EXPECT_EQ(zone->getKeptZone().getName(), "Zone 001");
    // The zone is rounded out to whole units: 42.5 - 16 = 26.5 becomes 27, while 22 - 9 = 13
    // stays.
    EXPECT_EQ(zone->getZonePosition(), QPointF(16, 9));
    EXPECT_EQ(zone->getSize(), QSizeF(27, 13)) << "whole units around the devices";

    undo->stack.undo();
    EXPECT_FALSE(zoneItem(id));
    undo->stack.redo();
    ASSERT_TRUE(zoneItem(id));

    // Once a zone is part of the selection, no zone is drawn and a message says why.
    zoneItem(id)->setSelected(true);
    recorder->clear();
    view->addZone();
    EXPECT_EQ(messages(), std::vector<Message>{MESSAGE_ONLY_DEVICES_FOR_ZONE});
}

TEST_F(CanvasEditsTest, CropGoesByTheSelectedDevicesOrElseAllAndChecksBothSizeLimits) {
    TrellNetDeviceGraphicsItem* item = place(5, 8, 2, 20, 10);
    place(6, 10, 10, 40, 20);
    ZoneGraphicsItem* zone = showZone(*addZone("Stage", 2, 2, 12, 22));
    // Both devices span 16..45 x 9..25; the small one alone, 8 x 2, is too small a canvas.
    const struct {
        const char* selection;
        std::vector<QGraphicsItem*> selected;
        RectD rect;
        std::vector<Message> messages;
        int commands;
    } selections[] = {
        {"nothing", {}, RectD(9, 25, 16, 45), {}, 1},
        {"a zone alone", {zone}, RectD(9, 25, 16, 45), {}, 1},
        {"a device and a zone", {item, zone}, RectD(9, 11, 16, 24), {MESSAGE_MINIMUM_CANVAS_SIZE}, 0},
    };
    // Zones do not count toward the crop: with nothing or only the zone selected, both devices
    // bound it, 16..45 by 9..25; with a device selected only that device does, and 8 by 2 fails
    // the minimum size, so nothing is pushed.
    for (const auto& c : selections) {
        scene()->clearSelection();
        for (QGraphicsItem* selected : c.selected) selected->setSelected(true);
        // Each case starts from an empty stack and a cleared recorder, so its counts are its own.
        undo->stack.clear();
        recorder->clear();
        post(CropCanvasRequested);
        auto rect = recorder->last<GenericEvent<RectD>>(CropCanvasToRect);
        ASSERT_TRUE(rect) << c.selection;
        EXPECT_EQ(rect->getData().top, c.rect.top) << c.selection;
        EXPECT_EQ(rect->getData().bottom, c.rect.bottom) << c.selection;
        EXPECT_EQ(rect->getData().left, c.rect.left) << c.selection;
        EXPECT_EQ(rect->getData().right, c.rect.right) << c.selection;
        EXPECT_EQ(messages(), c.messages) << c.selection;
        EXPECT_EQ(undo->stack.count(), c.commands) << c.selection;
        if (c.commands == 0) continue;
        // The crop takes the left and top edges to 0, so the centre becomes 20 - 16 = 4 and 10 - 9
        // = 1.
        EXPECT_EQ(item->getCanvasPosition(), QPointF(4, 1)) << c.selection << ": moved with the cropped canvas";
        undo->stack.undo();
        EXPECT_EQ(item->getCanvasPosition(), QPointF(20, 10)) << c.selection << ": back where it was";
    }
    undo->stack.clear();

    struct Case {
        double width, height;
        std::vector<Message> messages;
        int commands;
    };
    // A width of 15 is below the minimum, and a width of 2000 or a height of 1025 is above the
    // maximum; 48 by 20 passes and pushes the one command.
    for (const Case& c : {Case{15, 40, {MESSAGE_MINIMUM_CANVAS_SIZE}, 0}, Case{2000, 40, {MESSAGE_MAXIMUM_CANVAS_SIZE}, 0},
                          Case{40, 1025, {MESSAGE_MAXIMUM_CANVAS_SIZE}, 0}, Case{48, 20, {}, 1}}) {
        recorder->clear();
        post(new CropCanvasToDevicesEvent(CropCanvasToDevices, CoordinateF(4, 2), {}, SizeF(c.width, c.height)));
        EXPECT_EQ(messages(), c.messages) << c.width << " x " << c.height;
        EXPECT_EQ(undo->stack.count(), c.commands) << c.width << " x " << c.height;
    }
    // Only the accepted size reaches the canvas as a resize.
    auto resized = posted<GenericIdEvent<SizeF>>(ResizeCanvas);
    ASSERT_EQ(resized.size(), 1u);
    EXPECT_EQ(resized[0]->getData(), SizeF(48, 20));
}

TEST_F(CanvasEditsTest, EmptyCanvasCropsToTheWholeCanvasAndZonesAloneToTheStartValues) {
    post(CropCanvasRequested);
    auto rect = recorder->last<GenericEvent<RectD>>(CropCanvasToRect);
    ASSERT_TRUE(rect);
    // With no items the crop covers the whole canvas, whose right and bottom edges are 64 and 32.
    EXPECT_EQ(rect->getData().right, 64);
    EXPECT_EQ(rect->getData().bottom, 32);
    showZone(*addZone("Stage", 2, 2, 12, 22));
    recorder->clear();
    post(CropCanvasRequested);
    // Zones alone do not count, so the bounds keep their start values: the largest int on the left
    // and the smallest on the right, a rectangle with nothing in it.
    rect = recorder->last<GenericEvent<RectD>>(CropCanvasToRect);
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->getData().left, 2147483647.0);
    EXPECT_EQ(rect->getData().right, -2147483648.0);
}

TEST_F(CanvasEditsTest, TheAddDeviceButtonTellsWhatIsWrongWithTheSelection) {
    addDevice(7, 8, 2, false);
    TrellNetDeviceGraphicsItem* placed = place(5, 8, 2, 20, 10);
    // The selection as the device list makes it: the placed device is selected on the canvas too.
    struct Case {
        std::vector<long long> listed;
        std::vector<Message> messages;
        bool added;
    };
    // No selection, two devices, an already mapped device, and one unmapped device, each paired
    // with the message it should bring.
    const Case cases[] = {{{}, {MESSAGE_NO_SELECTED_DEVICES}, false},
                          {{7, 5}, {MESSAGE_ONE_DEVICE_FOR_MAPPING}, false},
                          {{5}, {MESSAGE_DEVICE_ALREADY_MAPPED}, false},
                          {{7}, {}, true}};
    for (const Case& c : cases) {
        // The selection arrives as the engine would send it, before the recorder is cleared, so
        // only the button's own events are counted.
        post(new SelectionEvent(MappingSelectionChanged, c.listed, {}));
        recorder->clear();
        view->addDeviceWithButton();
        EXPECT_EQ(messages(), c.messages) << c.listed.size();
        auto add = recorder->last<GenericIdEvent<CoordinateF>>(AddDeviceAt);
        EXPECT_EQ(bool(add), c.added);
        if (add) {
            EXPECT_EQ(add->getData(), CoordinateF(32, 16)) << "the canvas centre";
        }
    }
    (void)placed;
}

TEST_F(CanvasEditsTest, WheelZoomsOnlyWithControlAlone) {
    int in = 0, out = 0;
    QObject::connect(view.get(), &MappingView::zoomIn, [&in] { ++in; });
    QObject::connect(view.get(), &MappingView::zoomOut, [&out] { ++out; });
    // Sends a wheel event with a vertical delta and the given modifiers to the viewport at
    // 500,300.
    auto wheel = [this](int delta, Qt::KeyboardModifiers keys) {
        const QPointF point(500, 300);
        QWheelEvent event(point, view->viewport()->mapToGlobal(point), QPoint(), QPoint(0, delta), Qt::NoButton, keys,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view->viewport(), &event);
    };
    // Control with up zooms in, and control with down or with no delta zooms out; control with
    // shift, or no modifier at all, does neither.
    wheel(120, Qt::ControlModifier);
    wheel(-120, Qt::ControlModifier);
    wheel(0, Qt::ControlModifier);
    wheel(120, Qt::ControlModifier | Qt::ShiftModifier);
    wheel(120, Qt::NoModifier);
    EXPECT_EQ(in, 1);
    EXPECT_EQ(out, 2) << "no delta counts as out";
    // The view zooms about its centre.
    EXPECT_EQ(view->transformationAnchor(), QGraphicsView::AnchorViewCenter);
}

TEST_F(CanvasEditsTest, PatternButtonsNameTheSingleSelectedDevice) {
    TrellNetDeviceGraphicsItem* item = place(5, 8, 2, 20, 10);
    // With nothing selected the next button names no device, -1; with one device selected the
    // previous button names it, 5.
    view->getNextPatternButton()->click();
    item->setSelected(true);
    view->getPreviousPatternButton()->click();
    EXPECT_EQ(posted<IdEvent>(NextPattern).at(0)->getId(), -1);
    EXPECT_EQ(posted<IdEvent>(PreviousPattern).at(0)->getId(), 5);
}

}  // namespace
