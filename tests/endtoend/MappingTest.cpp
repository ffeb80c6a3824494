// Mapping the installation: the node, placed on the canvas, is edited in
// the device properties panel while a picture of four coloured quarters
// plays; the canvas item, the selected-device preview and the LEDs the node
// receives follow every edit and its undo and redo from the Edit menu. Then
// zones are made, renamed, resized, deleted and brought back, the node is
// forgotten and placed again, and an Art-Net fixture is created.
// The tests run in this order on the one running program.

#include <gtest/gtest.h>

#include <functional>

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGraphicsScene>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

#include "AnsweringUser.h"
#include "model/Application.h"
#include "Driving.h"
#include "NodeThread.h"
#include "deck/deckwidget.h"
#include "deck/pfsequencewidget.h"
#include "mapping/TrellNetDeviceGraphicsItem.h"
#include "mapping/TrellNetDeviceItem.h"
#include "mapping/TrellNetDevicesView.h"
#include "mapping/ZoneGraphicsItem.h"
#include "mapping/mappingscene.h"
#include "mapping/mappingview.h"
#include "preview/VideoSurface.h"
#include "zone/ZoneListItemWidget.h"

namespace {

const char* const kSequenceName = "Quarters";

// The picture's quarters, [top, bottom][left, right]: every LED shows the
// quarter of the picture it lies over.
const QColor kQuarters[2][2] = {{QColor(255, 0, 0), QColor(0, 0, 255)}, {QColor(0, 255, 0), QColor(255, 255, 0)}};

// The placement over the middle of the 256 x 192 canvas: each quarter of the
// node (4 x 2 LEDs) over one quarter of the picture.
constexpr double kMiddleX = 64, kMiddleY = 48, kMiddleWidth = 128, kMiddleHeight = 96;

struct Orientation {
    bool horizontalFlip = false;
    bool verticalFlip = false;
    int rotation = 0;
};

// The colour the LED at (row, column) shows with the node over the middle of
// the canvas: a flip or a half turn mirrors which quarter each LED lies over.
QColor middleLed(int row, int column, const Orientation& orientation) {
    bool mirrorColumns = orientation.horizontalFlip, mirrorRows = orientation.verticalFlip;
    if (orientation.rotation == 180) {
        mirrorColumns = !mirrorColumns;
        mirrorRows = !mirrorRows;
    }
    const int sourceRow = mirrorRows ? kNodeHeight - 1 - row : row;
    const int sourceColumn = mirrorColumns ? kNodeWidth - 1 - column : column;
    return kQuarters[sourceRow < kNodeHeight / 2 ? 0 : 1][sourceColumn < kNodeWidth / 2 ? 0 : 1];
}

// Each LED shows the frame's pixel at one corner of its cell: over the middle,
// the LEDs beside the picture's middle lines fall on them, where the scaled
// picture blends its quarters, and are left out.
bool besideMiddleLine(int row, int column) {
    return row == kNodeHeight / 2 - 1 || row == kNodeHeight / 2 || column == kNodeWidth / 2 - 1 ||
           column == kNodeWidth / 2;
}

// Whether the node was last sent, LED by LED in rows, the colours given
// (an invalid colour leaves that LED out).
bool ledsShow(const std::function<QColor(int row, int column)>& expected) {
    const std::vector<QColor> leds = nodeLeds();
    if (static_cast<int>(leds.size()) != kNodeLeds) return false;
    for (int row = 0; row < kNodeHeight; ++row)
        for (int column = 0; column < kNodeWidth; ++column) {
            const QColor colour = expected(row, column);
            if (colour.isValid() && !nearColour(leds[row * kNodeWidth + column], wire(colour))) return false;
        }
    return true;
}

// The LEDs over the middle of the canvas, as they are turned and mirrored.
bool middleLedsShow(const Orientation& orientation) {
    return ledsShow([&](int row, int column) {
        return besideMiddleLine(row, column) ? QColor() : middleLed(row, column, orientation);
    });
}

std::string describeRows() {
    const std::vector<QColor> leds = nodeLeds();
    std::string text;
    for (size_t i = 0; i < leds.size(); ++i) text += (i % kNodeWidth == 0 ? "\n  " : " ") + leds[i].name().toStdString();
    return text.empty() ? " (none)" : text;
}

// The selected-device preview, in quarters [top, bottom][left, right], each
// taken at its middle; empty when the preview shows nothing yet.
std::vector<QColor> previewQuarters() {
    auto* preview = widget<VideoSurface>("mpPreview");
    if (!preview) return {};
    const QImage shown = preview->getPicture().toImage();
    if (shown.isNull() || shown.width() < 4 || shown.height() < 4) return {};
    std::vector<QColor> quarters;
    for (int y : {shown.height() / 4, shown.height() * 3 / 4})
        for (int x : {shown.width() / 4, shown.width() * 3 / 4}) quarters.push_back(shown.pixelColor(x, y));
    return quarters;
}

bool previewShows(const Orientation& orientation) {
    const std::vector<QColor> quarters = previewQuarters();
    if (quarters.size() != 4) return false;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            if (!nearColour(quarters[row * 2 + column],
                            middleLed(row * (kNodeHeight - 1), column * (kNodeWidth - 1), orientation), 40))
                return false;
    return true;
}

std::string describePreview() {
    std::string text;
    for (const QColor& quarter : previewQuarters()) text += " " + quarter.name().toStdString();
    return text.empty() ? " (nothing)" : text;
}

// What the window shows where the widget is.
QImage onScreen(QWidget* widget) {
    return program().window->grab(QRect(widget->mapTo(program().window, QPoint(0, 0)), widget->size())).toImage();
}

// Whether the widget shows anything apart from the background around it.
bool drawn(QWidget* widget) {
    const QImage shown = onScreen(widget);
    const QColor background = shown.pixelColor(0, 0);
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (!nearColour(shown.pixelColor(x, y), background, 40)) return true;
    return false;
}

MappingView* canvas() { return widget<MappingView>("mpMappingView"); }

TrellNetDeviceGraphicsItem* nodeItem() {
    if (!canvas()) return nullptr;
    for (QGraphicsItem* item : canvas()->getScene()->items())
        if (auto* device = dynamic_cast<TrellNetDeviceGraphicsItem*>(item)) return device;
    return nullptr;
}

QList<ZoneGraphicsItem*> zoneItems() {
    QList<ZoneGraphicsItem*> zones;
    if (!canvas()) return zones;
    for (QGraphicsItem* item : canvas()->getScene()->items())
        if (auto* zone = dynamic_cast<ZoneGraphicsItem*>(item)) zones << zone;
    return zones;
}

// The canvas item's rectangle, canvas units: its centre and size.
QRectF nodeItemRect() {
    TrellNetDeviceGraphicsItem* item = nodeItem();
    if (!item) return {};
    const QSizeF size = item->getSize();
    const QPointF centre = item->getCanvasPosition();
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

std::string describeRect(const QRectF& rect) {
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width()) + "x" +
           std::to_string(rect.height());
}

bool near(const QRectF& seen, const QRectF& expected) {
    return std::abs(seen.x() - expected.x()) < 0.02 && std::abs(seen.y() - expected.y()) < 0.02 &&
           std::abs(seen.width() - expected.width()) < 0.02 && std::abs(seen.height() - expected.height()) < 0.02;
}

// Types the four geometry values of the panel, as a user fills the boxes in turn.
void typeGeometry(const QRectF& rect) {
    typeInto(widget<QDoubleSpinBox>("mpSizeX"), QString::number(rect.width()));
    typeInto(widget<QDoubleSpinBox>("mpSizeY"), QString::number(rect.height()));
    typeInto(widget<QDoubleSpinBox>("mpPositionX"), QString::number(rect.x()));
    typeInto(widget<QDoubleSpinBox>("mpPositionY"), QString::number(rect.y()));
}

ZoneListItemWidget* zoneRow(int index) {
    auto* list = widget<QListWidget>("mpZonesListWidget");
    if (!list || index >= list->count()) return nullptr;
    return qobject_cast<ZoneListItemWidget*>(list->itemWidget(list->item(index)));
}

int zoneRows() {
    auto* list = widget<QListWidget>("mpZonesListWidget");
    return list ? list->count() : -1;
}

QString zoneRowName(int index) {
    ZoneListItemWidget* row = zoneRow(index);
    QLabel* label = row ? row->findChild<QLabel*>("zoneLabel") : nullptr;
    return label ? label->text() : QString();
}

// Plays the sequence of the quarters on deck A and comes back to mapping
// mode, which shows the performance output on the canvas and sends it on to
// the node.
void playTheQuarters() {
    ASSERT_TRUE(enterMode("actionPerformanceMode", 2));
    ASSERT_NO_FATAL_FAILURE(playOnDeckA(kSequenceName));
    ASSERT_TRUE(enterMode("actionMappingMode", 0));
}

TEST_F(EndToEnd, TheNodeIsPlacedWhileAPictureOfFourQuartersPlays) {
    ASSERT_NO_FATAL_FAILURE(placeTheNode());

    QImage image(320, 240, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            painter.fillRect(column * 160, row * 120, 160, 120, kQuarters[row][column]);
    painter.end();
    const std::string picture = savePicture("quarters.png", image);
    ASSERT_FALSE(picture.empty()) << "the picture was not saved";
    ASSERT_TRUE(enterMode("actionProgrammingMode", 1));
    ASSERT_NO_FATAL_FAILURE(makeSequenceOfPicture(kSequenceName, picture));

    ASSERT_NO_FATAL_FAILURE(playTheQuarters());
    ASSERT_TRUE(nodeItem()) << "the placed node has no item on the canvas";
    auto* name = widget<QLineEdit>("mpDeviceName");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text().toStdString(), kNodeName);
}

TEST_F(EndToEnd, TheGeometryTypedInThePanelMovesTheCanvasItemAndTheLeds) {
    ASSERT_TRUE(nodeItem());
    const QRectF placed = nodeItemRect();
    EXPECT_EQ(placed.size(), QSizeF(kNodeWidth, kNodeHeight)) << describeRect(placed);

    const QRectF middle(kMiddleX, kMiddleY, kMiddleWidth, kMiddleHeight);
    typeGeometry(middle);
    EXPECT_TRUE(waitFor([&] { return near(nodeItemRect(), middle); })) << describeRect(nodeItemRect());
    EXPECT_TRUE(waitFor([] { return middleLedsShow({}); }))
        << "each quarter of the node shows its quarter of the picture; the node got:" << describeRows();
    EXPECT_TRUE(waitFor([] { return previewShows({}); })) << "the preview shows" << describePreview();
    screenshot("mapping-middle");

    // Into the top right quarter: every LED blue.
    const QRectF topRight(136, 8, 112, 80);
    typeGeometry(topRight);
    EXPECT_TRUE(waitFor([&] { return near(nodeItemRect(), topRight); })) << describeRect(nodeItemRect());
    EXPECT_TRUE(waitFor([] { return ledsShow([](int, int) { return kQuarters[0][1]; }); }))
        << "the node got:" << describeRows();

    // A typed size is undone and redone from the Edit menu; the item follows.
    typeInto(widget<QDoubleSpinBox>("mpSizeX"), "100");
    const QRectF wider(topRight.x(), topRight.y(), 100, topRight.height());
    EXPECT_TRUE(waitFor([&] { return std::abs(nodeItemRect().width() - 100) < 0.02; })) << describeRect(nodeItemRect());
    undo();
    EXPECT_TRUE(waitFor([&] { return std::abs(nodeItemRect().width() - topRight.width()) < 0.02; }))
        << "undone: " << describeRect(nodeItemRect());
    EXPECT_TRUE(waitFor([&] { return std::abs(widget<QDoubleSpinBox>("mpSizeX")->value() - topRight.width()) < 0.02; }))
        << "the panel shows " << widget<QDoubleSpinBox>("mpSizeX")->value();
    redo();
    EXPECT_TRUE(waitFor([&] { return std::abs(nodeItemRect().width() - 100) < 0.02; }))
        << "redone: " << describeRect(nodeItemRect());

    // Back over the middle for the orientations.
    typeGeometry(middle);
    EXPECT_TRUE(waitFor([&] { return near(nodeItemRect(), middle); })) << describeRect(nodeItemRect());
}

// The arrow keys move the selected node one canvas unit, one undo step each;
// on another page they leave the canvas alone.
TEST_F(EndToEnd, ArrowKeysNudgeTheSelectedNodeAndUndo) {
    const QRectF middle(kMiddleX, kMiddleY, kMiddleWidth, kMiddleHeight);
    ASSERT_TRUE(near(nodeItemRect(), middle)) << describeRect(nodeItemRect());
    canvas()->setFocus();
    QTest::keyClick(canvas(), Qt::Key_Left);
    QTest::keyClick(canvas(), Qt::Key_Up);
    EXPECT_TRUE(waitFor([&] { return near(nodeItemRect(), middle.translated(-1, -1)); })) << describeRect(nodeItemRect());
    undo();
    undo();
    EXPECT_TRUE(waitFor([&] { return near(nodeItemRect(), middle); })) << "undone: " << describeRect(nodeItemRect());

    ASSERT_TRUE(enterMode("actionProgrammingMode", 1));
    QTest::keyClick(program().window, Qt::Key_Right);
    ASSERT_TRUE(enterMode("actionMappingMode", 0));
    QTest::qWait(100);
    EXPECT_TRUE(near(nodeItemRect(), middle)) << "a key on the programming page moved the node: "
                                              << describeRect(nodeItemRect());
}

// Each orientation set in the panel, undone and redone from the Edit menu,
// then set back in the panel.
TEST_F(EndToEnd, FlipsAndTurnsInThePanelMirrorTheLedsAndThePreview) {
    auto* horizontal = widget<QCheckBox>("mpHFlipCheckBox");
    auto* vertical = widget<QCheckBox>("mpVFlipCheckBox");
    auto* rotation = widget<QSpinBox>("mpMappingRotationSpinBox");
    ASSERT_TRUE(horizontal && vertical && rotation);
    // Both boxes can be seen on the panel, and a ticked box looks otherwise.
    for (QCheckBox* box : {horizontal, vertical})
        EXPECT_TRUE(box->isVisible() && drawn(box)) << box->objectName().toStdString() << " cannot be seen";
    const QImage unticked = onScreen(horizontal);
    QTest::mouseClick(horizontal, Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return horizontal->isChecked() && onScreen(horizontal) != unticked; }))
        << "ticking the box changes nothing on the screen";
    undo();
    ASSERT_TRUE(waitFor([&] { return !horizontal->isChecked(); }));
    struct Case {
        const char* name;
        Orientation orientation;
        std::function<void(bool on)> set;
    };
    const Case cases[] = {
        {"horizontal flip", {true, false, 0}, [&](bool on) { QTest::mouseClick(horizontal, Qt::LeftButton); (void)on; }},
        {"vertical flip", {false, true, 0}, [&](bool on) { QTest::mouseClick(vertical, Qt::LeftButton); (void)on; }},
        {"half turn", {false, false, 180}, [&](bool on) { typeInto(rotation, on ? "180" : "0"); }},
    };
    auto shows = [&](const Orientation& orientation) {
        return waitFor([&] {
            return middleLedsShow(orientation) && previewShows(orientation);
        });
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(shows({})) << "before: the node got:" << describeRows() << "\nthe preview shows" << describePreview();
        c.set(true);
        EXPECT_TRUE(shows(c.orientation)) << "the node got:" << describeRows() << "\nthe preview shows"
                                          << describePreview();
        EXPECT_EQ(nodeItem()->getItemRotation(), c.orientation.rotation);
        EXPECT_EQ(horizontal->isChecked(), c.orientation.horizontalFlip);
        EXPECT_EQ(vertical->isChecked(), c.orientation.verticalFlip);
        EXPECT_EQ(rotation->value(), c.orientation.rotation);
        if (c.orientation.rotation == 180) screenshot("mapping-half-turn");
        undo();
        EXPECT_TRUE(shows({})) << "undone: the node got:" << describeRows();
        EXPECT_TRUE(waitFor([&] {
            return !horizontal->isChecked() && !vertical->isChecked() && rotation->value() == 0 &&
                   nodeItem()->getItemRotation() == 0;
        })) << "undone: the panel shows " << horizontal->isChecked() << vertical->isChecked() << " " << rotation->value();
        redo();
        EXPECT_TRUE(shows(c.orientation)) << "redone: the node got:" << describeRows();
        EXPECT_TRUE(waitFor([&] {
            return horizontal->isChecked() == c.orientation.horizontalFlip &&
                   vertical->isChecked() == c.orientation.verticalFlip && rotation->value() == c.orientation.rotation;
        })) << "redone: the panel shows " << horizontal->isChecked() << vertical->isChecked() << " " << rotation->value();
        c.set(false);
        EXPECT_TRUE(shows({})) << "set back: the node got:" << describeRows();
    }
}

