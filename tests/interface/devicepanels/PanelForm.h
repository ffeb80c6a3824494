/*
 * Declares a form that holds one pointer per named widget of the mapping page's property and
 * creation panels, plus a setupUi that builds them all under one root widget. A single X-macro
 * list drives both the member declarations and their construction, so an entry added to the list
 * gets a member, an object name equal to its member name, and a place in the root's vertical
 * layout. Every pointer starts null until setupUi runs. setupUi also gives the stacked widget its
 * two pages, with the grid layout on the second, and sets the spin-box ranges and the one protocol
 * entry.
 */
#pragma once

// The mapping page's property and creation widgets under the main form's
// object names, each of the form's class.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWidget>

#include "common/ComboBox.h"
#include "common/DoubleSpinBox.h"
#include "common/LineEdit.h"
#include "common/SpinBox.h"

// Widgets are reached by their member names, and those same names are also their Qt object names,
// so code that looks widgets up with findChild finds the same objects.
struct PanelForm {
// Turns one list entry into a member of that class and name, initialised to null.
#define PANEL_WIDGET(Class, name) Class* name = nullptr;
// Each X(Class, name) entry is expanded twice: into a member by PANEL_WIDGET, and into its
// construction inside setupUi by PANEL_MAKE. The name is stringified for the object name, so
// renaming an entry also renames the widget object.
#define PANEL_WIDGETS(X)                                                                                           \
    X(QStackedWidget, nodeAndDeviceProperties)                                                                     \
    X(QLabel, mpDevicePropertiesTitle) X(QLabel, mpArtNetDevicePropertiesTitle) X(QLabel, mpMappingPropertiesTitle) \
    X(QFrame, mpDeviceInfoFrame) X(LineEdit, mpDeviceName) X(QLineEdit, mpDeviceManufacturer)                      \
    X(QLabel, mpDeviceSize) X(ComboBox, mpDivisor) X(QLabel, mpIPAddress) X(QLabel, mpTrellNetId)                  \
    X(QFrame, mpArtNetDeviceInfoFrame) X(QLineEdit, mpArtNetManufacturer) X(QLineEdit, mpArtNetDeviceName)         \
    X(QLabel, mpArtNetIPAddress) X(QSpinBox, mpSubnetSpinBox) X(QSpinBox, mpUniverseSpinBox)                       \
    X(QSpinBox, mpChannelSpinBox) X(QLabel, mpArtNetDeviceSize) X(DoubleSpinBox, mpPositionX)                      \
    X(DoubleSpinBox, mpPositionY) X(DoubleSpinBox, mpSizeX) X(DoubleSpinBox, mpSizeY)                              \
    X(SpinBox, mpMappingRotationSpinBox) X(QCheckBox, mpHFlipCheckBox) X(QCheckBox, mpVFlipCheckBox)               \
    X(QLabel, mpDeviceNameLabel) X(QLabel, mpDeviceManufacturerLabel) X(QLabel, mpDeviceSizeLabel)                 \
    X(QLabel, mpDivisorLabel) X(QLabel, mpIPAddressLabel) X(QLabel, mpTrellNetIdLabel)                             \
    X(QLabel, mpArtNetManufacturerLabel) X(QLabel, mpArtNetDeviceNameLabel) X(QLabel, mpArtNetIPAddressLabel)      \
    X(QLabel, mpArtNetSubnetLabel) X(QLabel, mpArtNetUniverseLabel) X(QLabel, mpArtNetChannelLabel)                \
    X(QLabel, mpArtNetDeviceSizeLabel) X(QLabel, mpPositionXLabel) X(QLabel, mpPositionYLabel)                     \
    X(QLabel, mpSizeXLabel) X(QLabel, mpSizeYLabel) X(QLabel, mpMappingRotationLabel)                              \
    X(QLabel, mpHorizontalFlipLabel) X(QLabel, mpVerticalFlipLabel) X(QLabel, mpPreviewTitle)                      \
    X(QLabel, mpZonesHeaderLabel) X(QLabel, mpDevicesHeaderLabel) X(QLabel, mpCreateDeviceTitle)                   \
    X(QLabel, connectedNodesTitle) X(QLabel, nodePropertiesLEDTitle) X(QFrame, mpCreateDeviceTitleFrame)           \
    X(QLabel, mpCreateDeviceArrow) X(QFrame, mpCreateDeviceFrame) X(QComboBox, mpCreateDeviceProtocolComboBox)     \
    X(QComboBox, mpCreateDeviceManufacturerComboBox) X(QComboBox, mpCreateDeviceDeviceComboBox)                    \
    X(QPushButton, mpCreateDeviceCreateButton)
    // Expands the list into the pointer members, in list order.
    PANEL_WIDGETS(PANEL_WIDGET)
    QGridLayout* trellForceLEDGroupsGrid = nullptr;

    // Creates every listed widget as a child of root, so root owns them and deletes them with
    // itself.
    void setupUi(QWidget* root) {
        auto* layout = new QVBoxLayout(root);
// The stringified member name becomes the object name; widgets are added to the layout in list
// order.
#define PANEL_MAKE(Class, name)    \
    name = new Class(root);        \
    name->setObjectName(#name);    \
    layout->addWidget(name);
        PANEL_WIDGETS(PANEL_MAKE)
#undef PANEL_MAKE
        auto* devicePage = new QWidget(nodeAndDeviceProperties);
        auto* nodePage = new QWidget(nodeAndDeviceProperties);
        // The grid is installed as the node page's layout, so widgets later added to it appear on
        // page 1.
        trellForceLEDGroupsGrid = new QGridLayout(nodePage);
        nodeAndDeviceProperties->addWidget(devicePage);
        nodeAndDeviceProperties->addWidget(nodePage);
        // With this one entry the protocol box's current index is 0.
        mpCreateDeviceProtocolComboBox->addItem("Art-Net");
        // Positions may go negative; sizes below start at 1.
        mpPositionX->setRange(-999, 999.99);
        mpPositionY->setRange(-999, 999.99);
        mpSizeX->setRange(1, 999.99);
        mpSizeY->setRange(1, 999.99);
        // The rotation box accepts -1 through 360, both ends inclusive.
        mpMappingRotationSpinBox->setRange(-1, 360);
    }
#undef PANEL_WIDGETS
#undef PANEL_WIDGET
};
