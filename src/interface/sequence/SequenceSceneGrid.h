#pragma once

#include <QGraphicsScene>

// The scene of the sequence grid. Its background is the grid: row lines,
// dashed column lines, beat and bar lines and the end-of-sequence line.
class SequenceSceneGrid : public QGraphicsScene {
    Q_OBJECT
public:
    explicit SequenceSceneGrid(QObject* parent = nullptr);

    // The occupancy grid's width and the sequence's length, in cells.
    void setGridWidth(int cells) { gridWidth = cells; }
    void setSequenceEnd(int cells) { sequenceEnd = cells; }
    int getGridWidth() const { return gridWidth; }
    int getSequenceEnd() const { return sequenceEnd; }
    // The x of the end-of-sequence line.
    int sequenceEndX() const;

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    int gridWidth = 0;
    int sequenceEnd = 0;
};