TEST_F(EndToEnd, TheDivisorAndTheNameAreEditedUndoneAndRedone) {
    auto* divisor = widget<QComboBox>("mpDivisor");
    auto* name = widget<QLineEdit>("mpDeviceName");
    auto* list = widget<TrellNetDevicesView>("mpListDevices");
    ASSERT_TRUE(divisor && name && list);
    QStringList offered;
    for (int i = 0; i < divisor->count(); ++i) offered << divisor->itemText(i);
    // A node 4 LEDs high is divided by 1, 2 or 4.
    EXPECT_EQ(offered.join(",").toStdString(), "1,2,4");
    EXPECT_EQ(divisor->currentText().toStdString(), "1");

    // The list names a renamed device by both its names.
    const std::string renamed = std::string("Stage left - ") + kNodeName;
    auto listedName = [&] { return nodeRow(list).siblingAtColumn(0).data().toString().toStdString(); };
    typeInto(name, "Stage left");
    EXPECT_TRUE(waitFor([&] { return listedName() == renamed; })) << "the list shows " << listedName();
    undo();
    EXPECT_TRUE(waitFor([&] { return listedName() == kNodeName && name->text().toStdString() == kNodeName; }))
        << "undone: the list shows " << listedName() << ", the panel " << name->text().toStdString();
    redo();
    EXPECT_TRUE(waitFor([&] { return listedName() == renamed && name->text() == "Stage left"; }))
        << "redone: the list shows " << listedName() << ", the panel " << name->text().toStdString();

    // The divisor chosen, undone and redone: the panel shows each, so that the
    // next choice starts from it.
    divisor->setCurrentIndex(divisor->findText("2"));
    for (const char* step : {"undo", "redo", "undo"}) {
        const bool undoing = std::string(step) == "undo";
        undoing ? undo() : redo();
        const QString expected = undoing ? "1" : "2";
        EXPECT_TRUE(waitFor([&] { return divisor->currentText() == expected; }))
            << step << ": the panel shows the divisor " << divisor->currentText().toStdString();
    }
    EXPECT_TRUE(waitFor([] { return middleLedsShow({}); }))
        << "the node got:" << describeRows();
}

