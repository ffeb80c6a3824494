// The device properties panel: a selected Trell-Net or Art-Net device, a zone,
// nothing or a TrellForce node fills the main form's properties area without
// posting edits; every edit made there reaches the model through the mapping
// canvas, the undo stack and the engine's mapping controller, and undoes.

#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <thread>

#include "NodeBuilder.h"
#include "MainFormWorld.h"
#include "PanelWorld.h"
#include "ui_MainWindow.h"
#include "mapping/DeviceProperties.h"
#include "mapping/TrellForceLEDGroupWidget.h"
#include "mapping/TrellForceLEDOutputWidget.h"
#include "model/TrellForceNodeUpdateEvent.h"
#include "model/TrellForceNodesUpdateEvent.h"

namespace {

// The edit events and commands a filled panel must not post.
const std::vector<int> kEdits = {DevicePositionXEdited, DevicePositionYEdited, DeviceWidthEdited, DeviceHeightEdited,
                                 ZonePositionXEdited,   ZonePositionYEdited,   ZoneWidthEdited,   ZoneHeightEdited,
                                 DeviceSubnetEdited,    DeviceUniverseEdited,  DeviceChannelEdited, PushUndoCommand};

class DevicePropertiesTest : public PanelWorld {
protected:

    // A placed device of the model, announced as the selected one.
    Device& select(long long id, int width, int height, int type = DEVICE_TYPE_TRELLNET, bool mapped = true) {
        // The reference returned points at the model's device: the mapped one from the application
        // when placed, otherwise the one the world adds unmapped at the origin.
        Device* device = nullptr;
        if (mapped) {
            // The expectations below read 10 and 8 as the device's centre: a 16 x 8 device there
            // has its top-left at (2, 4).
            place(id, width, height, 10, 8, 0, type);
            device = application->getMappedDevice(id);
        } else {
            device = &addDevice(id, width, height, false, 0, 0, type);
        }
        // A device id of its own, apart from any node's.
        device->setDeviceId(static_cast<uint32_t>(id));
        return *device;
    }
    void show(Device& device) {
        // The selection goes through the event queue, and processEvents delivers it on the GUI
        // thread before any assertion reads the form; the threaded test shows the panel stays
        // unfilled until then.
        post(new GenericPEvent<Device>(SelectedDeviceChanged, &device));
        QCoreApplication::processEvents();
    }
    std::vector<std::string> divisors() {
        std::vector<std::string> items;
        // Item texts in list order, so a comparison also checks the order the panel builds.
        for (int i = 0; i < form.mpDivisor->count(); ++i) items.push_back(form.mpDivisor->itemText(i).toStdString());
        return items;
    }
    // Counts every recorded post among kEdits since the recorder was last cleared, so a zero
    // covers all the filling done by the test so far.
    int editsPosted() { return static_cast<int>(postedAmong(kEdits).size()); }
    // Undoes through the stack itself rather than a menu action, so only the pushed command runs.
    void undoLast() { undo->stack.undo(); }

