/*
 * Fills the mapping page's properties panel from engine events and turns the user's edits there
 * into engine edit events or undo commands. receiveEvent passes TrellForce node updates straight
 * to the callUpdateTrellForceNodeGroups signal and hands every other event to handleEvent on the
 * GUI thread, which shows a device, a zone, a TrellForce node or an empty panel. deviceId and
 * zoneId record what is shown, and at most one of them is non-zero. Geometry edits go to whichever
 * of the two is set, and every other edit goes only to a device. Showing a device or a zone, and
 * clearing, block the inputs' signals while values are written, so filling the form is never taken
 * for an edit. rotation, divisor and currentName keep the last shown value, so each command can
 * carry both the old value and the new one.
 */
#include "mapping/DeviceProperties.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>

#include "common/CommandEvent.h"
#include "common/DeviceDivisorCommand.h"
#include "common/EnginePost.h"
#include "common/FlipDeviceCommand.h"
#include "common/GuiThreadListener.h"
#include "common/RotateDeviceCommand.h"
#include "common/WidgetGroups.h"
#include "controllers/ControllerEvents.h"
#include "mapping/ChangeDeviceCommand.h"
#include "mapping/DeviceNames.h"
#include "mapping/TrellForceLEDGroupWidget.h"
#include "model/Device.h"
#include "model/TrellForceNodesUpdateEvent.h"
#include "model/TrellForceNodeUpdateEvent.h"
#include "model/Zone.h"
#include "ui_MainWindow.h"

namespace {

// The Art-Net addressing the project file accepts: 16 subnets of 16 universes of 512 channels.
constexpr int kMaxSubnet = 15;
constexpr int kMaxUniverse = 15;
constexpr int kMinChannel = 1;
constexpr int kMaxChannel = 512;
// The highest divisor the list offers; fillDivisors tries each number from 1 up to this one.
constexpr int kLargestDivisor = 32;

// rgb, not rgba: Qt 6 drops an rgba colour given without its alpha.
const char* const kInputStyle =
    "color : rgb(170, 170, 170);background-color : #3C3C3B;selection-background-color : gray;margin-top: "
    "0px;margin-bottom: 0px;border: 1px solid black; font: 12px;";
// The same look as kInputStyle, but without the zero top and bottom margins.
const char* const kDivisorStyle =
    "color : rgb(170, 170, 170);background-color : #3C3C3B;selection-background-color : gray;border: 1px solid "
    "black;font: 12px;";

using ControllerEvents::as;

// Width by height for the size labels; a device 16 wide and 8 high gives "16x8".
QString sizeText(const Device& device) {
    return QString::number(device.getDeviceWidth()) + "x" + QString::number(device.getDeviceHeight());
}

}  // namespace