TEST_F(EndToEnd, AZoneIsAddedRenamedResizedDeletedAndBroughtBack) {
    auto* addZone = widget<QPushButton>("mpAddZoneButton");
    ASSERT_TRUE(addZone);
    ASSERT_EQ(zoneRows(), 0);
    // The zone is made around the selected device.
    QTest::mouseClick(addZone, Qt::LeftButton);
    ASSERT_TRUE(waitFor([] { return zoneRows() == 1 && zoneItems().size() == 1; }))
        << zoneRows() << " rows, " << zoneItems().size() << " zones on the canvas";
    ZoneGraphicsItem* zone = zoneItems().first();
    EXPECT_EQ(zone->getZonePosition(), QPointF(kMiddleX, kMiddleY));
    EXPECT_EQ(zone->getSize(), QSizeF(kMiddleWidth, kMiddleHeight));

    // Renamed in place: a double click on its name opens the editor.
    ZoneListItemWidget* row = zoneRow(0);
    auto* label = row->findChild<QLabel*>("zoneLabel");
    auto* editor = row->findChild<QLineEdit*>("zoneName");
    ASSERT_TRUE(label && editor);
    QTest::mouseDClick(label, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return editor->isVisible(); })) << "the name editor did not open";
    typeInto(editor, "Stage Left 2");
    EXPECT_TRUE(waitFor([&] { return label->isVisible() && label->text() == "Stage Left 2"; }))
        << "the row shows " << label->text().toStdString();

    // A click on its row adds the zone to the selection, which also holds the
    // device: a click beside the canvas lets go of both first. Alone, the zone
    // shows in the panel and is resized there.
    QTest::mouseClick(canvas()->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    auto* title = widget<QLabel>("mpMappingPropertiesTitle");
    ASSERT_TRUE(waitFor([&] { return title->text() == "Mapping Properties "; })) << title->text().toStdString();
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(waitFor([&] { return title->text().endsWith("Zone"); })) << title->text().toStdString();
    typeInto(widget<QDoubleSpinBox>("mpSizeX"), "64");
    EXPECT_TRUE(waitFor([&] { return zoneItems().size() == 1 && zoneItems().first()->getSize().width() == 64; }))
        << "the zone is " << zoneItems().first()->getSize().width() << " wide";

    // Deleted from its row, and brought back by Undo with its name and rectangle.
    QTest::mouseClick(zoneRow(0)->findChild<QPushButton*>("pushButtonDelete"), Qt::LeftButton);
    EXPECT_TRUE(waitFor([] { return zoneRows() == 0 && zoneItems().isEmpty(); }));
    undo();
    ASSERT_TRUE(waitFor([] { return zoneRows() == 1 && zoneItems().size() == 1; })) << "undo brought no zone back";
    EXPECT_EQ(zoneRowName(0).toStdString(), "Stage Left 2");
    EXPECT_EQ(zoneItems().first()->getZonePosition(), QPointF(kMiddleX, kMiddleY));
    EXPECT_EQ(zoneItems().first()->getSize(), QSizeF(64, kMiddleHeight));
    // The list lays its rows out on its next turn: the picture shows it done.
    QTest::qWait(200);
    screenshot("mapping-zone");
}

