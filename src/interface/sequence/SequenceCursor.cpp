/*
 * Draws the programming cursor as a translucent column over all rows and lets the user drag it to
 * seek the output preview. A press posts OutputPreviewSeekStart; each move snaps to a column and
 * posts a seek to that column's cell and a CursorDragged step; the release posts
 * OutputPreviewSeekEnd. While dragging, updateGeometry ignores the stored position, so positions
 * set from elsewhere cannot pull the cursor from under the pointer.
 */
#include "sequence/SequenceCursor.h"

#include <algorithm>

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include "common/EnginePost.h"
#include "common/HoverHelp.h"
#include "sequence/SequenceGridSize.h"

namespace {

const QColor kCursorFill(16, 95, 125, 120);
// The cursor reaches a little below the last row.
const double kExtraRows = 0.3;

SequenceGridSize& grid() { return T_StaticSingleton<SequenceGridSize>::Instance(); }

// Down to the left edge of its grid column.
int snapped(double sceneX) {
    const int w = grid().getCellWidth();
    const int x = static_cast<int>(sceneX);
    // Integer division floors a positive x: with 24-pixel cells, 50 snaps to 48; a negative x
    // truncates toward zero, so -10 gives 0.
    return x / w * w;
}

}  // namespace

SequenceCursor::SequenceCursor(int rows) : rowCount(rows), x(grid().getCellWidth()) {
    setZValue(0);
    setAcceptHoverEvents(true);
    setFlags(QGraphicsItem::ItemIsMovable);
    updateGeometry();
}

QRectF SequenceCursor::boundingRect() const { return rectangle; }

QRectF SequenceCursor::columnAt(int left) const {
    const int w = grid().getCellWidth();
    // Height is rowCount plus 0.3 rows, e.g. 8 rows of 20 pixels give 166.
    return QRectF(left, 0, w, grid().getCellHeight() * (rowCount + kExtraRows));
}

void SequenceCursor::setPosition(int position) {
    // Positions left of the first grid column are ignored; a new x shows only at the next
    // updateGeometry.
    if (position >= grid().getCellWidth()) x = position;
}

void SequenceCursor::updateGeometry() {
    if (dragging) return;
    prepareGeometryChange();
    rectangle = columnAt(x);
    update();
}

void SequenceCursor::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->fillRect(rectangle, kCursorFill);
}

void SequenceCursor::hoverEnterEvent(QGraphicsSceneHoverEvent* event) {
    setCursor(Qt::PointingHandCursor);
    HoverHelp::show(QObject::tr("Programming sequence cursor. Indicates the sequence progress."));
    QGraphicsItem::hoverEnterEvent(event);
}

void SequenceCursor::hoverLeaveEvent(QGraphicsSceneHoverEvent* event) {
    HoverHelp::show(QString());
    QGraphicsItem::hoverLeaveEvent(event);
}

void SequenceCursor::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    dragging = true;
    lastSnappedX = snapped(event->scenePos().x());
    EnginePost::post(OutputPreviewSeekStart);
    setCursor(Qt::SizeHorCursor);
    QGraphicsItem::mousePressEvent(event);
}

void SequenceCursor::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    if (!dragging) return;
    const int w = grid().getCellWidth();
    const int d = grid().getCellNumberDivider();
    const int column = snapped(event->scenePos().x());
    // A drag into the head column leaves the cursor where it was but still posts a seek.
    if (column >= w) {
        x = column;
        prepareGeometryChange();
        rectangle = columnAt(column);
        update();
    }
    // One cell width toward the pointer, or 0 when the column is unchanged.
    const int step = column < lastSnappedX ? -w : (column > lastSnappedX ? w : 0);
    lastSnappedX = column;
    // The head column holds the layer buttons: anything left of the grid seeks cell 0.
    EnginePost::post(new GenericEvent<int>(OutputPreviewSeek, (std::max(column, w) / w - 1) * d));
    EnginePost::post(new GenericPairEvent<int, int>(CursorDragged, step, column));
}

void SequenceCursor::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    dragging = false;
    EnginePost::post(OutputPreviewSeekEnd);
    setCursor(Qt::PointingHandCursor);
    QGraphicsItem::mouseReleaseEvent(event);
}
