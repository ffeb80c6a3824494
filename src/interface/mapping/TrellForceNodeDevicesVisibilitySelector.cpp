/*
 * A checkbox for the visibility of TrellForce node devices, built in two forms. Built without a
 * tree item, it controls all nodes, and its arrow opens a drop-down whose choices make every node
 * visible or none. Built with a tree item, the arrow is hidden and the box reports only its own
 * row's node. Both forms share setUp, which creates the drop-down hidden and connects the
 * checkbox.
 */
#include "mapping/TrellForceNodeDevicesVisibilitySelector.h"

#include "mapping/MappingResources.h"
#include "mapping/TrellForceNodeDevicesVisibilitySelectorDropDown.h"
#include "mapping/TrellForceNodeTreeWidgetItem.h"
#include "ui_TrellForceNodeDevicesVisibilitySelector.h"

TrellForceNodeDevicesVisibilitySelector::TrellForceNodeDevicesVisibilitySelector(QWidget* parent)
    : QWidget(parent), form(new Ui::TrellForceNodeDevicesVisibilitySelector) {
    setUp();
    connect(form->TrellForceNodeDevicesVisibilitySelectorDropDownArrow, &QPushButton::clicked, this,
            &TrellForceNodeDevicesVisibilitySelector::showDropDown);
    // dropDown exists only after setUp, so these connects must follow it.
    connect(dropDown, &TrellForceNodeDevicesVisibilitySelectorDropDown::setAllVisible, this,
            &TrellForceNodeDevicesVisibilitySelector::setAllVisible);
    connect(dropDown, &TrellForceNodeDevicesVisibilitySelectorDropDown::setNoneVisible, this,
            &TrellForceNodeDevicesVisibilitySelector::setNoneVisible);
}

TrellForceNodeDevicesVisibilitySelector::TrellForceNodeDevicesVisibilitySelector(QTreeWidgetItem* item,
                                                                                 QWidget* parent)
    : QWidget(parent), form(new Ui::TrellForceNodeDevicesVisibilitySelector), item(item) {
    setUp();
    // In the per-row form the drop-down is still created by setUp, but its arrow is hidden and
    // disabled, so it is never opened.
    form->TrellForceNodeDevicesVisibilitySelectorDropDownArrow->hide();
    form->TrellForceNodeDevicesVisibilitySelectorDropDownArrow->setEnabled(false);
}

TrellForceNodeDevicesVisibilitySelector::~TrellForceNodeDevicesVisibilitySelector() = default;

void TrellForceNodeDevicesVisibilitySelector::setUp() {
    MappingResources::init();
    form->setupUi(this);
    // Checked before the connect below, so the starting state raises no signal.
    form->TrellForceNodeDevicesVisibilitySelectorCheckBox->setChecked(true);
    dropDown = new TrellForceNodeDevicesVisibilitySelectorDropDown(this);
    // Registered by name with Qt's meta-type system, as signal arguments passed through queued
    // connections require.
    qRegisterMetaType<TrellForceNode>("TrellForceNode");
    connect(form->TrellForceNodeDevicesVisibilitySelectorCheckBox, &QCheckBox::stateChanged, this,
            &TrellForceNodeDevicesVisibilitySelector::showNodesDevicesChanged);
    dropDown->hide();
}

QCheckBox* TrellForceNodeDevicesVisibilitySelector::getCheckBox() const {
    return form->TrellForceNodeDevicesVisibilitySelectorCheckBox;
}

void TrellForceNodeDevicesVisibilitySelector::showNodesDevicesChanged(int state) {
    if (!item) {
        // Any state other than unchecked counts as visible, partially checked included.
        emit setTrellForceNodesDevicesVisible(state != 0);
        return;
    }
    // A row of another type emits nothing.
    if (auto* row = dynamic_cast<TrellForceNodeTreeWidgetItem*>(item))
        emit setTrellForceNodeDevicesVisible(row->getNode(), state != 0);
}

void TrellForceNodeDevicesVisibilitySelector::setAll(bool visible) {
    // Blocking keeps setChecked from also emitting through showNodesDevicesChanged, so the single
    // emit below is the only one.
    QCheckBox* box = form->TrellForceNodeDevicesVisibilitySelectorCheckBox;
    const bool blocked = box->blockSignals(true);
    box->setChecked(visible);
    box->blockSignals(blocked);
    emit setTrellForceNodesDevicesVisible(visible);
    hideDropDown();
}

void TrellForceNodeDevicesVisibilitySelector::setAllVisible() { setAll(true); }

void TrellForceNodeDevicesVisibilitySelector::setNoneVisible() { setAll(false); }

// Not blocked: a changed check state emits through showNodesDevicesChanged, while setting the same
// state emits nothing.
void TrellForceNodeDevicesVisibilitySelector::trellForceNodesDevicesVisibilityChanged(bool visible) {
    form->TrellForceNodeDevicesVisibilitySelectorCheckBox->setChecked(visible);
}

void TrellForceNodeDevicesVisibilitySelector::showDropDown() {
    // Placed at the selector's bottom-left corner, in screen coordinates.
    dropDown->move(mapToGlobal(QPoint(0, height())));
    dropDown->show();
}

void TrellForceNodeDevicesVisibilitySelector::hideDropDown() { dropDown->hide(); }
