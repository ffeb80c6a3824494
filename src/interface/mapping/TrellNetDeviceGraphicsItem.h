#pragma once

#include "mapping/MappingGraphicsItem.h"

class Device;

// A device placed on the mapping canvas: centred on its canvas centre, and it
// turns. Devices lie above zones.
class TrellNetDeviceGraphicsItem : public MappingGraphicsItem {
public:
    TrellNetDeviceGraphicsItem(const Device* device, double canvasWidth, double canvasHeight, double zoom);
    ~TrellNetDeviceGraphicsItem() override = default;

    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void resizeWithHandle(const QPointF& scenePosition, int sx, int sy, bool widthLocked, bool heightLocked,
                          bool keepLeft, bool keepTop) override;
    int handleAt(const QPointF& itemPosition, const QPointF& scenePosition) override;
    void positionChanged(double x, double y) override;
    void updateGeometry() override;
    QPointF snapOffset() const override;

    // What the LED network reports of the device: node membership, pixels and segments.
    void updateNodeData(const Device* device);
    int getTrellNetIndex() const { return trellNetIndex; }
    int getUniverse() const { return universe; }
    void setUniverse(int value) { universe = value; }
    int getSubnet() const { return subnet; }
    void setSubnet(int value) { subnet = value; }
    int getChannel() const { return channel; }
    void setChannel(int value) { channel = value; }
    // A device hidden by the device list's filter can be neither selected nor moved.
    void setFilteredOut(bool filteredOut);
    bool isSplittable() const { return deviceHeight == 1 && belongsToTrellForceNode; }
    int getDeviceWidth() const { return deviceWidth; }
    int getDeviceHeight() const { return deviceHeight; }
    int getNumberOfSegments() const { return numberOfSegments; }
    int getDeviceType() const { return deviceType; }

protected:
    QColor penColor() const override;
    bool isDeviceItem() const override { return true; }
    void rotated() override;

private:
    void postGeometry(const QSizeF& newSize, const QPointF& centre) const;

    int trellNetIndex = 0;
    int universe = 0;
    int subnet = 0;
    int channel = 0;
    int deviceType = 0;
    int deviceWidth = 0;
    int deviceHeight = 0;
    bool belongsToTrellForceNode = false;
    int deviceId = 0;
    int outputId = 0;
    int segmentNumber = 0;
    int numberOfSegments = 0;
};
