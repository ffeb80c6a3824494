/*
 * Builds the pop-up of the all-nodes visibility selector from its form and turns clicks on its two
 * buttons into the setAllVisible and setNoneVisible signals. Qt::Popup makes it a top-level window
 * that closes when the user clicks outside it.
 */
#include "mapping/TrellForceNodeDevicesVisibilitySelectorDropDown.h"

#include "ui_TrellForceNodeDevicesVisibilitySelectorDropDown.h"

TrellForceNodeDevicesVisibilitySelectorDropDown::TrellForceNodeDevicesVisibilitySelectorDropDown(QWidget* parent)
    : QWidget(parent, Qt::Popup), form(new Ui::TrellForceNodeDevicesVisibilitySelectorDropDown) {
    form->setupUi(this);
    connect(form->setAllTrellForceNodesDevicesVisible, &QPushButton::clicked, this,
            &TrellForceNodeDevicesVisibilitySelectorDropDown::setAllVisible);
    connect(form->setNoneTrellForceNodesDevicesVisible, &QPushButton::clicked, this,
            &TrellForceNodeDevicesVisibilitySelectorDropDown::setNoneVisible);
}

TrellForceNodeDevicesVisibilitySelectorDropDown::~TrellForceNodeDevicesVisibilitySelectorDropDown() = default;
