/*
 * Ties a colour bar to two range handles and two slope handles whose maximum is half the bar's
 * step count. The right handles hold half-widths and the left ones hold half minus that, so each
 * pair mirrors around the middle. Each slider slot moves its partner through quiet setters and
 * emits keyingRangeChanged with the bar's offset, the value in the middle, and twice the right
 * handles' values. Presses and releases of the bar or any handle become the start and end signals.
 * setValues places everything without emitting anything.
 */
#include "visualsettings/KeyingRangeWidget.h"

#include <QSlider>

#include "ui_KeyingRangeWidget.h"
#include "visualsettings/ColorBarWidget.h"

namespace {

// Sets a slider without its signals: the widget keeps its handles in step itself.
void quietly(QSlider* slider, int value) {
    // The earlier blocked state is restored rather than cleared, so a caller that blocked signals
    // keeps them blocked.
    const bool blocked = slider->blockSignals(true);
    slider->setValue(value);
    slider->blockSignals(blocked);
}

}  // namespace

KeyingRangeWidget::KeyingRangeWidget(QWidget* parent) : QWidget(parent), ui(new Ui::KeyingRange) {
    ui->setupUi(this);
    connect(ui->colorBar, &ColorBarWidget::colorBarPressed, this, &KeyingRangeWidget::componentPressed);
    connect(ui->colorBar, &ColorBarWidget::colorsPositionChanged, this, &KeyingRangeWidget::colorsPositionChanged);
    connect(ui->colorBar, &ColorBarWidget::colorBarReleased, this, &KeyingRangeWidget::componentReleased);
    // A press and release of any handle, like those of the bar, bracket one change.
    for (QSlider* slider : {ui->rangeLeftSlider, ui->rangeRightSlider, ui->slopeLeftSlider, ui->slopeRightSlider}) {
        connect(slider, &QSlider::sliderPressed, this, &KeyingRangeWidget::componentPressed);
        connect(slider, &QSlider::sliderReleased, this, &KeyingRangeWidget::componentReleased);
    }
    connect(ui->rangeLeftSlider, &QSlider::valueChanged, this, &KeyingRangeWidget::rangeLeftSliderValueChanged);
    connect(ui->rangeRightSlider, &QSlider::valueChanged, this, &KeyingRangeWidget::rangeRightSliderValueChanged);
    connect(ui->slopeLeftSlider, &QSlider::valueChanged, this, &KeyingRangeWidget::slopeLeftSliderValueChanged);
    connect(ui->slopeRightSlider, &QSlider::valueChanged, this, &KeyingRangeWidget::slopeRightSliderValueChanged);
}

KeyingRangeWidget::~KeyingRangeWidget() = default;

ColorBarWidget* KeyingRangeWidget::colorBar() const { return ui->colorBar; }

// Half the bar's steps: 127 for hues (255 / 2) and 100 for luminance.
int KeyingRangeWidget::half() const { return ui->colorBar->getHalfCount(); }

void KeyingRangeWidget::setLuminanceMode() {
    // The bar's step count changes first, so the maxima below use the new mode's half.
    ui->colorBar->setLuminanceMode();
    updateSliderMaxima();
    setSlidersEnabled(true);
}

void KeyingRangeWidget::setChrominanceMode() {
    ui->colorBar->setHueMode();
    updateSliderMaxima();
    setSlidersEnabled(true);
}

void KeyingRangeWidget::updateSliderMaxima() {
    // Clamping a handle to the new maximum is no edit of the user's.
    for (QSlider* slider : {ui->rangeLeftSlider, ui->rangeRightSlider, ui->slopeLeftSlider, ui->slopeRightSlider}) {
        // The handles' maximum moves with the mode, e.g. 127 in hue mode and 100 in luminance
        // mode.
        const bool blocked = slider->blockSignals(true);
        slider->setMaximum(half());
        slider->blockSignals(blocked);
    }
}

void KeyingRangeWidget::setSlidersEnabled(bool enabled) {
    for (QSlider* slider : {ui->rangeLeftSlider, ui->rangeRightSlider, ui->slopeLeftSlider, ui->slopeRightSlider}) {
        slider->setEnabled(enabled);
        // Disabled handles are also hidden, so an empty widget shows only the bar.
        slider->setVisible(enabled);
    }
}

