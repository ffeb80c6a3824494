/*
 * Lays out and draws one cue from its model element and turns mouse gestures into engine events.
 * updateGeometry converts the element's start and duration cells into grid columns, then into the
 * box and the two handle rectangles that paint, hit tests and the hover cursor all read. A press
 * picks a drag mode from where it lands; moves post a start event once, then one step event per
 * move; the release posts the matching end event.
 */
#include "sequence/SequanceVisualElement.h"

#include <cmath>
#include <cstdlib>

#include <QColorDialog>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMenu>
#include <QPainter>

#include "common/ChangeVisualColorCommand.h"
#include "common/ColorConverter.h"
#include "common/CommandEvent.h"
#include "common/EnginePost.h"
#include "common/HoverHelp.h"
#include "common/ModalDialogs.h"
#include "model/Coordinate.h"
#include "model/SizeI.h"
#include "model/VisualPositionElement.h"
#include "sequence/SequenceGridSize.h"
#include "preview/PanelResources.h"

namespace {

const QColor kNormalTint(250, 250, 250, 150);
// isMoveBlocked compares tint by address, so tint must point at these objects themselves, never at
// equal copies.
const QColor kBlockedTint(255, 0, 0, 100);
const QColor kOutline(0, 0, 0, 90);
const QColor kSelectedOutline(253, 137, 0, 250);
const QColor kDefaultFill(180, 180, 180, 150);
// The infinity sign, drawn in cues whose settings mark the layer occupied.
const QChar kInfinity(0x221E);

SequenceGridSize& grid() { return T_StaticSingleton<SequenceGridSize>::Instance(); }

// Decoded once for every cue item.
const QCursor& moveCursor() {
    // The comma expression runs PanelResources::init before the pixmap is built, and the static
    // does both only on the first call.
    static const QCursor cursor((PanelResources::init(), QPixmap(":/Icons/Icons/Common/cursor-sizeall.png")));
    return cursor;
}
ColorConverter& colors() { return T_StaticSingleton<ColorConverter>::Instance(); }

QPen pen(const QColor& color, int width) { return QPen(QBrush(color), width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin); }

}  // namespace

SequanceVisualElement::SequanceVisualElement(VisualPositionElement* element)
    : ownCursor(moveCursor()),
      tint(&kNormalTint),
      element(element),
      fillColor(kDefaultFill) {
    // A zero colour value keeps the default fill.
    if (element && element->getColorValue() != 0)
        fillColor = colors().toQColor(static_cast<unsigned int>(element->getColorValue()));
    setFlags(QGraphicsItem::ItemIsSelectable);
    setAcceptHoverEvents(true);
    setZValue(0);
    if (element) setToolTip(QString::fromStdString(element->getName()));
    updateGeometry();
    setCursor(ownCursor);
}

QRectF SequanceVisualElement::boundingRect() const { return box; }

bool SequanceVisualElement::isMoveBlocked() const { return tint == &kBlockedTint; }

void SequanceVisualElement::updateGeometry() {
    if (!element) return;
    const int w = grid().getCellWidth();
    const int h = grid().getCellHeight();
    const int d = grid().getCellNumberDivider();
    const int start = element->getStartCell();
    const int duration = element->getDurationInCells();
    const int layer = element->getLayerIndex();

    // Integer division turns cells into columns. Example: d = 4, start 10, duration 6 give x 2 and
    // width 1; the remainder 2 adds a column, making width 2, and the shift past the head column
    // below makes x 3, so the box spans 3w to 5w.
    xInColumns = static_cast<float>(start / d);
    widthInColumns = static_cast<float>(duration / d);
    // Two cues sharing a column each take half of it, unless this one is being dragged.
    if (grid().hasRightNeighbourInSharedCell(element) && dragMode == DragNone)
        widthInColumns += 0.5f;
    else if (duration % d > 0)
        widthInColumns += 1;
    xInColumns += 1;
    // A left neighbour in the shared column moves the start half a column right and takes that
    // half off the width, so the right edge stays put.
    if (grid().hasLeftNeighbourInSharedCell(element) && dragMode == DragNone) {
        xInColumns += 0.5f;
        widthInColumns -= 0.5f;
    }

    // Must come before box changes so the scene drops its cached bounds.
    prepareGeometryChange();
    leftHandleX = static_cast<int>(w * xInColumns);
    // Handles are a quarter cell wide, inside the box at each end; rightHandleX is measured back
    // from the box's right edge.
    handleWidth = w / 4;
    rightHandleX = static_cast<int>(w * (xInColumns + widthInColumns) - handleWidth);
    const double top = static_cast<double>(w) * layer;
    box = QRectF(w * xInColumns, top, w * widthInColumns, h);
    leftHandle = QRectF(leftHandleX, top, handleWidth, h);
    rightHandle = QRectF(rightHandleX, top, handleWidth, h);
    // With w = 24 the sign's box starts 15 pixels before rightHandleX and is 16 wide.
    textBox = QRectF(rightHandleX - w + 3 * handleWidth / 2, w * layer + w / 15, 2 * w / 3, 2 * h / 3);
}

