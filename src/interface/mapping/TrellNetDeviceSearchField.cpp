/*
 * Builds the device search bar. Text edits in the input are re-emitted as filterChanged, and the
 * button opens a drop-down whose two device-kind signals are passed on as this widget's own. The
 * drop-down is created hidden as this widget's child and placed again each time it opens.
 */
#include "mapping/TrellNetDeviceSearchField.h"

#include "mapping/MappingResources.h"
#include "mapping/TrellNetDeviceSearchFieldDropDown.h"
#include "ui_TrellNetDevicesSearchField.h"

TrellNetDeviceSearchField::TrellNetDeviceSearchField(QWidget* parent)
    : QWidget(parent), form(new Ui::TrellNetDevicesSearchField) {
    MappingResources::init();
    form->setupUi(this);
    connect(form->TrellNetDevicesSearchFieldSearchDropDown, &QPushButton::clicked, this,
            &TrellNetDeviceSearchField::showDropDown);
    dropDown = new TrellNetDeviceSearchFieldDropDown(this);
    connect(form->TrellNetDevicesSearchFieldInput, &QLineEdit::textChanged, this,
            &TrellNetDeviceSearchField::filterChanged);
    connect(dropDown, &TrellNetDeviceSearchFieldDropDown::showTrellForceDevices, this,
            &TrellNetDeviceSearchField::showTrellForceDevices);
    connect(dropDown, &TrellNetDeviceSearchFieldDropDown::showStandaloneDevices, this,
            &TrellNetDeviceSearchField::showStandaloneDevices);
    dropDown->hide();
}

TrellNetDeviceSearchField::~TrellNetDeviceSearchField() = default;

void TrellNetDeviceSearchField::showDropDown() {
    // Right edges aligned, just below the button.
    QWidget* button = form->TrellNetDevicesSearchFieldSearchDropDown;
    const QPoint corner = button->mapToGlobal(QPoint(0, 0));
    // Example: a 24×24 button at global (500,100) with a drop-down 120 wide puts the drop-down at
    // (404,124).
    dropDown->move(corner.x() + button->width() - dropDown->width(), corner.y() + button->height());
    dropDown->show();
}

void TrellNetDeviceSearchField::hideDropDown() { dropDown->hide(); }
