#include "zone/QZoneNameLabel.h"

#include <QMouseEvent>

#include "common/EnginePost.h"

namespace {

// A press held longer than a second also opens the editor.
const qint64 kLongPressNanoseconds = 999999000;

}  // namespace

QZoneNameLabel::QZoneNameLabel(QWidget* parent) : QLabel(parent) {}

void QZoneNameLabel::mousePressEvent(QMouseEvent* event) {
    pressTime.start();
    // Kept here: the row's own press would select the zone a second time.
    event->accept();
}

void QZoneNameLabel::mouseReleaseEvent(QMouseEvent*) {
    if (pressTime.isValid() && pressTime.nsecsElapsed() > kLongPressNanoseconds)
        EnginePost::post(new IdEvent(EditZoneName, zoneId));
    EnginePost::post(new IdEvent(SelectZone, zoneId));
}

void QZoneNameLabel::mouseDoubleClickEvent(QMouseEvent*) { EnginePost::post(new IdEvent(EditZoneName, zoneId)); }