void KeyingRangeWidget::reset() {
    ui->colorBar->reset();
    setSlidersEnabled(false);
}

void KeyingRangeWidget::setRangeLeft(int value) {
    quietly(ui->rangeLeftSlider, value);
    // Keeps the left slope handle no further right than the left range handle: with half 100 and
    // the range left at 80, a slope left of 85 drops to 80.
    if (value < ui->slopeLeftSlider->value()) setSlopeLeft(value);
}

void KeyingRangeWidget::setRangeRight(int value) {
    quietly(ui->rangeRightSlider, value);
    // Keeps the right slope handle at least the right range handle, so the slope is never narrower
    // than the width.
    if (ui->slopeRightSlider->value() < value) setSlopeRight(value);
}

void KeyingRangeWidget::setSlopeLeft(int value) { quietly(ui->slopeLeftSlider, value); }

void KeyingRangeWidget::setSlopeRight(int value) { quietly(ui->slopeRightSlider, value); }

void KeyingRangeWidget::setValues(int offset, int center, int width, int slope) {
    // A negative offset means place the bar by its centre value; any other offset rotates the bar
    // directly.
    if (offset < 0)
        ui->colorBar->setCenter(center);
    else
        ui->colorBar->setOffset(offset);
    // Halves are floored: with half 100, width 40 and slope 60, the handles read 80 and 20 above
    // and 70 and 30 below, while width 15 gives 7 and reports back as 14.
    setRangeLeft(half() - width / 2);
    setRangeRight(width / 2);
    setSlopeLeft(half() - slope / 2);
    setSlopeRight(slope / 2);
}

void KeyingRangeWidget::setValuesForced(int offset, int center, int width, int slope) {
    // The bar keeps forcing updates until its next press.
    ui->colorBar->setForceUpdate(true);
    setValues(offset, center, width, slope);
}

void KeyingRangeWidget::componentPressed() { Q_EMIT keyingRangeChangeStart(); }

void KeyingRangeWidget::componentReleased() { Q_EMIT keyingRangeChangeEnd(); }

void KeyingRangeWidget::colorsPositionChanged() { emitKeyingRangeChanged(); }

// The right handle mirrors the left: with half 100, the left moved to 70 puts the right at 30,
// lifting a right slope of 20 to 30 and dropping a left slope of 80 to 70.
void KeyingRangeWidget::rangeLeftSliderValueChanged(int value) {
    setRangeLeft(value);
    setRangeRight(half() - value);
    emitKeyingRangeChanged();
}

void KeyingRangeWidget::rangeRightSliderValueChanged(int value) {
    setRangeRight(value);
    setRangeLeft(half() - value);
    emitKeyingRangeChanged();
}

void KeyingRangeWidget::slopeLeftSliderValueChanged(int value) {
    // The left slope cannot pass the left range handle: with the range at 80, a drag to 90 snaps
    // back to 80 and the right slope becomes 20.
    const int range = ui->rangeLeftSlider->value();
    const int left = value > range ? range : value;
    setSlopeLeft(left);
    setSlopeRight(half() - left);
    emitKeyingRangeChanged();
}

void KeyingRangeWidget::slopeRightSliderValueChanged(int value) {
    const int range = ui->rangeRightSlider->value();
    // The right slope cannot fall below the right range handle, and the left one mirrors whatever
    // value is kept.
    const int right = value < range ? range : value;
    setSlopeRight(right);
    setSlopeLeft(half() - right);
    emitKeyingRangeChanged();
}

void KeyingRangeWidget::emitKeyingRangeChanged() {
    Q_EMIT keyingRangeChanged(keyingOffset(), keyingCenter(), keyingWidth(), keyingSlope());
}

// The centre is the bar's value at the middle position, whatever the rotation.
int KeyingRangeWidget::keyingCenter() const { return ui->colorBar->valueAt(half()); }
int KeyingRangeWidget::keyingOffset() const { return ui->colorBar->getOffset(); }
// Width and slope are read from the right handles only, so they are always even.
int KeyingRangeWidget::keyingWidth() const { return ui->rangeRightSlider->value() * 2; }
int KeyingRangeWidget::keyingSlope() const { return ui->slopeRightSlider->value() * 2; }
