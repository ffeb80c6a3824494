#include "mapping/ResizeMappingCanvasDialog.h"

#include <cstdlib>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtCore/QVariant>
#include <QtWidgets/QApplication>

// The form's class is the generic "Dialog", which another form may use too:
// its compiled class is kept in a namespace of its own.
namespace resizecanvas {
#include "ui_resizecanvasdialog.h"
}

struct ResizeCanvasForm : resizecanvas::Ui::Dialog {};

ResizeMappingCanvasDialog::ResizeMappingCanvasDialog() : QDialog(nullptr), form(new ResizeCanvasForm) {
    form->setupUi(this);
}

ResizeMappingCanvasDialog::~ResizeMappingCanvasDialog() = default;

void ResizeMappingCanvasDialog::setCanvasSize(double width, double height) {
    form->lineEditWidth->setText(QString::asprintf("%d", static_cast<int>(width)));
    form->lineEditHeight->setText(QString::asprintf("%d", static_cast<int>(height)));
}

SizeF ResizeMappingCanvasDialog::getCanvasSize() const {
    return SizeF(std::atoi(form->lineEditWidth->text().toLatin1().constData()),
                 std::atoi(form->lineEditHeight->text().toLatin1().constData()));
}
