/*
 * Decides when a left-button move over a list has gone far enough to start a drag.
 */
#include "mapping/DeviceListSteps.h"

#include <QApplication>

namespace DeviceListSteps {

bool dragDistanceReached(const QMouseEvent* event, const QPoint& press) {
    return (event->buttons() & Qt::LeftButton) &&
           (event->pos() - press).manhattanLength() >= QApplication::startDragDistance();
}

}  // namespace DeviceListSteps
