/*
 * Draws the grid as the scene's background from the SequenceGridSize singleton's sizes, with all
 * lines starting one column in from the left edge. Its width is the occupancy width or at least
 * 100 columns, and the end line marks the sequence's length.
 */
#include "sequence/SequenceSceneGrid.h"

#include <algorithm>

#include <QPainter>

#include "sequence/SequenceGridSize.h"

namespace {

const int kRows = 8;
const int kMinimumColumns = 100;
const int kBeatsPerBar = 4;
const QColor kEndLine(0, 192, 255);

SequenceGridSize& grid() { return T_StaticSingleton<SequenceGridSize>::Instance(); }

QPen linePen(const QColor& color, int width, Qt::PenStyle style) {
    return QPen(QBrush(color), width, style, Qt::SquareCap, Qt::BevelJoin);
}

}  // namespace

SequenceSceneGrid::SequenceSceneGrid(QObject* parent) : QGraphicsScene(parent) {}

int SequenceSceneGrid::sequenceEndX() const {
    const int d = grid().getCellNumberDivider();
    // Rounded up to whole columns plus one for the empty first column: d = 4, sequenceEnd 10 and
    // width 40 give (13 / 4 + 1) * 40 = 160; a negative end counts as 0.
    const int columns = (std::max(sequenceEnd, 0) + d - 1) / d;
    return (columns + 1) * grid().getCellWidth();
}

void SequenceSceneGrid::drawBackground(QPainter* painter, const QRectF&) {
    const int w = grid().getCellWidth();
    const int h = grid().getCellHeight();
    const int d = grid().getCellNumberDivider();
    // gridWidth is in cells, so dividing by d gives columns.
    const int columns = std::max(gridWidth / d, kMinimumColumns) + 1;
    const int right = columns * w;
    const int bottom = kRows * h;

    QPen rowPen = painter->pen();
    rowPen.setCapStyle(Qt::SquareCap);
    rowPen.setJoinStyle(Qt::BevelJoin);
    painter->setPen(rowPen);
    for (int y = 0; y < (kRows + 1) * h; y += h) painter->drawLine(w, y, right, y);

    painter->setPen(linePen(Qt::black, 1, Qt::DashLine));
    for (int x = w; x <= right; x += w) painter->drawLine(x, 0, x, bottom);

    const int beat = grid().getCellsPerBeat() * w;
    painter->setPen(linePen(Qt::black, 1, Qt::SolidLine));
    // Beat lines, and bar lines every four beats at twice the width, are drawn over the dashed
    // column lines.
    for (int x = w; x < right; x += beat) painter->drawLine(x, 0, x, bottom);

    painter->setPen(linePen(Qt::black, 2, Qt::SolidLine));
    for (int x = w; x < right; x += kBeatsPerBar * beat) painter->drawLine(x, 0, x, bottom);

    painter->setPen(linePen(kEndLine, 2, Qt::SolidLine));
    const int end = sequenceEndX();
    painter->drawLine(end, 0, end, bottom);
}