void SequanceVisualElement::resetAppearance() {
    setZValue(0);
    updateGeometry();
    tint = &kNormalTint;
}

void SequanceVisualElement::showMoveAllowed() {
    // Raised so the cue being dragged draws over the others; resetAppearance puts it back at 0.
    setZValue(1);
    updateGeometry();
    tint = &kNormalTint;
}

void SequanceVisualElement::showMoveBlocked() {
    setZValue(1);
    updateGeometry();
    tint = &kBlockedTint;
}

void SequanceVisualElement::setColor(unsigned int packedColor) { fillColor = colors().toQColor(packedColor); }

void SequanceVisualElement::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (isSelected()) {
        // Selected cues are filled with the tint rather than their own colour, so the blocked red
        // shows only on a selected cue.
        painter->fillRect(box, *tint);
        painter->fillRect(leftHandle, Qt::black);
        painter->fillRect(rightHandle, Qt::black);
        painter->setPen(pen(kSelectedOutline, 2));
    } else {
        painter->fillRect(box, fillColor);
        painter->setPen(pen(kOutline, 2));
    }
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(box);
    if (element && element->getVisualSettings().isLayerOccupied()) {
        QFont font = painter->font();
        // Kept at least 1 so a collapsed text box still yields a positive pixel size.
        font.setPixelSize(std::max(1, static_cast<int>(textBox.height())));
        painter->setFont(font);
        painter->setPen(pen(kOutline, 1));
        painter->drawText(textBox, Qt::AlignCenter, QString(kInfinity));
    }
}

// A handle is the open interval between its x and its x plus its width.
bool SequanceVisualElement::onLeftHandle(double x) const {
    return x > leftHandleX && x < leftHandleX + handleWidth;
}

bool SequanceVisualElement::onRightHandle(double x) const {
    return x > rightHandleX && x < rightHandleX + handleWidth;
}

bool SequanceVisualElement::betweenHandles(double x) const {
    return x > leftHandleX + handleWidth && x < rightHandleX;
}

void SequanceVisualElement::hoverEnterEvent(QGraphicsSceneHoverEvent* event) {
    setCursor(ownCursor);
    HoverHelp::show(QObject::tr("Click to select cue and activate its preview. When selected, use black lines on both "
                                "ends to stretch or shrink the cue."));
    QGraphicsItem::hoverEnterEvent(event);
}

void SequanceVisualElement::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
    const double x = event->scenePos().x();
    // A point exactly on a handle boundary passes none of the three tests, so the cursor is left
    // as it was.
    if (onLeftHandle(x) || onRightHandle(x))
        setCursor(Qt::SizeHorCursor);
    else if (betweenHandles(x))
        setCursor(ownCursor);
    QGraphicsItem::hoverMoveEvent(event);
}

void SequanceVisualElement::hoverLeaveEvent(QGraphicsSceneHoverEvent* event) {
    HoverHelp::show(QString());
    QGraphicsItem::hoverLeaveEvent(event);
}

void SequanceVisualElement::askForColor() {
    QMenu menu;
    QAction* change = menu.addAction("Change color...");
    // If anything but the action is picked, or there is no element, nothing changes; the dialog
    // starts at white, not at the current fill.
    if (ModalDialogs::execMenu(&menu, QCursor::pos()) != change || !element) return;
    QColorDialog dialog(Qt::white);
    if (ModalDialogs::exec(&dialog) != QDialog::Accepted) return;
    const QColor chosen = dialog.currentColor();
    if (!chosen.isValid()) return;
    // Both colours go into the command, so it can be undone to the old one; the fill itself is not
    // changed here.
    const unsigned int oldColor = colors().toPackedColor(fillColor);
    const unsigned int newColor = colors().toPackedColor(chosen);
    EnginePost::post(new CommandEvent(
        new ChangeVisualColorCommand(element->getId(), static_cast<int>(oldColor), static_cast<int>(newColor))));
}

