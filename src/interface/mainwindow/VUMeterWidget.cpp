#include "mainwindow/VUMeterWidget.h"

#include <algorithm>

#include <QMutexLocker>
#include <QPainter>
#include <QStyleOption>

VUMeterWidget::VUMeterWidget(QWidget* parent) : QWidget(parent) {
    for (int i = 0; i < kColourCount; ++i) colours[i] = colourEntry(i);
}

uint32_t VUMeterWidget::colourEntry(int i) {
    uint32_t red = i < 50 ? 5u * i : 250u;
    uint32_t green = i < 50 ? 250u : 500u - 5u * i;
    return (red << 16) | (green << 8);
}

unsigned int VUMeterWidget::volumeLevel() const {
    QMutexLocker locker(&mutex);
    return level;
}

void VUMeterWidget::setVolumeLevel(unsigned int newLevel) {
    QMutexLocker locker(&mutex);
    level = newLevel;
    update();
}

void VUMeterWidget::paintEvent(QPaintEvent*) {
    QMutexLocker locker(&mutex);
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    // A level of n draws n - 1 bars. Compared as is: times 100 it would wrap for huge levels.
    if (level < 2) return;
    const double step = (width() - 2) / 100.0;
    const int barWidth = static_cast<int>(1 + step);
    const int top = 1;
    const int bottom = height() - 2;
    // Past bar 200 every bar starts beyond the right edge at any width of 3 or
    // more (and on the same column below that), so a huge level costs no more.
    const unsigned int bars = std::min<unsigned int>(level - 1, 201u);
    for (unsigned int i = 0; i < bars; ++i) {
        const int x = static_cast<int>(i * step + 1.0);
        if (x >= width() && step > 0) break;
        const QColor colour = QColor::fromRgb(colours[std::min<unsigned int>(i, kColourCount - 1)] | 0xFF000000u);
        painter.fillRect(QRect(QPoint(x, top), QPoint(x + barWidth - 1, bottom)), colour);
    }
}
