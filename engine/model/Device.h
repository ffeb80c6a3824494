/*
 * Declares Device, the model of one LED output on the mapping canvas, holding its network
 * identity, its placement on the canvas and its display state, together with the enums for its
 * color and network type. Devices are built from Trell-Net or Art-Net records and then adjusted
 * through getters and setters, each setter storing its argument as given. Equality covers network
 * fields only, while placement is read separately through the center, size and top-left helpers.
 */
#pragma once

#include <cstdint>
#include <string>

#include "TrellNetInfo.h"
#include "model/ArtNetInfo.h"
#include "model/CoordinateF.h"
#include "model/RectD.h"
#include "model/SizeF.h"

// The Art-Net constructor starts a device at black and the default constructor at red.
enum DeviceColor : int {
    DEVICE_COLOR_GREEN = 0, // detected and mapped
    DEVICE_COLOR_RED = 1,   // not detected
    DEVICE_COLOR_BLACK = 2  // detected but not mapped
};

// Only the Art-Net constructor sets ARTNET; the other constructors leave TRELLNET.
enum DeviceType : int {
    DEVICE_TYPE_TRELLNET = 0,
    DEVICE_TYPE_ARTNET = 1
};

// One LED output placed, or placeable, on the mapping canvas: an output of a
// Trell-Net node or an Art-Net fixture.
class Device {
public:
    Device();
    explicit Device(const TrellNetInfo& info);
    explicit Device(const ArtNetInfo& info);

    // Returns a new heap copy owned by the caller, with every field copied as it is.
    Device* clone() const;

    // Network state only: placement, custom name, ids and segments do not count.
    bool operator==(const Device& other) const;
    bool operator!=(const Device& other) const { return !(*this == other); }

    // a followed by the decimal digits of x (123, 45 gives 12345).
    static long long calculateUniqueId(long long a, int x);

    // Computed from the current center and size, unlike getFirstTopLeft, which keeps the value
    // fixed at construction.
    CoordinateF getTopLeftCoordinate() const;
    // Compares the Trell-Force node id with the device id; the default constructor sets both to 0.
    bool belongsToTrellForceNode() const { return trellForceNodeId == deviceId; }
    // Looks at the pixel dimensions, not at the size on the canvas.
    bool isZeroSize() const { return deviceWidth == 0 || deviceHeight == 0; }
    bool isInRect(const RectD& rect) const;

    long long getUniqueId() const { return uniqueId; }
    void setUniqueId(long long id) { uniqueId = id; }
    long long getOutputId() const { return outputId; }
    void setOutputId(long long id) { outputId = id; }
    uint32_t getDeviceId() const { return deviceId; }
    void setDeviceId(uint32_t id) { deviceId = id; }
    int getManufacturerId() const { return manufacturerId; }
    void setManufacturerId(int id) { manufacturerId = id; }
    int getOutputNumber() const { return outputNumber; }
    void setOutputNumber(int number) { outputNumber = number; }
    int getDeviceWidth() const { return deviceWidth; }
    void setDeviceWidth(int width) { deviceWidth = width; }
    int getDeviceHeight() const { return deviceHeight; }
    void setDeviceHeight(int height) { deviceHeight = height; }
    int getDivisor() const { return divisor; }
    void setDivisor(int value) { divisor = value; }
    const SizeF& getSize() const { return size; }
    void setSize(const SizeF& value) { size = value; }
    const CoordinateF& getCenter() const { return center; }
    void setCenter(const CoordinateF& value) { center = value; }
    // Has no setter; only the Trell-Net constructor assigns it, and otherwise it stays
    // default-constructed.
    const CoordinateF& getFirstTopLeft() const { return firstTopLeft; }
    int getRotation() const { return rotation; }
    void setRotation(int degrees) { rotation = degrees; }
    int getFlipVertical() const { return flipVertical; }
    void setFlipVertical(int flag) { flipVertical = flag; }
    int getFlipHorizontal() const { return flipHorizontal; }
    void setFlipHorizontal(int flag) { flipHorizontal = flag; }
    const std::string& getManufacturerName() const { return manufacturerName; }
    void setManufacturerName(const std::string& name) { manufacturerName = name; }
    const std::string& getDeviceName() const { return deviceName; }
    void setDeviceName(const std::string& name) { deviceName = name; }
    const std::string& getDeviceIP() const { return deviceIP; }
    void setDeviceIP(const std::string& ip) { deviceIP = ip; }
    const std::string& getDeviceCustomName() const { return deviceCustomName; }
    void setDeviceCustomName(const std::string& name) { deviceCustomName = name; }
    int getSubnet() const { return subnet; }
    void setSubnet(int value) { subnet = value; }
    int getUniverse() const { return universe; }
    void setUniverse(int value) { universe = value; }
    int getChannel() const { return channel; }
    void setChannel(int value) { channel = value; }
    int getTrellNetIndex() const { return trellNetIndex; }
    void setTrellNetIndex(int index) { trellNetIndex = index; }
    bool isMapped() const { return mapped; }
    void setMapped(bool flag) { mapped = flag; }
    bool isDetected() const { return detected; }
    void setDetected(bool flag) { detected = flag; }
    DeviceColor getColor() const { return color; }
    void setColor(DeviceColor value) { color = value; }
    long long getTrellNetUniqueId() const { return trellNetUniqueId; }
    void setTrellNetUniqueId(long long id) { trellNetUniqueId = id; }
    // Has no setter; the Trell-Net constructor derives it from the manufacturer and node ids, and
    // the Art-Net constructor sets it equal to the unique id.
    long long getParentTrellNetUniqueId() const { return parentTrellNetUniqueId; }
    DeviceType getType() const { return type; }
    void setType(DeviceType value) { type = value; }
    uint32_t getTrellForceNodeID() const { return trellForceNodeId; }
    void setTrellForceNodeID(uint32_t id) { trellForceNodeId = id; }
    int getSegmentNumber() const { return segmentNumber; }
    // The segment number has no setter and is set only from a Trell-Net record.
    int getNumberOfSegments() const { return numberOfSegments; }
    void setNumberOfSegments(int count) { numberOfSegments = count; }
    // Derived from the output number at construction; no setter changes it.
    bool isDivided() const { return divided; }

private:
    bool divided;
    uint32_t deviceId;
    // For Trell-Net devices, its last two decimal digits give outputNumber.
    long long outputId;
    int manufacturerId;
    int outputNumber;
    int deviceWidth;
    int deviceHeight;
    // 1 by default and -1 for Art-Net devices.
    int divisor;
    // Canvas units, converted from 1/256 fixed point by the record constructors; center is
    // converted the same way.
    SizeF size;
    CoordinateF center;
    int rotation;
    int flipVertical;
    int flipHorizontal;
    CoordinateF firstTopLeft;
    std::string manufacturerName;
    std::string deviceName;
    std::string deviceIP;
    std::string deviceCustomName;
    int subnet;
    int universe;
    int channel;
    // -1 by default and for Art-Net devices; the Trell-Net constructor sets 1 until the record
    // reader assigns the real index.
    int trellNetIndex;
    bool mapped;
    bool detected;
    DeviceColor color;
    // For Art-Net devices, the output id followed by the digit 1; for Trell-Net devices, the
    // record's unique id.
    long long trellNetUniqueId;
    long long parentTrellNetUniqueId;
    DeviceType type;
    // Every constructor leaves this at 0; it is changed only through setUniqueId.
    long long uniqueId;
    uint32_t trellForceNodeId;
    int segmentNumber;
    int numberOfSegments;
};