// Styles the inputs and sets the Art-Net ranges before any connect is made, so a value clamped by
// setRange reaches no slot. It then wires each input to its edit slot and the node signal to its
// slot.
DeviceProperties::DeviceProperties(Ui::MainWindow* mainForm)
    : form(mainForm),
      devicePropertiesText(tr("Device Properties ")),
      mappingPropertiesText(tr("Mapping Properties ")),
      trellNetText(tr("[Trell-Net]")),
      artNetText(tr("[Art-Net]")),
      zoneText(tr("Zone")),
      deviceText(tr("Device")) {
    for (QWidget* box : std::initializer_list<QWidget*>{form->mpPositionX, form->mpPositionY, form->mpSizeX, form->mpSizeY,
                                                        form->mpMappingRotationSpinBox}) {
        // Each box's own font is copied and only its size is changed, so its family and weight
        // stay as they were.
        QFont font = box->font();
        font.setPointSize(11);
        box->setFont(font);
    }
    form->mpDivisor->setStyleSheet(kDivisorStyle);
    // The four text fields share one input style.
    for (QWidget* edit : std::initializer_list<QWidget*>{form->mpDeviceName, form->mpArtNetDeviceName,
                                                         form->mpDeviceManufacturer, form->mpArtNetManufacturer})
        edit->setStyleSheet(kInputStyle);
    // Values outside these are refused when the project is read back.
    form->mpSubnetSpinBox->setRange(0, kMaxSubnet);
    form->mpUniverseSpinBox->setRange(0, kMaxUniverse);
    form->mpChannelSpinBox->setRange(kMinChannel, kMaxChannel);
    // A typed number is one edit, taken at Return or when the box is left: the
    // partial numbers on the way (1, 10 for 100) would each move the device and
    // fill the undo stack with steps the user never made.
    for (QAbstractSpinBox* box : std::initializer_list<QAbstractSpinBox*>{
             form->mpPositionX, form->mpPositionY, form->mpSizeX, form->mpSizeY, form->mpMappingRotationSpinBox,
             form->mpSubnetSpinBox, form->mpUniverseSpinBox, form->mpChannelSpinBox})
        box->setKeyboardTracking(false);

    // Each slot below posts to the engine. showDevice, showZone and clearProperties block these
    // signals while they write values, so the values they write post nothing.
    connect(form->mpPositionX, &QDoubleSpinBox::valueChanged, this, &DeviceProperties::positionXChanged);
    connect(form->mpPositionY, &QDoubleSpinBox::valueChanged, this, &DeviceProperties::positionYChanged);
    connect(form->mpSizeX, &QDoubleSpinBox::valueChanged, this, &DeviceProperties::sizeXChanged);
    connect(form->mpSizeY, &QDoubleSpinBox::valueChanged, this, &DeviceProperties::sizeYChanged);
    connect(form->mpMappingRotationSpinBox, &QSpinBox::valueChanged, this, &DeviceProperties::rotationChanged);
    // stateChanged passes the Qt::CheckState as an int (0 unchecked, 2 checked), and the slots
    // read any non-zero value as ticked.
    connect(form->mpHFlipCheckBox, &QCheckBox::stateChanged, this, &DeviceProperties::horizontalFlipChanged);
    connect(form->mpVFlipCheckBox, &QCheckBox::stateChanged, this, &DeviceProperties::vertictalFlipChanged);
    // currentIndexChanged gives an index, and the lambda turns it into the item text, which is the
    // divisor itself. Index -1 gives empty text, and divisorUpdated rejects that.
    connect(form->mpDivisor, &QComboBox::currentIndexChanged, this,
            [this](int index) { divisorUpdated(form->mpDivisor->itemText(index)); });
    // editingFinished fires on Return or when focus leaves the field, so a name is sent once
    // rather than on every keystroke.
    connect(form->mpDeviceName, &QLineEdit::editingFinished, this, &DeviceProperties::trellnetDeviceCustomNameChanged);
    connect(form->mpArtNetDeviceName, &QLineEdit::editingFinished, this,
            &DeviceProperties::artnetDeviceCustomNameChanged);
    connect(form->mpSubnetSpinBox, &QSpinBox::valueChanged, this, &DeviceProperties::subnetChanged);
    connect(form->mpUniverseSpinBox, &QSpinBox::valueChanged, this, &DeviceProperties::universeChanged);
    connect(form->mpChannelSpinBox, &QSpinBox::valueChanged, this, &DeviceProperties::channelChanged);
    // A node list posted by the device polling thread reaches the widgets on the GUI thread.
    qRegisterMetaType<TrellForceNode>("TrellForceNode");
    // With Qt's automatic connection, an emit on the GUI thread calls the slot at once. An emit
    // from the polling thread is queued with a copy of the node, which needs the metatype
    // registered above.
    connect(this, &DeviceProperties::callUpdateTrellForceNodeGroups, this,
            &DeviceProperties::updateTrellForceNodeGroups);

    // The titles take the preview title's font with 1.5 pixels of extra letter spacing.
    QFont titleFont = form->mpPreviewTitle->font();
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    for (QLabel* title : {form->mpDevicePropertiesTitle, form->mpMappingPropertiesTitle, form->mpPreviewTitle,
                          form->mpZonesHeaderLabel, form->mpDevicesHeaderLabel, form->mpCreateDeviceTitle,
                          form->mpArtNetDevicePropertiesTitle, form->connectedNodesTitle, form->nodePropertiesLEDTitle})
        title->setFont(titleFont);

    // The Art-Net frame stays hidden until an Art-Net device is shown; showTrellNetDevice hides it
    // again.
    form->mpArtNetDeviceInfoFrame->hide();
}

