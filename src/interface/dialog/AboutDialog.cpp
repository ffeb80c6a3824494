/*
 * Sets up the about dialog from its generated form, adjusts its fonts and closes it from its one
 * button.
 */
#include "dialog/AboutDialog.h"

#include "common/FontAdjust.h"
#include "ui_AboutDialog.h"

namespace {
const int kTextPointSize = 10;
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent, Qt::WindowTitleHint), ui(new Ui::aboutDialog) {
    ui->setupUi(this);
    T_StaticSingleton<FontAdjust>::Instance().adjust(this);
    connect(ui->pushButton, &QPushButton::clicked, this, &AboutDialog::closeMe);
    QFont font = ui->aboutLabel->font();
    // This comes after the font adjustment, so the about text keeps this fixed point size.
    font.setPointSize(kTextPointSize);
    ui->aboutLabel->setFont(font);
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::closeMe() { close(); }
