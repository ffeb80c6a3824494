#include "mapping/CustomRotateDialog.h"

#include "ui_rotateDialog.h"

CustomRotateDialog::CustomRotateDialog(QWidget* parent) : QDialog(parent), form(new Ui::rotateDialog) {
    form->setupUi(this);
    // The angle is typed at once and Enter confirms it: without this the Ok
    // button, first in the form, takes the keys and the dialog closes on 0.
    form->mpMappingRotationSpinBox->setFocus();
    form->mpMappingRotationSpinBox->selectAll();
}

CustomRotateDialog::~CustomRotateDialog() = default;

int CustomRotateDialog::getAngle() const { return form->mpMappingRotationSpinBox->value(); }
