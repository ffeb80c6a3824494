/*
 * Draws a ring of colour steps across the widget and lets the user turn it by dragging. Each mode
 * fills values and colors for count steps. stepAt maps a drawing position to a step through the
 * offset that painting, valueAt, colorAt, setCenter and drags all share. setOffset and setCenter
 * leave the offset alone while heldByUser() is true. reset greys the steps and disables the
 * widget.
 */
#include "visualsettings/ColorBarWidget.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const unsigned int kGrey = 0xBBBBBB;

// Each channel from 0 to 1 is scaled to 0..255 and truncated into 0xRRGGBB; packed(1, 0.5, 0)
// gives red 255 and green 127.
unsigned int packed(float red, float green, float blue) {
    return (static_cast<unsigned int>(red * 255) << 16) | (static_cast<unsigned int>(green * 255) << 8) |
           static_cast<unsigned int>(blue * 255);
}

// The fully saturated, full-brightness colour of a hue in degrees.
unsigned int hueColor(float hue) {
    // Each 60-degree sector holds one channel full and moves another linearly: hue 90 is sector 1
    // with f 0.5, giving red 127 and green 255.
    const int sector = static_cast<int>(hue / 60);
    const float f = hue / 60 - sector;
    switch (sector) {
    case 0:
        return packed(1, f, 0);
    case 1:
        return packed(1 - f, 1, 0);
    case 2:
        return packed(0, 1, f);
    case 3:
        return packed(0, 1 - f, 1);
    case 4:
        return packed(f, 0, 1);
    default:
        return packed(1, 0, 1 - f);
    }
}

}  // namespace

ColorBarWidget::ColorBarWidget(QWidget* parent) : QWidget(parent) { setHueMode(); }

void ColorBarWidget::setHueMode() {
    count = kHueSteps;
    for (int i = 0; i < count; ++i) {
        // For example, step 85 gets hue 30600 / 255 = 120, stored as value 120 and drawn pure
        // green.
        const float hue = static_cast<float>(i * 360) / 255.0f;
        values[i] = static_cast<int>(hue);
        colors[i] = hueColor(hue);
    }
    setEnabled(true);
    update();
}

void ColorBarWidget::setLuminanceMode() {
    count = kLuminanceSteps;
    for (int i = 0; i < count; ++i) {
        // The grey ramps up over the first 100 steps and back down after: steps 50 and 150 both
        // get level 0.5, value 128 and grey 127.
        const float level = i < 100 ? i / 100.0f : 1 - (i - 100) / 100.0f;
        values[i] = static_cast<int>(level * 256.0);
        const unsigned int grey = static_cast<unsigned int>(level * 255);
        colors[i] = (grey << 16) | (grey << 8) | grey;
    }
    setEnabled(true);
    update();
}

void ColorBarWidget::reset() {
    for (int i = 0; i < count; ++i) {
        values[i] = 0;
        colors[i] = kGrey;
    }
    // Only the first count steps are greyed, and the offset returns to zero, so the next mode
    // starts unturned.
    offset = 0;
    update();
    setEnabled(false);
}

int ColorBarWidget::stepAt(int position) const {
    // Adding count and fixing a negative remainder keeps the step in 0..count-1: with count 200
    // and offset 500, position 0 gives -300 % 200 = -100, then 100.
    const long long step = (static_cast<long long>(position) + count - offset) % count;
    return static_cast<int>(step < 0 ? step + count : step);
}

int ColorBarWidget::valueAt(int position) const { return values[stepAt(position)]; }

unsigned int ColorBarWidget::colorAt(int position) const { return colors[stepAt(position)]; }

void ColorBarWidget::setOffset(int newOffset) {
    if (heldByUser()) return;
    offset = newOffset;
    update();
}

void ColorBarWidget::setCenter(int value) {
    if (heldByUser()) return;
    for (int k = 0; k < count; ++k)
        if (values[k] == value) {
            // The first step holding the value is put at position getHalfCount(), where stepAt
            // returns k; with no match, the offset is kept.
            offset = getHalfCount() - k;
            break;
        }
    update();
}

void ColorBarWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const double stripe = static_cast<double>(width()) / count;
    for (int p = 0; p < count; ++p) {
        const int left = static_cast<int>(p * stripe);
        // Edges round down, so stripes narrower than a pixel may vanish: with width 100 and count
        // 200, position 0 is skipped and position 1 fills pixel 0.
        const int right = static_cast<int>((p + 1) * stripe) - 1;
        if (right < left) continue;
        const unsigned int colour = colors[stepAt(p)];
        painter.fillRect(QRect(left, 0, right - left + 1, height()), QColor::fromRgb(0xFF000000u | colour));
    }
}

void ColorBarWidget::mousePressEvent(QMouseEvent* event) {
    forceUpdate = false;
    dragging = true;
    lastPosition = event->position().toPoint();
    Q_EMIT colorBarPressed();
}

void ColorBarWidget::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging) return;
    const QPoint position = event->position().toPoint();
    // One pixel of travel is one step, whatever the stripes' width.
    offset = static_cast<int>((static_cast<long long>(offset) + position.x() - lastPosition.x()) % count);
    lastPosition = position;
    update();
    Q_EMIT colorsPositionChanged();
}

void ColorBarWidget::mouseReleaseEvent(QMouseEvent*) {
    // The signal goes out while dragging is still true.
    Q_EMIT colorBarReleased();
    dragging = false;
}