    // The LED count an output widget of the node page shows.
    int stripLength(unsigned output) {
        // Page 1 of the stacked properties widget is the node page; the first group with a widget
        // for the output and a spin box named LEDStripLength answers, and -1 means none had both.
        for (auto* group : form.nodeAndDeviceProperties->widget(1)->findChildren<TrellForceLEDGroupWidget*>())
            if (TrellForceLEDOutputWidget* widget = group->outputWidget(output))
                if (auto* length = widget->findChild<QSpinBox*>("LEDStripLength")) return length->value();
        return -1;
    }

};

TEST_F(DevicePropertiesTest, ATrellNetDeviceFillsThePanelWithoutPostingEdits) {
    Device& device = select(101, 16, 8);
    device.setRotation(30);
    device.setFlipHorizontal(1);
    device.setDeviceCustomName("Left bar");
    device.setManufacturerName("Zandrel");
    device.setDeviceIP("10.77.0.5");
    device.setOutputId(4711);
    device.setDivisor(1);
    show(device);

    // Page 0 is the device page; the node page is index 1.
    EXPECT_EQ(form.nodeAndDeviceProperties->currentIndex(), 0);
    EXPECT_EQ(form.mpDevicePropertiesTitle->text(), "Device Properties [Trell-Net]");
    EXPECT_EQ(form.mpMappingPropertiesTitle->text(), "Mapping Properties Device");
    EXPECT_FALSE(form.mpDeviceInfoFrame->isHidden());
    EXPECT_TRUE(form.mpArtNetDeviceInfoFrame->isHidden());
    EXPECT_EQ(form.mpDeviceName->text(), "Left bar");
    EXPECT_EQ(form.mpDeviceManufacturer->text(), "Zandrel");
    EXPECT_EQ(form.mpDeviceSize->text(), "16x8");
    EXPECT_EQ(form.mpIPAddress->text(), "10.77.0.5");
    EXPECT_EQ(form.mpTrellNetId->text(), "4711");
    EXPECT_EQ(form.mpMappingRotationSpinBox->value(), 30);
    EXPECT_DOUBLE_EQ(form.mpPositionX->value(), 2.0);  // centre 10 minus half of 16
    EXPECT_DOUBLE_EQ(form.mpPositionY->value(), 4.0);
    EXPECT_DOUBLE_EQ(form.mpSizeX->value(), 16.0);
    EXPECT_DOUBLE_EQ(form.mpSizeY->value(), 8.0);
    EXPECT_TRUE(form.mpHFlipCheckBox->isChecked());
    EXPECT_FALSE(form.mpVFlipCheckBox->isChecked());
    EXPECT_TRUE(form.mpPositionX->isEnabled());
    EXPECT_FALSE(form.mpMappingRotationSpinBox->isHidden());
    // Filling sets every spin box and check box, so any of them reacting to its own programmatic
    // change would show up here.
    EXPECT_EQ(editsPosted(), 0) << "a filled panel posted edits";
}

// Each case gives a height and a stored divisor, the list the combo box must offer and the entry
// it must select.
TEST_F(DevicePropertiesTest, DivisorListFollowsHeightAndDivisor) {
    const struct {
        int height, divisor;
        std::vector<std::string> items;
        std::string selected;
    } cases[] = {
        {8, 1, {"1", "2", "4", "8"}, "1"},
        {8, 2, {"1", "2", "4", "8", "16"}, "2"},
        {0, 1, {"1"}, "1"},
        {3, 5, {"1", "3", "5", "15"}, "5"},
        {40, 1, {"1", "2", "4", "5", "8", "10", "20"}, "1"},
        {8, 64, {"1", "2", "4", "8", "16", "32"}, ""},
    };
    long long id = 200;
    for (const auto& c : cases) {
        // A fresh id for every case, starting at 201, so each case selects a device of its own.
        Device& device = select(++id, 4, c.height);
        device.setDivisor(c.divisor);
        show(device);
        EXPECT_EQ(divisors(), c.items) << "height " << c.height << " divisor " << c.divisor;
        EXPECT_EQ(form.mpDivisor->currentText().toStdString(), c.selected)
            << "height " << c.height << " divisor " << c.divisor;
        EXPECT_FALSE(form.mpDivisor->isHidden());
    }
    EXPECT_EQ(editsPosted(), 0);

    Device& nodeOutput = select(++id, 4, 8);
    // Device id and TrellForce node id both 77 make this device a node's output.
    nodeOutput.setDeviceId(77);
    nodeOutput.setTrellForceNodeID(77);
    show(nodeOutput);
    EXPECT_TRUE(form.mpDivisor->isHidden()) << "a node's output is divided on the node";
    EXPECT_TRUE(form.mpDivisorLabel->isHidden());
}

TEST_F(DevicePropertiesTest, AnArtNetDeviceShowsItsAddressAndKeepsItsNameEditableWhenUnmapped) {
    // Unmapped, so the panel must keep the name editable while the mapping inputs stay disabled.
    Device& device = select(301, 2, 2, DEVICE_TYPE_ARTNET, false);
    device.setManufacturerName("Lumen");
    device.setDeviceIP("ip adress");
    device.setSubnet(3);
    device.setUniverse(7);
    device.setChannel(129);
    show(device);

    EXPECT_FALSE(form.mpArtNetDeviceInfoFrame->isHidden());
    EXPECT_TRUE(form.mpDeviceInfoFrame->isHidden());
    EXPECT_EQ(form.mpArtNetDevicePropertiesTitle->text(), "Device Properties [Art-Net]");
    EXPECT_EQ(form.mpArtNetManufacturer->text(), "Lumen");
    // With no custom name set, the panel shows the name the world gave the device, "Bar " and its
    // id.
    EXPECT_EQ(form.mpArtNetDeviceName->text(), "Bar 301");
    EXPECT_EQ(form.mpArtNetDeviceSize->text(), "2x2");
    EXPECT_EQ(form.mpSubnetSpinBox->value(), 3);
    EXPECT_EQ(form.mpUniverseSpinBox->value(), 7);
    EXPECT_EQ(form.mpChannelSpinBox->value(), 129);
    EXPECT_TRUE(form.mpArtNetDeviceName->isEnabled());
    for (QWidget* input : std::initializer_list<QWidget*>{form.mpSubnetSpinBox, form.mpPositionX,
                                                          form.mpMappingRotationSpinBox, form.mpHFlipCheckBox})
        EXPECT_FALSE(input->isEnabled()) << input->objectName().toStdString();
    EXPECT_EQ(editsPosted(), 0);
}

TEST_F(DevicePropertiesTest, AZoneShowsItsRectangleAndNothingOfADevice) {
    show(select(401, 4, 4));
    // The arguments read as top 2, left 3, bottom 12, right 23: the panel shows X 3, Y 2, width 23
    // - 3 = 20 and height 12 - 2 = 10.
    Zone* stage = addZone("Stage", 2, 3, 12, 23);
    showZone(*stage);
    // A device was shown first, so the checks below prove the zone replaces it rather than mixing
    // with it.
    post(new GenericPEvent<Zone>(ZoneProperties, stage));

    EXPECT_DOUBLE_EQ(form.mpPositionX->value(), 3);
    EXPECT_DOUBLE_EQ(form.mpPositionY->value(), 2);
    EXPECT_DOUBLE_EQ(form.mpSizeX->value(), 20);
    EXPECT_DOUBLE_EQ(form.mpSizeY->value(), 10);
    EXPECT_EQ(form.mpMappingPropertiesTitle->text(), "Mapping Properties Zone");
    // With no device the title keeps its trailing space and no type in brackets.
    EXPECT_EQ(form.mpDevicePropertiesTitle->text(), "Device Properties ");
    EXPECT_TRUE(form.mpMappingRotationSpinBox->isHidden());
    EXPECT_TRUE(form.mpDeviceName->isHidden());
    EXPECT_TRUE(form.mpSubnetSpinBox->isHidden());
    EXPECT_FALSE(form.mpSizeX->isHidden());
    EXPECT_EQ(editsPosted(), 0);

    // An edit goes to the zone, not to the device shown before.
    form.mpSizeX->setValue(30);
    // Exactly one post among the two signals, and it is the zone's, so the earlier device received
    // nothing.
    EXPECT_EQ(postedAmong({DeviceWidthEdited, ZoneWidthEdited}), std::vector<int>({ZoneWidthEdited}));
    EXPECT_EQ(stage->getRight() - stage->getLeft(), 30);
    // One undo takes the width from 30 back to the 20 the zone was created with.
    undoLast();
    EXPECT_EQ(stage->getRight() - stage->getLeft(), 20);
}

TEST_F(DevicePropertiesTest, ClearingHidesEverythingAndLaterEditsGoNowhere) {
    show(select(501, 4, 4));
    post(PropertiesCleared);

    for (QWidget* widget : std::initializer_list<QWidget*>{form.mpDeviceName, form.mpSubnetSpinBox, form.mpPositionX,
                                                           form.mpMappingRotationSpinBox, form.mpHFlipCheckBox})
        EXPECT_TRUE(widget->isHidden()) << widget->objectName().toStdString();
    EXPECT_TRUE(form.mpDeviceName->text().isEmpty());
    // Clearing resets the channel box to 1, the lowest channel the box accepts.
    EXPECT_EQ(form.mpChannelSpinBox->value(), 1);
    EXPECT_EQ(form.mpDevicePropertiesTitle->text(), "Device Properties ");
    EXPECT_EQ(form.mpMappingPropertiesTitle->text(), "Mapping Properties ");
    EXPECT_FALSE(form.mpPositionX->isEnabled());

    // The slots are called directly, past the hidden and disabled widgets; with nothing selected
    // none of them may post.
    panel->positionXChanged(5);
    panel->rotationChanged(10);
    panel->subnetChanged(2);
    panel->divisorUpdated("2");
    EXPECT_EQ(editsPosted(), 0);
}

TEST_F(DevicePropertiesTest, RotationWrapsAroundAndUndoes) {
    Device& device = select(601, 4, 4);
    // From 359 one step up must wrap to 0 and one step down come back to 359, each step a command
    // of its own.
    device.setRotation(359);
    show(device);

    form.mpMappingRotationSpinBox->stepUp();
    EXPECT_EQ(form.mpMappingRotationSpinBox->value(), 0);
    EXPECT_EQ(application->getMappedDevice(601)->getRotation(), 0);
    form.mpMappingRotationSpinBox->stepDown();
    EXPECT_EQ(form.mpMappingRotationSpinBox->value(), 359);
    EXPECT_EQ(application->getMappedDevice(601)->getRotation(), 359);
    // Two steps give two commands on a stack that selecting and showing left empty.
    EXPECT_EQ(undo->stack.index(), 2);
    undoLast();
    // The first undo returns the state before the step down, 0; the second the original 359.
    EXPECT_EQ(application->getMappedDevice(601)->getRotation(), 0);
    undoLast();
    EXPECT_EQ(application->getMappedDevice(601)->getRotation(), 359);
}

TEST_F(DevicePropertiesTest, EditsReachTheModelAndUndo) {
    const struct {
        const char* name;
        std::function<void(MainForm*)> edit;
        std::function<int(const Device&)> read;
        int before, after;
    } cases[] = {
        {"horizontal flip", [](MainForm* f) { f->mpHFlipCheckBox->click(); },
         [](const Device& d) { return d.getFlipHorizontal(); }, 0, 1},
        {"vertical flip", [](MainForm* f) { f->mpVFlipCheckBox->click(); },
         [](const Device& d) { return d.getFlipVertical(); }, 0, 1},
        {"divisor", [](MainForm* f) { f->mpDivisor->setCurrentIndex(f->mpDivisor->findText("4")); },
         [](const Device& d) { return d.getDivisor(); }, 1, 4},
        {"position x", [](MainForm* f) { f->mpPositionX->setValue(12); },
         [](const Device& d) { return static_cast<int>(d.getTopLeftCoordinate().x); }, 2, 12},
        {"height", [](MainForm* f) { f->mpSizeY->setValue(6); },
         [](const Device& d) { return static_cast<int>(d.getSize().height); }, 8, 6},
    };
    long long id = 700;
    for (const auto& c : cases) {
        Device& device = select(++id, 16, 8);
        // Divisor 1 is the "before" value the divisor case expects after the undo.
        device.setDivisor(1);
        show(device);
        // Taken before the edit so each case checks that it pushes exactly one command.
        const int pushed = undo->stack.index();
        c.edit(&form);
        EXPECT_EQ(undo->stack.index(), pushed + 1) << c.name;
        // Read through the application so the check sees the model's device after the command ran,
        // not only the widget.
        EXPECT_EQ(c.read(*application->getMappedDevice(id)), c.after) << c.name;
        undoLast();
        EXPECT_EQ(c.read(*application->getMappedDevice(id)), c.before) << c.name;
    }
}

// A number typed digit by digit is one edit when Return takes it: the partial
// numbers on the way are neither edits nor undo steps.
TEST_F(DevicePropertiesTest, ANumberTypedIntoABoxIsOneEditAndOneUndoStep) {
    const struct {
        const char* name;
        QAbstractSpinBox* (*box)(MainForm*);
        const char* typed;
        // The signal whose single post is counted; a rotation is checked through the pushed undo
        // command instead.
        Signal posted;
        std::function<int(const Device&)> read;
        int before, after;
    } cases[] = {
        {"width", [](MainForm* f) -> QAbstractSpinBox* { return f->mpSizeX; }, "120", DeviceWidthEdited,
         [](const Device& d) { return static_cast<int>(d.getSize().width); }, 16, 120},
        {"position y", [](MainForm* f) -> QAbstractSpinBox* { return f->mpPositionY; }, "30", DevicePositionYEdited,
         [](const Device& d) { return static_cast<int>(d.getTopLeftCoordinate().y); }, 4, 30},
        {"rotation", [](MainForm* f) -> QAbstractSpinBox* { return f->mpMappingRotationSpinBox; }, "180",
         PushUndoCommand, [](const Device& d) { return d.getRotation(); }, 0, 180},
    };
    long long id = 750;
    for (const auto& c : cases) {
        Device& device = select(++id, 16, 8);
        show(device);
        // Widths start at 16, the top edge at 8 - 8/2 = 4 and the rotation at 0.
        ASSERT_EQ(c.read(device), c.before) << c.name;
        // Cleared so the count below covers only this typing and not the filling of the panel.
        recorder->clear();
        const int pushed = undo->stack.index();
        QAbstractSpinBox* box = c.box(&form);
        // Selecting all makes the typed digits replace the value instead of joining it.
        box->selectAll();
        QTest::keyClicks(box, c.typed);
        // Return commits the typed number; the partial values 1 and 12 of "120" must have posted
        // nothing.
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(postedAmong({c.posted}).size(), 1u) << c.name;
        EXPECT_EQ(undo->stack.index(), pushed + 1) << c.name;
        EXPECT_EQ(c.read(*application->getMappedDevice(id)), c.after) << c.name;
        undoLast();
        EXPECT_EQ(c.read(*application->getMappedDevice(id)), c.before) << c.name;
    }
}

TEST_F(DevicePropertiesTest, ArtNetAddressEditsReachTheModelWithinTheEngineRanges) {
    Device& device = select(801, 2, 2, DEVICE_TYPE_ARTNET);
    show(device);

    // Three edits, three commands; the single undo below reverts only the channel.
    form.mpSubnetSpinBox->setValue(4);
    form.mpUniverseSpinBox->setValue(9);
    form.mpChannelSpinBox->setValue(300);
    const Device* model = application->getMappedDevice(801);
    EXPECT_EQ(model->getSubnet(), 4);
    EXPECT_EQ(model->getUniverse(), 9);
    EXPECT_EQ(model->getChannel(), 300);
    undoLast();
    // Back to the channel the device had before the edit, 1.
    EXPECT_EQ(model->getChannel(), 1);

    // Values from anywhere but the boxes are held to the addressing the project file accepts.
    const struct {
        // Pointer to the panel slot, called directly with values the spin boxes would never
        // produce.
        void (DeviceProperties::*slot)(int);
        int value;
        Signal signal;
        // A double because the edit events carry their value as double.
        double posted;
    } cases[] = {
        {&DeviceProperties::subnetChanged, 99, DeviceSubnetEdited, 15},
        {&DeviceProperties::subnetChanged, -3, DeviceSubnetEdited, 0},
        {&DeviceProperties::universeChanged, 16, DeviceUniverseEdited, 15},
        {&DeviceProperties::channelChanged, 0, DeviceChannelEdited, 1},
        {&DeviceProperties::channelChanged, 513, DeviceChannelEdited, 512},
    };
    for (const auto& c : cases) {
        ((*panel).*c.slot)(c.value);
        // The last recorded event of this signal; the assertion stops the case if the slot posted
        // none.
        auto last = recorder->last<GenericIdEvent<double>>(c.signal);
        ASSERT_TRUE(last);
        EXPECT_EQ(last->getData(), c.posted) << "value " << c.value;
        // The event names the selected device, 801.
        EXPECT_EQ(last->getId(), 801);
    }
    // The boxes carry the same limits the slots enforce.
    EXPECT_EQ(form.mpSubnetSpinBox->maximum(), 15);
    EXPECT_EQ(form.mpChannelSpinBox->minimum(), 1);
}

TEST_F(DevicePropertiesTest, RenamingPushesOnlyChangedNamesAndUndoes) {
    // The cast gives the initializer list one element type for both name edits.
    for (QLineEdit* edit : {static_cast<QLineEdit*>(form.mpDeviceName), form.mpArtNetDeviceName}) {
        const bool artNet = edit == form.mpArtNetDeviceName;
        const long long id = artNet ? 902 : 901;
        Device& device = select(id, 4, 4, artNet ? DEVICE_TYPE_ARTNET : DEVICE_TYPE_TRELLNET);
        show(device);
        const int pushed = undo->stack.index();
        // Finishing an edit with the text unchanged must push nothing.
        emit edit->editingFinished();
        EXPECT_EQ(undo->stack.index(), pushed) << "an unchanged name was pushed";

        // A non-ASCII name checks that the text survives the round trip from QString to the
        // model's std::string as UTF-8.
        edit->setText(QString::fromUtf8("Bühne links"));
        emit edit->editingFinished();
        EXPECT_EQ(application->getMappedDevice(id)->getDeviceCustomName(), "Bühne links");
        undoLast();
        // Undo restores the world's default name, "Bar " and the id.
        EXPECT_EQ(application->getMappedDevice(id)->getDeviceCustomName(), "Bar " + std::to_string(id));
    }
}

TEST_F(DevicePropertiesTest, SnappingShowsWholeNumbersWithoutPostingEdits) {
    Device& device = select(1001, 5, 3);
    show(device);
    // Snapping on must show position and size without decimals, and switching it back gives two.
    post(new GenericEvent<int>(SnapToGridChanged, 1));
    for (QDoubleSpinBox* box : {form.mpPositionX, form.mpPositionY, form.mpSizeX, form.mpSizeY})
        EXPECT_EQ(box->decimals(), 0) << box->objectName().toStdString();
    post(new GenericEvent<int>(SnapToGridChanged, 0));
    EXPECT_EQ(form.mpPositionX->decimals(), 2);
    // Changing the decimals reformats the values, which must not be taken for edits.
    EXPECT_EQ(editsPosted(), 0);
}

TEST_F(DevicePropertiesTest, ASelectionPostedOnAnotherThreadFillsThePanelOnTheGuiThread) {
    Device& device = select(1101, 6, 2);
    // The selection is posted from a thread other than the GUI thread.
    std::thread poster([&] { post(new GenericPEvent<Device>(SelectedDeviceChanged, &device)); });
    poster.join();
    // Right after the join the panel must not yet show the device: the widgets change only when
    // the GUI thread handles the event.
    EXPECT_NE(form.mpDeviceSize->text(), "6x2") << "a widget was touched off the GUI thread";
    QCoreApplication::processEvents();
    EXPECT_EQ(form.mpDeviceSize->text(), "6x2");
}

// ---------------------------------------------------------------- TrellForce node page

TrellForceNode node(unsigned id, unsigned width) {
    TrellNetNames names{};
    // The name array is zero-initialised and strncpy copies at most its size minus one, so the
    // last byte stays a terminator.
    std::strncpy(names.name, "Quad", sizeof names.name - 1);
    TrellNetInterfaceDecription description{};
    description.nodeId = id;
    TrellNetInterfaceFormat format{};
    format.groupSize = 2;
    TrellForceNode result(names, description, format);
    // Two formats, ids 1 and 2, that the group widgets can offer.
    result.addFormat(NodeBuilder::format(1, "WS2811"));
    result.addFormat(NodeBuilder::format(2, "APA102"));
    // Two groups of two outputs each, numbered 1 to 4 across the groups, every output of the given
    // LED length.
    for (unsigned g = 0; g < 2; ++g) {
        TrellForceNodeGroup group(1);
        for (unsigned o = 0; o < 2; ++o)
            group.addOutputState(o, NodeBuilder::output({g * 2 + o + 1, width, 0, "", 0}));
        result.addGroup(group);
    }
    return result;
}

TEST_F(DevicePropertiesTest, ANodeGetsOneGroupWidgetPerGroupReusedForTheSameShape) {
    post(new GenericEvent<TrellForceNode>(TrellForceNodeProperties, node(77, 100)));
    EXPECT_EQ(form.nodeAndDeviceProperties->currentIndex(), 1);
    auto widgets = form.nodeAndDeviceProperties->widget(1)->findChildren<TrellForceLEDGroupWidget*>();
    // One widget per group: two groups, two widgets.
    ASSERT_EQ(widgets.size(), 2);

    post(new GenericEvent<TrellForceNode>(TrellForceNodeProperties, node(78, 50)));
    // A node of the same groups and outputs keeps the same widget objects, while the lengths
    // change from 100 to 50.
    EXPECT_EQ(form.nodeAndDeviceProperties->widget(1)->findChildren<TrellForceLEDGroupWidget*>(), widgets)
        << "widgets of the same shape are refreshed, not rebuilt";
    // Output 4 is the second output of the second group.
    EXPECT_EQ(stripLength(4), 50);

    // An edit on the page names the node shown.
    emit widgets[1]->notifyGroupProtocolChanged(1, 2);
    auto edited = recorder->last<GenericTripletEvent<unsigned, unsigned, unsigned>>(TrellForceGroupProtocolEdited);
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->getFirst(), 78u);
    EXPECT_EQ(edited->getSecond(), 1u);
    EXPECT_EQ(edited->getThird(), 2u);
    // The length edit keeps the signal's last two arguments, output 2 and length 64, behind the
    // node id 78.
    emit widgets[0]->notifyOutputLengthChanged(0, 1, 2, 64);
    auto length = recorder->last<GenericTripletEvent<unsigned, unsigned, unsigned>>(TrellForceOutputLengthEdited);
    ASSERT_TRUE(length);
    EXPECT_EQ(length->getFirst(), 78u);
    EXPECT_EQ(length->getSecond(), 2u);
    EXPECT_EQ(length->getThird(), 64u);
}

