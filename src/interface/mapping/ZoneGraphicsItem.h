#pragma once

#include "mapping/MappingGraphicsItem.h"
#include "model/Zone.h"

// A zone on the mapping canvas: anchored at its top-left corner, never turned.
// It keeps its own copy of the zone up to date during a drag for the
// properties panel.
class ZoneGraphicsItem : public MappingGraphicsItem {
public:
    ZoneGraphicsItem(const Zone* zone, double canvasWidth, double canvasHeight, double zoom);
    ~ZoneGraphicsItem() override = default;

    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void resizeWithHandle(const QPointF& scenePosition, int sx, int sy, bool widthLocked, bool heightLocked,
                          bool keepLeft, bool keepTop) override;
    int handleAt(const QPointF& itemPosition, const QPointF& scenePosition) override;
    void positionChanged(double x, double y) override;
    void updateGeometry() override;

    const Zone& getKeptZone() const { return keptZone; }
    QPointF getZonePosition() const { return canvasPosition; }
    // Writes the current rectangle into the kept zone and shows it in the
    // properties panel when this is the only selected item.
    void syncZone();

protected:
    QColor penColor() const override { return QColor(0, 0, 255, 128); }
    double penWidth() const override { return 2.0; }
    bool isDeviceItem() const override { return false; }

private:
    Zone keptZone;
};