DeviceProperties::~DeviceProperties() {
    // A QPointer turns null once the form has deleted its widget with the parent, and deleting
    // null does nothing, so only widgets still alive are freed here.
    for (const QPointer<TrellForceLEDGroupWidget>& widget : groupWidgets) delete widget.data();
}

Signal* DeviceProperties::getSubscribedSignals() {
    // The array is static, so every call returns the same pointer.
    static Signal signals_[] = {SelectedDeviceChanged,   ZoneProperties,       TrellForceNodeProperties,
                                PropertiesCleared,       TrellForceNodesUpdate, TrellForceNodeUpdate,
                                SnapToGridChanged};
    // The count is written only here, so it holds 7 only after this method has run.
    subscribedSignalsCount = static_cast<int>(sizeof(signals_) / sizeof(signals_[0]));
    return signals_;
}

void DeviceProperties::receiveEvent(std::shared_ptr<Event> event) {
    // A null event is dropped before its signal is read.
    if (!event) return;
    switch (event->getSignal()) {
    case TrellForceNodesUpdate:
        // Only the copy is made here: the polling thread may be the one posting.
        if (auto e = as<TrellForceNodesUpdateEvent>(event)) {
            // nodeId is atomic because this may run on the polling thread. Null entries are
            // skipped, and the first node matching the shown id ends the search.
            const unsigned int shown = nodeId.load();
            for (const auto& node : e->getTrellForceDevices())
                if (node && node->getID() == shown) {
                    emit callUpdateTrellForceNodeGroups(*node);
                    break;
                }
        }
        return;
    case TrellForceNodeUpdate:
        // A single-node update goes on whatever its id is; updateTrellForceNodeGroups drops it
        // when it is not the shown node.
        if (auto e = as<TrellForceNodeUpdateEvent>(event)) emit callUpdateTrellForceNodeGroups(e->getTrellForceNode());
        return;
    default:
        break;
    }
    // The selection events come from the GUI thread's own edits; anything
    // posted elsewhere is handed over rather than touching the widgets there.
    runOnGuiThread(this, [this, event] { handleEvent(event); });
}