TEST_F(DevicePropertiesTest, NodeUpdatesFromThePollingThreadReachTheWidgetsOnTheGuiThread) {
    post(new GenericEvent<TrellForceNode>(TrellForceNodeProperties, node(77, 100)));
    // The spy records each emission of the panel's signal that carries a node toward the widgets.
    QSignalSpy refreshed(panel.get(), &DeviceProperties::callUpdateTrellForceNodeGroups);
    std::thread poller([&] {
        TrellForceNodesUpdateEvent::NodeList nodes;
        nodes.push_back(std::make_unique<TrellForceNode>(node(12, 30)));
        nodes.push_back(std::make_unique<TrellForceNode>(node(77, 60)));
        // The list holds node 12 and the shown node 77; the single update that follows is for node
        // 12 only.
        post(new TrellForceNodesUpdateEvent(TrellForceNodesUpdate, nodes));
        post(new TrellForceNodeUpdateEvent(TrellForceNodeUpdate, node(12, 40)));
    });
    poller.join();
    // Both posts have emitted the signal by the time the poller thread is joined, before the GUI
    // thread has run.
    ASSERT_EQ(refreshed.count(), 2);
    EXPECT_EQ(refreshed.at(0).at(0).value<TrellForceNode>().getID(), 77u) << "the shown node is picked from the list";
    QCoreApplication::processEvents();
    // Output 1 shows 60 from node 77 of the list, not 40 from node 12's update.
    EXPECT_EQ(stripLength(1), 60) << "the shown node's update reaches the widgets; another node's does not";
}

}  // namespace
