#pragma once

#include <QGraphicsItem>

// A one-pixel line along the top of the rows whose length keeps the scene at
// least as wide as the sequence (and never narrower than 100 columns).
class SequanceHorizontalLine : public QGraphicsItem {
public:
    SequanceHorizontalLine(int row, int length);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The length in cells.
    void setLength(int cells);

private:
    int row;
    QRectF rectangle;
};
