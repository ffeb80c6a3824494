/*
 * Draws a one-pixel line along the top of a row, starting after the head column, whose width in
 * columns is the cell count divided by the grid divider, never less than 100 columns.
 */
#include "sequence/SequanceHorizontalLine.h"

#include <algorithm>

#include <QPainter>

#include "sequence/SequenceGridSize.h"

namespace {

const int kMinimumColumns = 100;

SequenceGridSize& grid() { return T_StaticSingleton<SequenceGridSize>::Instance(); }

}  // namespace

SequanceHorizontalLine::SequanceHorizontalLine(int row, int length) : row(row) {
    setFlags(QGraphicsItem::ItemIsSelectable);
    setZValue(100);
    setLength(std::max(length, kMinimumColumns));
}

QRectF SequanceHorizontalLine::boundingRect() const { return rectangle; }

void SequanceHorizontalLine::setLength(int cells) {
    const int w = grid().getCellWidth();
    const int h = grid().getCellHeight();
    const int d = grid().getCellNumberDivider();
    prepareGeometryChange();
    // Example: with divider 4, 600 cells span 150 cell widths, while 200 cells give max(400, 200)
    // / 4 = 100.
    rectangle = QRectF(w, row * h, w * (std::max(kMinimumColumns * d, cells) / d), 1);
}

void SequanceHorizontalLine::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->drawRect(rectangle);
}