std::string currentProject() {
    auto model = application();
    return model ? model->getCurrentProjectName() : std::string();
}

// The node as it was left over the middle: named, flipped, with its zone.
void expectTheMappingAsLeft(const char* when, bool playing) {
    SCOPED_TRACE(when);
    EXPECT_TRUE(waitFor([] { return nodeItem() && near(nodeItemRect(), QRectF(kMiddleX, kMiddleY, kMiddleWidth, kMiddleHeight)); }))
        << "the node is at " << describeRect(nodeItemRect());
    if (playing) {
        EXPECT_TRUE(waitFor([] { return middleLedsShow({true, false, 0}); })) << "the node got:" << describeRows();
    }
    EXPECT_TRUE(waitFor([] { return zoneRows() == 1 && zoneItems().size() == 1; }));
    EXPECT_EQ(zoneRowName(0).toStdString(), "Stage Left 2");
    if (!zoneItems().isEmpty()) {
        EXPECT_EQ(zoneItems().first()->getSize(), QSizeF(64, kMiddleHeight));
    }
}

TEST_F(EndToEnd, TheMappingComesBackWithItsProject) {
    // The node picked in the list again and flipped, as it is left.
    auto* list = widget<TrellNetDevicesView>("mpListDevices");
    QModelIndex row = nodeRow(list).siblingAtColumn(0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    auto* horizontal = widget<QCheckBox>("mpHFlipCheckBox");
    ASSERT_TRUE(waitFor([&] { return horizontal->isVisible() && horizontal->isEnabled(); }))
        << "the node is not selected: row " << row.row() << " valid " << row.isValid() << ", selected rows "
        << list->selectionModel()->selectedRows().size() << ", panel '"
        << widget<QLabel>("mpMappingPropertiesTitle")->text().toStdString() << "', flip shown "
        << horizontal->isVisible() << " enabled " << horizontal->isEnabled() << ", canvas selection "
        << canvas()->getScene()->selectedItems().size();
    QTest::mouseClick(horizontal, Qt::LeftButton);
    ASSERT_NO_FATAL_FAILURE(expectTheMappingAsLeft("left", true));

    const std::string project = currentProject();
    AnsweringUser user;
    chooseProject(user, "Elsewhere", true);
    ASSERT_TRUE(waitFor([] { return currentProject() == "Elsewhere"; }, 15000)) << "the project open is " << currentProject();
    EXPECT_TRUE(waitFor([] { return !nodeItem() && zoneRows() == 0; }))
        << "another project shows the node and the zone of the first";
    chooseProject(user, project, true);
    ASSERT_TRUE(waitFor([&] { return currentProject() == project; }, 15000)) << "the project open is " << currentProject();
    // The node is found again on the network, placed as it was left.
    EXPECT_TRUE(waitFor([&] { return nodeRow(list).siblingAtColumn(3).data().toString() == "10.77.0.10"; }, 20000))
        << "the node is listed as " << nodeRow(list).siblingAtColumn(0).data().toString().toStdString() << " at "
        << nodeRow(list).siblingAtColumn(3).data().toString().toStdString();
    // The sequence, stopped with the project that was left, plays again from its cell.
    ASSERT_NO_FATAL_FAILURE(playTheQuarters());
    expectTheMappingAsLeft("reloaded", true);
    row = nodeRow(list).siblingAtColumn(0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    EXPECT_TRUE(waitFor([&] { return horizontal->isVisible() && horizontal->isChecked(); }))
        << "the panel does not show the node flipped";
    EXPECT_EQ(user.dialogsRun, 2);
}

TEST_F(EndToEnd, AForgottenNodeIsFoundAgainAndPlacedAfresh) {
    AnsweringUser user;
    user.onMessage(QMessageBox::No);
    auto* forget = widget<QPushButton>("mpForgetAllDevicesButton");
    ASSERT_TRUE(forget);
    QTest::mouseClick(forget, Qt::LeftButton);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].title.toStdString(), "Forget All Devices");
    QTest::qWait(200);
    EXPECT_TRUE(nodeItem()) << "answering No forgot the node";

    user.onMessage(QMessageBox::Yes);
    QTest::mouseClick(forget, Qt::LeftButton);
    EXPECT_TRUE(waitFor([] { return !nodeItem(); })) << "the forgotten node is still on the canvas";
    // Found again by discovery, and placed as new.
    ASSERT_NO_FATAL_FAILURE(placeTheNode());
    EXPECT_TRUE(waitFor([] { return nodeItemRect().size() == QSizeF(kNodeWidth, kNodeHeight); }))
        << describeRect(nodeItemRect());
    EXPECT_FALSE(widget<QCheckBox>("mpHFlipCheckBox")->isChecked());
    // Driven again: the solid colour output lights it in the selection colour.
    QAction* solid = action("actionSolidColourOutput");
    solid->trigger();
    EXPECT_TRUE(waitFor([] { return allLeds(QColor(0, 255, 0)); })) << "the node got:" << describeRows();
    solid->trigger();
}

