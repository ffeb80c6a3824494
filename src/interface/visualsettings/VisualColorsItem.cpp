/*
 * Each colour of a pattern cue gets one numbered row whose button shows that colour. The colour is
 * kept as a QColor and converted to and from the packed form through the shared ColorConverter.
 * setColor shows a colour without a signal. A click opens a colour dialog, and colorChanged is
 * emitted only when the user accepts a valid colour, after the button already shows it. The
 * button's events are also watched to give hover help.
 */
#include "visualsettings/VisualColorsItem.h"

#include <QColorDialog>

#include "common/ColorConverter.h"
#include "common/HoverHelp.h"
#include "common/ModalDialogs.h"
#include "ui_VisualColorsItem.h"

namespace {

ColorConverter& colors() { return T_StaticSingleton<ColorConverter>::Instance(); }

}  // namespace

VisualColorsItem::VisualColorsItem(QWidget* parent, unsigned long index)
    : QWidget(parent), ui(new Ui::VisualColorsItem), index(index), dialogParent(new QWidget()) {
    ui->setupUi(this);
    // The label counts from one, so index 0 reads "Color #1".
    ui->colorLabel->setText(tr("Color #%1").arg(index + 1));
    connect(ui->colorButton, &QPushButton::clicked, this, &VisualColorsItem::buttonClicked);
    ui->colorButton->installEventFilter(this);
}

// Takes this item off the button's filters before the form is freed.
VisualColorsItem::~VisualColorsItem() { ui->colorButton->removeEventFilter(this); }

void VisualColorsItem::showColor(const QColor& colour) {
    color = colour;
    QPalette palette = ui->colorButton->palette();
    palette.setBrush(QPalette::All, QPalette::Button, QBrush(colour, Qt::SolidPattern));
    ui->colorButton->setAutoFillBackground(true);
    ui->colorButton->setPalette(palette);
    // A style sheet outranks the palette once the button is polished.
    ui->colorButton->setStyleSheet(QString("background: %1;").arg(colour.name(QColor::HexArgb)));
}

// showColor emits nothing, so filling the panel from received settings never looks like a user
// edit.
void VisualColorsItem::setColor(unsigned int packedColor) { showColor(colors().toQColor(packedColor)); }

unsigned int VisualColorsItem::getColor() const { return colors().toPackedColor(color); }

void VisualColorsItem::buttonClicked() {
    // The dialog starts from the stored colour after a round trip through the packed form, so it
    // opens on exactly what getColor would report.
    QColorDialog dialog(colors().toQColor(getColor()), dialogParent.get());
    dialog.setWindowTitle(tr("Select Color"));
    dialog.setOption(QColorDialog::ShowAlphaChannel);
    if (ModalDialogs::exec(&dialog) != QDialog::Accepted) return;
    const QColor chosen = dialog.currentColor();
    // A cancel or an invalid choice leaves the colour and the button unchanged and emits nothing.
    if (!chosen.isValid()) return;
    showColor(chosen);
    Q_EMIT colorChanged();
}

bool VisualColorsItem::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->colorButton) HoverHelp::follow(event, tr("Click to choose a color to be used in the selected cue."));
    // Passes the event on, so the button still gets its clicks and hovers.
    return QWidget::eventFilter(watched, event);
}
