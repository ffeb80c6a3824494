#pragma once

#include <QGraphicsItem>

// The numbered button at the head of a layer row: a click switches the layer
// on or off in the output. The state starts from the layer's and afterwards
// only toggles here; the engine's answer is not awaited.
class LayerEnabledButton : public QGraphicsItem {
public:
    LayerEnabledButton(int number, int row, bool enabled);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    int getLayerIndex() const { return layerIndex; }
    int getNumber() const { return number; }
    bool isLayerEnabled() const { return enabled; }
    // The picture painted for the current state.
    QString iconPath() const;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    int layerIndex;
    int number;
    bool enabled;
    QRectF rectangle;
};
