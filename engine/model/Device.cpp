/*
 * Builds Device objects for the mapping canvas, either with defaults or from a Trell-Net or
 * Art-Net record, and provides identity, geometry and comparison helpers. Both record constructors
 * run the default constructor first and then overwrite only the fields they take from the record,
 * so every other field keeps its default. Positions and sizes arrive as fixed-point values with 8
 * fractional bits and are stored as doubles.
 */
#include "model/Device.h"

#include <cmath>

// The defaults describe an undetected Trell-Net device: red, unmapped, divisor 1, one segment,
// channel 1 and Trell-Net index -1.
Device::Device()
    : divided(false),
      deviceId(0),
      outputId(0),
      manufacturerId(0),
      outputNumber(0),
      deviceWidth(0),
      deviceHeight(0),
      divisor(1),
      rotation(0),
      flipVertical(0),
      flipHorizontal(0),
      subnet(0),
      universe(0),
      channel(1),
      trellNetIndex(-1),
      mapped(false),
      detected(false),
      color(DEVICE_COLOR_RED),
      trellNetUniqueId(0),
      parentTrellNetUniqueId(0),
      type(DEVICE_TYPE_TRELLNET),
      uniqueId(0),
      trellForceNodeId(0),
      segmentNumber(0),
      numberOfSegments(1) {}

Device::Device(const TrellNetInfo& info) : Device() {
    // Divides by 256 to undo the fixed point, so sizeX 512 becomes a width of 2.0.
    size = SizeF(info.sizeX / 256.0, info.sizeY / 256.0);
    center = CoordinateF(info.centerX / 256.0, info.centerY / 256.0);
    rotation = info.rotation;
    flipVertical = info.flipVertical;
    flipHorizontal = info.flipHorizontal;
    trellNetUniqueId = static_cast<long long>(info.uniqueId);
    outputId = info.outputId;
    deviceId = info.trellNetId;
    manufacturerId = static_cast<int>(info.manufacturerId);
    segmentNumber = info.segmentNumber;
    // The segment count is taken as one more than this record's segment number.
    numberOfSegments = info.segmentNumber + 1;
    deviceWidth = info.deviceWidth;
    deviceHeight = info.deviceHeight;
    // The last two decimal digits of the output id give the output number, and a nonzero number
    // marks the device as divided; for example, output id 4702 gives output number 2.
    outputNumber = static_cast<int>(outputId % 100);
    divided = outputNumber != 0;
    // Packs the manufacturer id into the upper 32 bits and the node id into the lower 32, so the
    // value does not depend on the output.
    parentTrellNetUniqueId =
        static_cast<long long>((static_cast<uint64_t>(info.manufacturerId) << 32) | info.trellNetId);
    // firstTopLeft is set only here, from the initial center and size; later setCenter or setSize
    // calls leave it as it is, unlike getTopLeftCoordinate.
    firstTopLeft = CoordinateF(center.x - size.width / 2, center.y - size.height / 2);
    // The wrapper that reads the record sets the real index and unique id.
    trellNetIndex = 1;
}

// Art-Net fixtures start out detected but unmapped, which is why they are black.
Device::Device(const ArtNetInfo& info) : Device() {
    outputId = info.outputId;
    deviceWidth = info.deviceWidth;
    deviceHeight = info.deviceHeight;
    rotation = info.rotation;
    flipVertical = info.flipVertical;
    flipHorizontal = info.flipHorizontal;
    manufacturerName = info.manufacturerName;
    deviceName = info.deviceName;
    deviceIP = info.ip;
    subnet = info.subnet;
    universe = info.universe;
    channel = info.channel;
    size = SizeF(info.sizeX / 256.0, info.sizeY / 256.0);
    center = CoordinateF(info.centerX / 256.0, info.centerY / 256.0);
    // Art-Net devices take fixed values: the all-ones device id, manufacturer id 1 and divisor -1.
    deviceId = 0xFFFFFFFFu;
    manufacturerId = 1;
    divisor = -1;
    trellNetIndex = -1;
    detected = true;
    color = DEVICE_COLOR_BLACK;
    type = DEVICE_TYPE_ARTNET;
    // The unique id is the output id followed by the digit 1, so output id 37 gives 371; the
    // parent id takes the same value.
    trellNetUniqueId = calculateUniqueId(outputId, 1);
    parentTrellNetUniqueId = trellNetUniqueId;
}

// Copy-constructs a new heap Device that the caller owns.
Device* Device::clone() const {
    return new Device(*this);
}

// deviceId, outputId and manufacturerId are compared, while uniqueId, both Trell-Net unique ids,
// size, center, rotation, flips, custom name and segments are not.
bool Device::operator==(const Device& other) const {
    return trellNetIndex == other.trellNetIndex && deviceId == other.deviceId && outputId == other.outputId &&
           manufacturerId == other.manufacturerId && outputNumber == other.outputNumber &&
           manufacturerName == other.manufacturerName && deviceName == other.deviceName &&
           deviceIP == other.deviceIP && mapped == other.mapped && detected == other.detected &&
           color == other.color && divisor == other.divisor && type == other.type && universe == other.universe &&
           subnet == other.subnet && channel == other.channel && deviceWidth == other.deviceWidth &&
           deviceHeight == other.deviceHeight;
}

long long Device::calculateUniqueId(long long a, int x) {
    // x is at least 1 wherever an id is formed; anything smaller counts as one digit.
    double digits = x >= 1 ? std::trunc(std::log10(static_cast<double>(x))) + 1.0 : 1.0;
    // Scales a by 10 to the power of x's digit count and adds x. For a 123 and x 45, log10(45) is
    // about 1.65, which truncates to 1, plus 1 gives 2 digits, so the result is 123*100+45 =
    // 12345.
    return static_cast<long long>(std::trunc(static_cast<double>(a) * std::pow(10.0, digits))) + x;
}

CoordinateF Device::getTopLeftCoordinate() const {
    return CoordinateF(center.x - size.width / 2, center.y - size.height / 2);
}

// The device counts as in the rectangle when any of its four corners lies inside the rectangle or
// on its edge. A device that crosses the rectangle with no corner inside, or one that encloses it,
// does not count.
bool Device::isInRect(const RectD& rect) const {
    double left = center.x - size.width / 2;
    double top = center.y - size.height / 2;
    double right = left + size.width;
    double bottom = top + size.height;
    auto inside = [&rect](double x, double y) {
        return y >= rect.top && y <= rect.bottom && x >= rect.left && x <= rect.right;
    };
    return inside(left, top) || inside(right, top) || inside(left, bottom) || inside(right, bottom);
}
