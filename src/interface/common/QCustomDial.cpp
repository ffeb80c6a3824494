/*
 * A rotary dial widget that keeps an int value: a mouse press records the starting value and
 * height, each move sets the value from the vertical distance dragged, clamped to the float
 * bounds, and painting draws the knob with a pointer and an arc in proportion to the value over
 * the maximum. setValue sends the same valueChanged signal but skips the clamping.
 */
#include "common/QCustomDial.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPaintEvent>

#include "model/MathTools.h"

namespace {

// Value change per pixel dragged upwards.
const int kDragStep = 4;
const int kSweepDegrees = 330;
const int kZeroDegrees = 15;

const QColor kBlack(0, 0, 0);
const QColor kRing(172, 172, 172);
const QColor kKnob(71, 71, 71);
const QColor kArc(255, 255, 255);

// 2147483520 is 2^31 - 128, the largest float below 2^31, so the later cast to int stays in range.
const float kLowestInt = -2147483520.0f;
const float kHighestInt = 2147483520.0f;

// Degrees of the sweep a value stands for; none without a usable maximum.
float sweepDegrees(int value, float maximum) {
    // Written as a negation so that a zero, negative or NaN maximum all give no sweep.
    if (!(maximum > 0.0f)) return 0.0f;
    // The product is taken in long long so that large values do not overflow int; for example, 500
    // with a maximum of 1000 gives 165 degrees.
    float degrees = static_cast<float>(static_cast<long long>(value) * kSweepDegrees) / maximum;
    return std::clamp(degrees, -100000.0f, 100000.0f);
}

}  // namespace

QCustomDial::QCustomDial(QWidget* parent) : QWidget(parent) {}

// A NaN value fails both comparisons and ends at the upper bound.
void QCustomDial::setValue(float value) {
    // Only values an int can hold are truncated; others are held at its ends.
    if (!(value > kLowestInt)) value = kLowestInt;
    if (!(value < kHighestInt)) value = kHighestInt;
    current = static_cast<int>(value);
    emit valueChanged(current);
    update();
}

void QCustomDial::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::OtherFocusReason);
    pressed = true;
    // Moves are measured from this value, not accumulated step by step.
    pressValue = current;
    pressY = event->position().toPoint().y();
    emit sliderPressed();
}

void QCustomDial::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed) return;
    // Screen y grows downwards, so dragging up gives a positive difference: pressed at y 20 and
    // moved to 15 gives pressValue + 20.
    current = pressValue + kDragStep * (pressY - event->position().toPoint().y());
    if (lowest > current) current = static_cast<int>(lowest);
    if (current > highest) current = static_cast<int>(highest);
    emit valueChanged(current);
    repaint();
}

void QCustomDial::mouseReleaseEvent(QMouseEvent*) {
    pressed = false;
    emit sliderReleased();
}

void QCustomDial::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setRenderHints(renderHints);

    painter.setPen(kBlack);
    painter.setBrush(QBrush(kBlack, Qt::SolidPattern));
    painter.drawEllipse(QRect(2, 2, 29, 29));
    painter.setPen(kRing);
    painter.setBrush(QBrush(kRing, Qt::SolidPattern));
    painter.drawEllipse(QRect(5, 5, 23, 23));
    painter.setPen(kKnob);
    painter.setBrush(QBrush(kKnob, Qt::SolidPattern));
    painter.drawEllipse(QRect(7, 7, 19, 19));

    QRect area = event->rect();
    QPoint centre(area.width() / 2, area.height() / 2);
    double x = centre.x();
    double y = 27;
    // The pointer starts at (centre x, 27), below the centre, and is turned by the sweep plus a
    // fixed 15-degree offset.
    int angle = static_cast<int>(sweepDegrees(current, highest)) + kZeroDegrees;
    MathTools::rotateCoordinates(centre.x(), centre.y(), x, y, angle);
    painter.setPen(QPen(QBrush(kRing), 2));
    painter.setBrush(kRing);
    painter.drawLine(centre, QPoint(static_cast<int>(x), static_cast<int>(y)));

    // Qt arc angles are in sixteenths of a degree; 4080 is 255 degrees, so the arc always ends
    // there, and for 500 of 1000 it runs from 90 to 255 degrees.
    float sweep = sweepDegrees(current, highest) * 16;
    painter.setPen(QPen(QBrush(kArc), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(2.0, 2.0, 29.0, 29.0), static_cast<int>(4080 - sweep), static_cast<int>(sweep));
}
