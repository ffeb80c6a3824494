#pragma once

#include <QGraphicsItem>

// The play cursor: a translucent column over every row at the playback's
// grid column. Dragging it seeks the programming output; while it is dragged
// the engine's position reports do not move it.
class SequenceCursor : public QGraphicsItem {
public:
    explicit SequenceCursor(int rows);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    void setRowCount(int rows) { rowCount = rows; }
    // Left of the first grid column is never shown.
    void setPosition(int x);
    int getPosition() const { return x; }
    void updateGeometry();
    bool isDragging() const { return dragging; }

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QRectF columnAt(int left) const;

    int rowCount;
    int x;
    QRectF rectangle;
    bool dragging = false;
    double lastSnappedX = 0;
};