TEST_F(EndToEnd, AnArtNetFixtureIsCreatedPlacedAndAddressed) {
    auto* manufacturers = widget<QComboBox>("mpCreateDeviceManufacturerComboBox");
    auto* models = widget<QComboBox>("mpCreateDeviceDeviceComboBox");
    auto* create = widget<QPushButton>("mpCreateDeviceCreateButton");
    auto* list = widget<TrellNetDevicesView>("mpListDevices");
    ASSERT_TRUE(manufacturers && models && create && list);
    ASSERT_GT(manufacturers->count(), 3);
    manufacturers->setCurrentIndex(3);
    const QString manufacturer = manufacturers->currentText();
    ASSERT_TRUE(waitFor([&] { return models->count() > 2 && models->itemText(0).contains(manufacturer.mid(4)); }))
        << "choosing " << manufacturer.toStdString() << " offers " << models->itemText(0).toStdString();
    models->setCurrentIndex(2);
    const QString model = models->currentText();
    QTest::mouseClick(create, Qt::LeftButton);

    auto fixtureRow = [&] {
        QAbstractItemModel* rows = list->model();
        for (int row = 0; row < rows->rowCount(); ++row)
            if (rows->index(row, 0).data().toString() == model) return rows->index(row, 0);
        return QModelIndex();
    };
    ASSERT_TRUE(waitFor([&] { return fixtureRow().isValid(); })) << model.toStdString() << " is not listed";
    ASSERT_NO_FATAL_FAILURE(placeRow(list, fixtureRow()));
    auto* add = widget<QPushButton>("mpAddDeviceButton");
    auto deviceItems = [] {
        int count = 0;
        for (QGraphicsItem* item : canvas()->getScene()->items())
            if (dynamic_cast<TrellNetDeviceGraphicsItem*>(item)) ++count;
        return count;
    };
    ASSERT_TRUE(waitFor([&] { return deviceItems() == 2; })) << "the fixture is not on the canvas";
    EXPECT_TRUE(waitFor([&] { return fixtureRow().siblingAtColumn(4).data(TrellNetDeviceItem::MappedRole).toBool(); }))
        << "the list does not know the fixture is placed";
    EXPECT_FALSE(add->isEnabled()) << "the placed fixture can be placed again";

    auto* subnet = widget<QSpinBox>("mpSubnetSpinBox");
    auto* universe = widget<QSpinBox>("mpUniverseSpinBox");
    auto* channel = widget<QSpinBox>("mpChannelSpinBox");
    ASSERT_TRUE(waitFor([&] { return widget<QWidget>("mpArtNetDeviceInfoFrame")->isVisible() && channel->isEnabled(); }))
        << "the panel does not show the fixture";
    EXPECT_EQ(widget<QLineEdit>("mpArtNetDeviceName")->text(), model);
    EXPECT_EQ(widget<QLineEdit>("mpArtNetManufacturer")->text(), manufacturer);

    // What the boxes take, and what they refuse: the address stays one the
    // project file accepts.
    struct Case {
        QSpinBox* box;
        const char* typed;
        int shown;
    };
    const Case cases[] = {
        {subnet, "7", 7}, {universe, "12", 12}, {channel, "300", 300},
        {subnet, "16", 1}, {universe, "99", 9}, {channel, "0", 300}, {channel, "900", 90},
    };
    for (const Case& c : cases) {
        typeInto(c.box, c.typed);
        EXPECT_TRUE(waitFor([&] { return c.box->value() == c.shown; }))
            << c.box->objectName().toStdString() << " typed " << c.typed << " shows " << c.box->value();
    }
    // Undone from the Edit menu, one address edit at a time.
    undo();
    EXPECT_TRUE(waitFor([&] { return channel->value() == 300; })) << "undone: the channel shows " << channel->value();
    screenshot("mapping-artnet");
}

}  // namespace
