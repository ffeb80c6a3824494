#include "mapping/CustomRotateDialog.h"

#include "ui_rotateDialog.h"

CustomRotateDialog::CustomRotateDialog(QWidget* parent) : QDialog(parent), form(new Ui::rotateDialog) {
    form->setupUi(this);
}

CustomRotateDialog::~CustomRotateDialog() = default;

int CustomRotateDialog::getAngle() const { return form->mpMappingRotationSpinBox->value(); }