void SequanceVisualElement::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    // Cleared on each press, so each start event is posted at most once per gesture, on its first
    // move past the threshold.
    movePending = false;
    resizePending = false;
    // After the colour menu closes, the press still goes through the handle tests below and sets a
    // drag mode.
    if (event->button() == Qt::RightButton) askForColor();
    const double x = event->scenePos().x();
    if (onLeftHandle(x)) {
        setCursor(Qt::SizeHorCursor);
        resizePending = true;
        dragMode = DragLeftEdge;
    } else if (onRightHandle(x)) {
        setCursor(Qt::SizeHorCursor);
        resizePending = true;
        dragMode = DragRightEdge;
    } else if (element && element->getVisualSettings().isLayerOccupied()) {
        // A cue filling its layer cannot be moved, only stretched.
        dragMode = DragNone;
    } else {
        if (betweenHandles(x)) setCursor(ownCursor);
        movePending = true;
        dragMode = DragMove;
    }
    pressX = event->scenePos().x();
    pressY = event->scenePos().y();
    QGraphicsItem::mousePressEvent(event);
}

void SequanceVisualElement::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    const int w = grid().getCellWidth();
    const int h = grid().getCellHeight();
    const int d = grid().getCellNumberDivider();
    const int dx = static_cast<int>(event->scenePos().x() - pressX);
    const int dy = static_cast<int>(event->scenePos().y() - pressY);
    // With 24-pixel cells, a 12-pixel drift each way only refreshes the layout; 13 pixels on
    // either axis starts the drag.
    if (std::abs(dx) <= w / 2 && std::abs(dy) <= h / 2) {
        updateGeometry();
        return;
    }
    const long long id = element ? element->getId() : 0;
    if (movePending) {
        // Only the control key alone, with no other modifier, turns the move into a copy.
        const Signal start = event->modifiers() == Qt::ControlModifier ? StartCueCopyMove : StartCueMove;
        EnginePost::post(new GenericIdEvent<Coordinate>(start, id, Coordinate(static_cast<int>(pressX),
                                                                                static_cast<int>(pressY))));
        movePending = false;
    }
    const int step = dx > 0 ? d : -d;
    switch (dragMode) {
    case DragRightEdge:
    case DragLeftEdge:
        // Posted once, before the first step, with the element's start and duration cells.
        if (resizePending) {
            const SizeI cells(element ? element->getStartCell() : 0, element ? element->getDurationInCells() : 0);
            EnginePost::post(new GenericIdEvent<SizeI>(StartCueResize, id, cells));
            resizePending = false;
        }
        // The right edge posts CueResizeApplied and the left edge CueResizeDragged, each with a
        // step of d cells signed by the drag direction.
        EnginePost::post(new GenericEvent<int>(dragMode == DragRightEdge ? CueResizeApplied : CueResizeDragged, step));
        break;
    case DragMove:
        EnginePost::post(new GenericEvent<Coordinate>(
            CueDragged, Coordinate(static_cast<int>(event->scenePos().x()), static_cast<int>(event->scenePos().y()))));
        break;
    default:
        // With no drag mode, as for a cue filling its layer, the item's default handling takes the
        // move.
        QGraphicsItem::mouseMoveEvent(event);
        break;
    }
    // pressX moves one cell toward the pointer per event, so a jump over several cells is worked
    // off one step per following move event; pressY stays at the press point.
    pressX += dx > 0 ? w : -w;
    updateGeometry();
}

void SequanceVisualElement::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    if (dragMode == DragLeftEdge || dragMode == DragRightEdge)
        EnginePost::post(new Event(CueResizeEnded));
    else if (dragMode == DragMove)
        EnginePost::post(new Event(CueMoveEnded));
    // With the drag over, updateGeometry applies the shared-column halving again.
    dragMode = DragNone;
    QGraphicsItem::mouseReleaseEvent(event);
}
