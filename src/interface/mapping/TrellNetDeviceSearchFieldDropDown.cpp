/*
 * Builds the search field's pop-up from its form and turns each check box's state change into a
 * show-or-hide signal. Being a Qt::Popup, it is a top-level window that closes on a click outside
 * it.
 */
#include "mapping/TrellNetDeviceSearchFieldDropDown.h"

#include "ui_TrellNetDevicesSearchFieldDropDown.h"

TrellNetDeviceSearchFieldDropDown::TrellNetDeviceSearchFieldDropDown(QWidget* parent)
    : QWidget(parent, Qt::Popup), form(new Ui::TrellNetDevicesSearchFieldDropDown) {
    form->setupUi(this);
    connect(form->SearchShowTrellForceDevices, &QCheckBox::stateChanged, this,
            &TrellNetDeviceSearchFieldDropDown::showTrellForceDevicesChanged);
    connect(form->SearchShowStandaloneDevices, &QCheckBox::stateChanged, this,
            &TrellNetDeviceSearchFieldDropDown::showStandaloneDevicesChanged);
}

TrellNetDeviceSearchFieldDropDown::~TrellNetDeviceSearchFieldDropDown() = default;

// Any state other than unchecked (0) counts as shown, so a partially checked box shows the devices
// too.
void TrellNetDeviceSearchFieldDropDown::showTrellForceDevicesChanged(int state) { emit showTrellForceDevices(state != 0); }

void TrellNetDeviceSearchFieldDropDown::showStandaloneDevicesChanged(int state) { emit showStandaloneDevices(state != 0); }
