#pragma once

#include <QColor>
#include <QCursor>
#include <QGraphicsItem>

class VisualPositionElement;

// One cue of the sequence grid, drawn as a box in its layer row with a
// stretch handle at each end. The user selects it, stretches it, moves it
// (alone or with the other selected cues), copies it by moving with the
// control key held, and recolours it. It changes nothing itself: it posts the
// events the programming controller turns into edits, and its colour change
// as an undo command.
class SequanceVisualElement : public QGraphicsItem {
public:
    enum DragMode { DragNone = 0, DragMove = 1, DragLeftEdge = 2, DragRightEdge = 3 };

    // The element stays the model's.
    explicit SequanceVisualElement(VisualPositionElement* element);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Lays the box out from the element's cells at the grid's resolution.
    void updateGeometry();
    void resetAppearance();
    void showMoveAllowed();
    void showMoveBlocked();
    void setColor(unsigned int packedColor);
    VisualPositionElement* getVisualPositionElement() const { return element; }

    // What the drawing reads, for tests.
    QRectF getBox() const { return box; }
    QRectF getLeftHandle() const { return leftHandle; }
    QRectF getRightHandle() const { return rightHandle; }
    QColor getFillColor() const { return fillColor; }
    bool isMoveBlocked() const;
    int getDragMode() const { return dragMode; }

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    bool onLeftHandle(double x) const;
    bool onRightHandle(double x) const;
    bool betweenHandles(double x) const;
    void askForColor();

    QCursor ownCursor;
    const QColor* tint;
    int dragMode = DragNone;
    double pressX = 0;
    double pressY = 0;
    int leftHandleX = 0;
    int rightHandleX = 0;
    int handleWidth = 0;
    float widthInColumns = 0;
    float xInColumns = 0;
    VisualPositionElement* element;
    QRectF box;
    QRectF leftHandle;
    QRectF rightHandle;
    QRectF textBox;
    bool movePending = false;
    bool resizePending = false;
    QColor fillColor;
};