// Runs on the GUI thread. Each case checks the cast and, for pointer payloads, a non-null object,
// so a mismatched or empty payload leaves the panel as it was.
void DeviceProperties::handleEvent(const std::shared_ptr<Event>& event) {
    switch (event->getSignal()) {
    case SelectedDeviceChanged:
        if (auto e = as<GenericPEvent<Device>>(event); e && e->getData()) showDevice(*e->getData());
        break;
    case ZoneProperties:
        if (auto e = as<GenericPEvent<Zone>>(event); e && e->getData()) showZone(*e->getData());
        break;
    case PropertiesCleared:
        clearProperties();
        break;
    case SnapToGridChanged:
        // The snap flag arrives as an int, and any non-zero value turns snapping on.
        if (auto e = as<GenericEvent<int>>(event)) setSnapToGrid(e->getData() != 0);
        break;
    case TrellForceNodeProperties:
        if (auto e = as<GenericEvent<TrellForceNode>>(event)) showTrellForceNode(e->getData());
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- showing

void DeviceProperties::showDevice(const Device& device) {
    // Page 0 of the stack holds device and zone properties, and page 1 holds the TrellForce node.
    form->nodeAndDeviceProperties->setCurrentIndex(0);
    // Blocked until the matching unblock below, so the values written here, including the refilled
    // divisor list, post no edits and no commands.
    blockInputSignals(true);
    // deviceId is set and zoneId cleared before any value is written, so every later geometry edit
    // goes to this device.
    deviceId = device.getUniqueId();
    zoneId = 0;
    if (device.getType() == DEVICE_TYPE_ARTNET)
        showArtNetDevice(device);
    else
        showTrellNetDevice(device);

    // rotation keeps the shown angle, which becomes the old angle in the next RotateDeviceCommand.
    rotation = device.getRotation();
    form->mpMappingRotationSpinBox->setValue(rotation);
    form->mpSizeX->setValue(device.getSize().width);
    form->mpSizeY->setValue(device.getSize().height);
    // The position boxes hold the device's top-left corner.
    const CoordinateF corner = device.getTopLeftCoordinate();
    form->mpPositionX->setValue(corner.x);
    form->mpPositionY->setValue(corner.y);
    // The flip values are numeric, and any non-zero value ticks the box.
    form->mpHFlipCheckBox->setChecked(device.getFlipHorizontal() != 0);
    form->mpVFlipCheckBox->setChecked(device.getFlipVertical() != 0);
    blockInputSignals(false);
    setRotationGroupVisible(true);
}

void DeviceProperties::showTrellNetDevice(const Device& device) {
    setTrellNetGroupVisible(true);
    form->mpDevicePropertiesTitle->setText(devicePropertiesText + trellNetText);
    form->mpMappingPropertiesTitle->setText(mappingPropertiesText + deviceText);
    setGeometryGroupVisible(true);
    form->mpDeviceInfoFrame->show();
    form->mpArtNetDeviceInfoFrame->hide();

    // currentName is the custom name when one is set, otherwise the device's own name. The next
    // rename compares with it and uses it as the old name in its command.
    currentName = shownDeviceName(device);
    form->mpDeviceName->setText(QString::fromStdString(currentName));
    // The cursor goes to the start, so a long name shows its beginning.
    form->mpDeviceName->setCursorPosition(0);
    form->mpDeviceManufacturer->setText(QString::fromStdString(device.getManufacturerName()));
    form->mpDeviceManufacturer->setCursorPosition(0);
    form->mpIPAddress->setText(QString::fromStdString(device.getDeviceIP()));
    form->mpTrellNetId->setText(QString::number(device.getOutputId()));
    form->mpDeviceSize->setText(sizeText(device));

    // A node's outputs are divided on the node itself.
    const bool divisible = !device.belongsToTrellForceNode();
    form->mpDivisor->setVisible(divisible);
    form->mpDivisorLabel->setVisible(divisible);
    // divisor takes the device's present value before the list is filled, because fillDivisors
    // builds the list from it.
    if (divisible) {
        divisor = device.getDivisor();
        fillDivisors(device.getDeviceHeight());
    }
    // Only a mapped device gets inputs that can be edited; an unmapped device is shown with them
    // disabled.
    setInputsEnabled(device.isMapped());
}

void DeviceProperties::showArtNetDevice(const Device& device) {
    setArtNetGroupVisible(true);
    form->mpArtNetDevicePropertiesTitle->setText(devicePropertiesText + artNetText);
    form->mpMappingPropertiesTitle->setText(mappingPropertiesText + deviceText);
    setGeometryGroupVisible(true);
    form->mpArtNetDeviceInfoFrame->show();
    form->mpDeviceInfoFrame->hide();

    form->mpArtNetManufacturer->setText(QString::fromStdString(device.getManufacturerName()));
    currentName = shownDeviceName(device);
    form->mpArtNetDeviceName->setText(QString::fromStdString(currentName));
    form->mpArtNetIPAddress->setText(QString::fromStdString(device.getDeviceIP()));
    // The spin boxes clamp to the constructor's ranges, so a stored value out of range is shown at
    // the nearest end.
    form->mpSubnetSpinBox->setValue(device.getSubnet());
    form->mpUniverseSpinBox->setValue(device.getUniverse());
    form->mpChannelSpinBox->setValue(device.getChannel());
    form->mpArtNetDeviceSize->setText(sizeText(device));
    setInputsEnabled(device.isMapped());
    // An Art-Net fixture can be named before it is placed.
    form->mpArtNetDeviceName->setEnabled(true);
}

// rows is computed as long long, so height times divisor cannot overflow an int. For height 8 and
// divisor 2, rows is 16 and the list offers 1, 2, 4, 8 and 16. A zero height or divisor gives rows
// below 1, and the list then holds only "1".
void DeviceProperties::fillDivisors(int deviceHeight) {
    form->mpDivisor->clear();
    const long long rows = static_cast<long long>(deviceHeight) * divisor;
    if (rows < 1) {
        form->mpDivisor->addItem("1");
    } else {
        for (int i = 1; i <= kLargestDivisor; ++i)
            if (rows % i == 0) form->mpDivisor->addItem(QString::number(i));
    }
    // findText returns -1 when the present divisor is not listed, for example when it is above 32,
    // and then no item is selected.
    form->mpDivisor->setCurrentIndex(form->mpDivisor->findText(QString::number(divisor), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// A zone has no rotation or divisor, so both are reset. Its size is taken from its edges: left 10
// and right 50 give width 40.
void DeviceProperties::showZone(const Zone& zone) {
    form->nodeAndDeviceProperties->setCurrentIndex(0);
    zoneId = zone.getId();
    deviceId = 0;
    rotation = 0;
    divisor = 0;
    blockInputSignals(true);
    // Zone geometry can always be edited, whatever was shown before.
    setInputsEnabled(true);
    // clearAll also hides every group, so the geometry group is shown again at the end.
    clearAll();
    form->mpSizeX->setValue(zone.getRight() - zone.getLeft());
    form->mpSizeY->setValue(zone.getBottom() - zone.getTop());
    form->mpPositionX->setValue(zone.getLeft());
    form->mpPositionY->setValue(zone.getTop());
    setRotationGroupVisible(false);
    blockInputSignals(false);
    setTrellNetGroupVisible(false);
    setArtNetGroupVisible(false);
    form->mpDevicePropertiesTitle->setText(devicePropertiesText);
    form->mpArtNetDevicePropertiesTitle->setText(devicePropertiesText);
    form->mpMappingPropertiesTitle->setText(mappingPropertiesText + zoneText);
    setGeometryGroupVisible(true);
}

// Leaves the panel empty, with both ids at 0 and every input disabled, so edit slots that reach it
// post nothing.
void DeviceProperties::clearProperties() {
    form->nodeAndDeviceProperties->setCurrentIndex(0);
    deviceId = 0;
    // A zone shown before must not take the edits of a cleared panel either.
    zoneId = 0;
    rotation = 0;
    divisor = 0;
    blockInputSignals(true);
    setInputsEnabled(false);
    clearAll();
    // The inputs stay blocked until a device or a zone is shown again.
}

// Resets each input to its empty form: text is cleared, numbers go to 0, the channel goes to 1
// (the bottom of its range) and the flips are unticked. It does not block signals itself; both of
// its callers block them first.
void DeviceProperties::clearAll() {
    setTrellNetGroupVisible(false);
    setArtNetGroupVisible(false);
    setGeometryGroupVisible(false);
    setRotationGroupVisible(false);
    for (QLineEdit* edit : std::initializer_list<QLineEdit*>{form->mpDeviceName, form->mpDeviceManufacturer,
                                                             form->mpArtNetManufacturer, form->mpArtNetDeviceName})
        edit->clear();
    for (QLabel* label : {form->mpDeviceSize, form->mpIPAddress, form->mpTrellNetId, form->mpArtNetIPAddress,
                          form->mpArtNetDeviceSize})
        label->clear();
    form->mpMappingRotationSpinBox->setValue(0);
    for (QDoubleSpinBox* box : {form->mpPositionX, form->mpPositionY, form->mpSizeX, form->mpSizeY}) box->setValue(0);
    form->mpHFlipCheckBox->setChecked(false);
    form->mpVFlipCheckBox->setChecked(false);
    form->mpDivisor->setCurrentIndex(0);
    form->mpSubnetSpinBox->setValue(0);
    form->mpUniverseSpinBox->setValue(0);
    form->mpChannelSpinBox->setValue(kMinChannel);
    form->mpDevicePropertiesTitle->setText(devicePropertiesText);
    form->mpArtNetDevicePropertiesTitle->setText(devicePropertiesText);
    form->mpMappingPropertiesTitle->setText(mappingPropertiesText);
}

// Snapping shows whole numbers, and otherwise two decimals are shown.
void DeviceProperties::setSnapToGrid(bool snap) {
    snapToGrid = snap;
    const int decimals = snap ? 0 : 2;
    // Fewer decimals round the value shown, which is no edit of the user's.
    for (QDoubleSpinBox* box : {form->mpPositionX, form->mpPositionY, form->mpSizeX, form->mpSizeY}) {
        // blockSignals returns the earlier state, so a box already blocked by a show stays blocked
        // after this.
        const bool wasBlocked = box->blockSignals(true);
        box->setDecimals(decimals);
        box->blockSignals(wasBlocked);
    }
}

// ---------------------------------------------------------------- TrellForce node page

void DeviceProperties::showTrellForceNode(const TrellForceNode& node) {
    // Page 1 of the stack is the node page.
    form->nodeAndDeviceProperties->setCurrentIndex(1);
    // nodeId is stored first, so node-list updates from the polling thread are matched against
    // this node from here on.
    nodeId.store(node.getID());
    // When the group count matches and each widget still exists with the node's group size as its
    // output count, the widgets are refreshed in place; otherwise they are rebuilt.
    if (canReuseGroupWidgets(node))
        emit callUpdateTrellForceNodeGroups(node);
    else
        rebuildGroupWidgets(node);
}

bool DeviceProperties::canReuseGroupWidgets(const TrellForceNode& node) const {
    // A null widget, one the form has already deleted, also forces a rebuild.
    if (groupWidgets.size() != node.getGroups().size()) return false;
    for (const QPointer<TrellForceLEDGroupWidget>& widget : groupWidgets)
        if (!widget || widget->getNumberOfOutputs() != node.getGroupSize()) return false;
    return true;
}

void DeviceProperties::rebuildGroupWidgets(const TrellForceNode& node) {
    // Each live widget is taken out of the grid before it is deleted; null ones are already gone.
    for (const QPointer<TrellForceLEDGroupWidget>& widget : groupWidgets) {
        if (!widget) continue;
        form->trellForceLEDGroupsGrid->removeWidget(widget);
        delete widget.data();
    }
    groupWidgets.clear();
    const std::vector<TrellForceNodeGroup>& groups = node.getGroups();
    for (unsigned int i = 0; i < groups.size(); ++i) {
        // Widget i is told its index i and placed in row 0, column i, so the groups run left to
        // right.
        auto* widget =
            new TrellForceLEDGroupWidget(form->trellForceLEDGroupsGrid->parentWidget(), i, &groups[i], &node.getFormats());
        groupWidgets.emplace_back(widget);
        form->trellForceLEDGroupsGrid->addWidget(widget, 0, static_cast<int>(i));
        // Both notifications are forwarded to the engine with the shown node's id.
        connect(widget, &TrellForceLEDGroupWidget::notifyGroupProtocolChanged, this,
                &DeviceProperties::trellForceNodeGroupProtocolChanaged);
        connect(widget, &TrellForceLEDGroupWidget::notifyOutputLengthChanged, this,
                &DeviceProperties::trellForceNodeOutputLengthChanged);
    }
}

void DeviceProperties::updateTrellForceNodeGroups(TrellForceNode node) {
    // Another node's update (an edit made in the node tree) is not this page's to show.
    if (node.getID() != nodeId.load()) return;
    const std::vector<TrellForceNodeGroup>& groups = node.getGroups();
    // Only as many groups as both sides have are updated: with 4 widgets and 3 groups, widgets 0
    // to 2 are refreshed and widget 3 is left as it was.
    for (size_t i = 0; i < groupWidgets.size() && i < groups.size(); ++i)
        if (groupWidgets[i]) groupWidgets[i]->updateGroup(&groups[i], &node.getFormats());
}

void DeviceProperties::trellForceNodeGroupProtocolChanaged(unsigned int group, unsigned int format) {
    // The event carries the shown node's id, the group index and the new format.
    EnginePost::post(new GenericTripletEvent<unsigned int, unsigned int, unsigned int>(TrellForceGroupProtocolEdited,
                                                                                      nodeId.load(), group, format));
}

void DeviceProperties::trellForceNodeOutputLengthChanged(unsigned int, unsigned int, unsigned int output,
                                                         unsigned int length) {
    // The event carries the shown node's id, the output number and its new length; the first two
    // arguments do not go into it.
    EnginePost::post(new GenericTripletEvent<unsigned int, unsigned int, unsigned int>(TrellForceOutputLengthEdited,
                                                                                      nodeId.load(), output, length));
}

// ---------------------------------------------------------------- edits

void DeviceProperties::postGeometryEdit(Signal deviceSignal, Signal zoneSignal, double value) {
    // A device is preferred, though the two ids are never both set, and with neither set the edit
    // is dropped. Geometry goes as plain engine events rather than undo commands.
    if (deviceId != 0)
        EnginePost::post(new GenericIdEvent<double>(deviceSignal, deviceId, value));
    else if (zoneId != 0)
        EnginePost::post(new GenericIdEvent<double>(zoneSignal, zoneId, value));
}

void DeviceProperties::positionXChanged(double value) {
    postGeometryEdit(DevicePositionXEdited, ZonePositionXEdited, value);
}

void DeviceProperties::positionYChanged(double value) {
    postGeometryEdit(DevicePositionYEdited, ZonePositionYEdited, value);
}

void DeviceProperties::sizeXChanged(double value) { postGeometryEdit(DeviceWidthEdited, ZoneWidthEdited, value); }

void DeviceProperties::sizeYChanged(double value) { postGeometryEdit(DeviceHeightEdited, ZoneHeightEdited, value); }

void DeviceProperties::postArtNetEdit(Signal signal, int value, const QSpinBox* box) {
    // Art-Net fields belong only to devices, so while a zone is shown (deviceId 0) the edit is
    // dropped. The int is sent as the double that the event carries.
    if (deviceId == 0) return;
    // A value handed to the slot by anything but the box is held to the box's range.
    EnginePost::post(new GenericIdEvent<double>(signal, deviceId, std::clamp(value, box->minimum(), box->maximum())));
}

void DeviceProperties::subnetChanged(int value) { postArtNetEdit(DeviceSubnetEdited, value, form->mpSubnetSpinBox); }

void DeviceProperties::universeChanged(int value) {
    postArtNetEdit(DeviceUniverseEdited, value, form->mpUniverseSpinBox);
}

void DeviceProperties::channelChanged(int value) { postArtNetEdit(DeviceChannelEdited, value, form->mpChannelSpinBox); }

void DeviceProperties::rotationChanged(int value) {
    if (deviceId == 0) return;
    // The box reaches one step past either end so that stepping wraps around.
    if (value >= 360) value = 0;
    if (value <= -1) value = 359;
    // The wrapped value is written back with signals blocked, so this slot is not called a second
    // time.
    const bool wasBlocked = form->mpMappingRotationSpinBox->blockSignals(true);
    form->mpMappingRotationSpinBox->setValue(value);
    form->mpMappingRotationSpinBox->blockSignals(wasBlocked);
    // The old angle comes from rotation, which is updated only afterwards, so the next command's
    // old angle is this command's new one.
    postCommand(new RotateDeviceCommand(RotateDeviceItem(deviceId, rotation, value)));
    rotation = value;
}

void DeviceProperties::horizontalFlipChanged(int state) {
    if (deviceId == 0) return;
    const bool vertical = form->mpVFlipCheckBox->isChecked();
    const bool horizontal = state != 0;
    // The flags now shown come first and the flags before come second; only the horizontal flag
    // differs between them. Ticking H while V is on gives (true, true) now and (true, false)
    // before.
    postCommand(new FlipDeviceCommand(FlipDeviceItem(deviceId, vertical, horizontal, vertical, !horizontal)));
}

void DeviceProperties::vertictalFlipChanged(int state) {
    if (deviceId == 0) return;
    const bool horizontal = form->mpHFlipCheckBox->isChecked();
    const bool vertical = state != 0;
    // The mirror of horizontalFlipChanged: here the vertical flag is the one inverted in the
    // second pair.
    postCommand(new FlipDeviceCommand(FlipDeviceItem(deviceId, vertical, horizontal, !vertical, horizontal)));
}

void DeviceProperties::divisorUpdated(const QString& text) {
    if (deviceId == 0) return;
    // The item text is parsed as a number; the list holds only the numbers from 1 to 32.
    const int newDivisor = std::atoi(text.toUtf8().constData());
    // An emptied list has no divisor to offer.
    if (newDivisor < 1) return;
    // The command takes the old divisor from the field, and then the field takes the new one,
    // ready for the next change.
    postCommand(new DeviceDivisorCommand(deviceId, newDivisor, divisor));
    divisor = newDivisor;
}

void DeviceProperties::trellnetDeviceCustomNameChanged() {
    rename(form->mpDeviceName->text().toUtf8().toStdString());
    // The cursor goes back to the start, as it was when the name was shown.
    form->mpDeviceName->setCursorPosition(0);
}

void DeviceProperties::artnetDeviceCustomNameChanged() { rename(form->mpArtNetDeviceName->text().toUtf8().toStdString()); }

void DeviceProperties::rename(const std::string& newName) {
    // An unchanged name is dropped, so leaving the field untouched adds no command. currentName
    // then becomes the old name for the next rename.
    if (deviceId == 0 || newName == currentName) return;
    postCommand(new ChangeDeviceCommand(deviceId, currentName, newName));
    currentName = newName;
}

// ---------------------------------------------------------------- widget groups

void DeviceProperties::setTrellNetGroupVisible(bool visible) {
    // Each label is shown or hidden together with its input.
    setShown({form->mpDeviceNameLabel, form->mpDeviceManufacturerLabel, form->mpDeviceSizeLabel, form->mpDivisorLabel,
                 form->mpIPAddressLabel, form->mpTrellNetIdLabel, form->mpDeviceName, form->mpDeviceManufacturer,
                 form->mpDeviceSize, form->mpDivisor, form->mpIPAddress, form->mpTrellNetId},
                visible);
}

void DeviceProperties::setArtNetGroupVisible(bool visible) {
    setShown({form->mpArtNetManufacturerLabel, form->mpArtNetDeviceNameLabel, form->mpArtNetIPAddressLabel,
                 form->mpArtNetSubnetLabel, form->mpArtNetUniverseLabel, form->mpArtNetChannelLabel,
                 form->mpArtNetDeviceSizeLabel, form->mpArtNetManufacturer, form->mpArtNetDeviceName,
                 form->mpArtNetIPAddress, form->mpSubnetSpinBox, form->mpUniverseSpinBox, form->mpChannelSpinBox,
                 form->mpArtNetDeviceSize},
                visible);
}

void DeviceProperties::setGeometryGroupVisible(bool visible) {
    setShown({form->mpPositionXLabel, form->mpPositionYLabel, form->mpSizeXLabel, form->mpSizeYLabel, form->mpPositionX,
                 form->mpPositionY, form->mpSizeX, form->mpSizeY},
                visible);
}

void DeviceProperties::setRotationGroupVisible(bool visible) {
    setShown({form->mpMappingRotationLabel, form->mpHorizontalFlipLabel, form->mpVerticalFlipLabel,
                 form->mpMappingRotationSpinBox, form->mpHFlipCheckBox, form->mpVFlipCheckBox},
                visible);
}

// The divisor list and the Trell-Net manufacturer field are not in this list, so the mapped state
// never enables or disables them.
void DeviceProperties::setInputsEnabled(bool enabled) {
    for (QWidget* input : std::initializer_list<QWidget*>{
             form->mpMappingRotationSpinBox, form->mpPositionX, form->mpPositionY, form->mpSizeX, form->mpSizeY,
             form->mpHFlipCheckBox, form->mpVFlipCheckBox, form->mpDeviceName, form->mpArtNetManufacturer,
             form->mpArtNetDeviceName, form->mpArtNetIPAddress, form->mpSubnetSpinBox, form->mpUniverseSpinBox,
             form->mpChannelSpinBox})
        input->setEnabled(enabled);
}

void DeviceProperties::blockInputSignals(bool block) {
    // Covers every input connected in the constructor, plus the manufacturer and IP fields.
    // blockSignals sets the state outright and does not nest, so the unblock clears any earlier
    // block.
    for (QObject* input : std::initializer_list<QObject*>{
             form->mpPositionX, form->mpPositionY, form->mpSizeX, form->mpSizeY, form->mpHFlipCheckBox,
             form->mpVFlipCheckBox, form->mpMappingRotationSpinBox, form->mpDivisor, form->mpArtNetManufacturer,
             form->mpArtNetDeviceName, form->mpArtNetIPAddress, form->mpSubnetSpinBox, form->mpUniverseSpinBox,
             form->mpChannelSpinBox, form->mpDeviceName, form->mpDeviceManufacturer})
        input->blockSignals(block);
}
