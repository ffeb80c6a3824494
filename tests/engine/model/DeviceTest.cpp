/*
 * Checks how Device builds its geometry and identity from TrellNet and ArtNet records, and also
 * covers its defaults, equality, unique-id arithmetic and corner hit test. It then covers
 * MathTools rounding and rotation, Zone cloning and ControlMappingIdGroup ordering. Record sizes
 * and centres are given in units of 1/256, and the Device getters are expected to return them
 * divided by 256. Each test builds its own objects, with only the record() helper in common.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "TrellNetInfo.h"
#include "model/ControlMappingIdGroup.h"
#include "model/Device.h"
#include "model/MathTools.h"
#include "model/Zone.h"

namespace {

// Fills a TrellNet record with fixed values and lets only the output id vary, so one record can
// serve as a divided output (1203) and as a whole one (1200).
TrellNetInfo record(long long outputId) {
    TrellNetInfo info;
    // Zeroing first leaves every field not set below at 0, such as the horizontal flip, which the
    // getters are later checked against.
    std::memset(&info, 0, sizeof info);
    info.sizeX = 2560;
    info.sizeY = 512;
    info.centerX = 100 * 256;
    info.centerY = 50 * 256;
    info.rotation = 90;
    info.flipVertical = 1;
    info.uniqueId = 123456789012ULL;
    info.outputId = outputId;
    info.trellNetId = 12;
    info.manufacturerId = 3;
    info.segmentNumber = 2;
    info.deviceWidth = 170;
    info.deviceHeight = 1;
    return info;
}

} // namespace

TEST(DeviceTest, FromTrellNetRecord) {
    Device device(record(1203));
    // Worked numbers: 2560/256 gives width 10 and 512/256 gives height 2. The expected first
    // top-left matches the centre minus half the size, 100-5=95 and 50-1=49, even with rotation 90
    // set.
    EXPECT_DOUBLE_EQ(device.getSize().width, 10.0);
    EXPECT_DOUBLE_EQ(device.getSize().height, 2.0);
    EXPECT_DOUBLE_EQ(device.getCenter().x, 100.0);
    EXPECT_DOUBLE_EQ(device.getCenter().y, 50.0);
    EXPECT_DOUBLE_EQ(device.getFirstTopLeft().x, 95.0);
    EXPECT_DOUBLE_EQ(device.getFirstTopLeft().y, 49.0);
    EXPECT_EQ(device.getRotation(), 90);
    EXPECT_EQ(device.getFlipVertical(), 1);
    EXPECT_EQ(device.getFlipHorizontal(), 0);
    EXPECT_EQ(device.getTrellNetUniqueId(), 123456789012LL);
    EXPECT_EQ(device.getOutputId(), 1203);
    EXPECT_EQ(device.getOutputNumber(), 3);
    EXPECT_TRUE(device.isDivided());
    EXPECT_EQ(device.getDeviceId(), 12u);
    EXPECT_EQ(device.getManufacturerId(), 3);
    // The parent id is expected to hold manufacturer id 3 in the upper 32 bits and TrellNet id 12
    // in the lower bits.
    EXPECT_EQ(device.getParentTrellNetUniqueId(), (3LL << 32) | 12);
    EXPECT_EQ(device.getSegmentNumber(), 2);
    EXPECT_EQ(device.getNumberOfSegments(), 3);
    EXPECT_EQ(device.getDeviceWidth(), 170);
    EXPECT_EQ(device.getType(), DEVICE_TYPE_TRELLNET);
    EXPECT_EQ(device.getColor(), DEVICE_COLOR_RED);
    // Values a TrellNet record does not carry come back at their defaults: divisor and channel 1,
    // not mapped, not detected, unique id 0.
    EXPECT_EQ(device.getDivisor(), 1);
    EXPECT_EQ(device.getChannel(), 1);
    EXPECT_FALSE(device.isMapped());
    EXPECT_FALSE(device.isDetected());
    EXPECT_EQ(device.getUniqueId(), 0);

    // Only the output id differs from the record above, so the output id alone decides both the
    // output number and the divided flag.
    Device whole(record(1200));
    EXPECT_EQ(whole.getOutputNumber(), 0);
    EXPECT_FALSE(whole.isDivided());
}

TEST(DeviceTest, FromArtNetRecord) {
    ArtNetInfo info;
    info.sizeX = 256 * 8;
    info.sizeY = 256 * 4;
    info.centerX = 256 * 20;
    info.centerY = 256 * 30;
    info.outputId = 42;
    info.deviceWidth = 8;
    info.deviceHeight = 4;
    info.ip = "2.0.0.1";
    info.manufacturerName = "Man 3";
    info.deviceName = "Device 3 1";
    info.universe = 2;
    info.subnet = 1;
    info.channel = 17;
    Device device(info);
    EXPECT_EQ(device.getType(), DEVICE_TYPE_ARTNET);
    // For an ArtNet device, device id, divisor and TrellNet index come back as all-ones, -1 and
    // -1. The device also starts detected and black rather than red.
    EXPECT_EQ(device.getDeviceId(), 0xFFFFFFFFu);
    EXPECT_EQ(device.getManufacturerId(), 1);
    EXPECT_EQ(device.getDivisor(), -1);
    EXPECT_EQ(device.getTrellNetIndex(), -1);
    EXPECT_TRUE(device.isDetected());
    EXPECT_EQ(device.getColor(), DEVICE_COLOR_BLACK);
    // 421 equals calculateUniqueId(42, 1), with 42 being the record's output id.
    EXPECT_EQ(device.getTrellNetUniqueId(), 421);
    EXPECT_EQ(device.getParentTrellNetUniqueId(), 421);
    EXPECT_DOUBLE_EQ(device.getSize().width, 8.0);
    EXPECT_DOUBLE_EQ(device.getCenter().y, 30.0);
    EXPECT_EQ(device.getDeviceIP(), "2.0.0.1");
    EXPECT_EQ(device.getChannel(), 17);
    EXPECT_EQ(device.getNumberOfSegments(), 1);
}

// A default Device has zero size and the same divisor, channel and colour as a TrellNet device,
// but no TrellNet index.
TEST(DeviceTest, DefaultValues) {
    Device device;
    EXPECT_EQ(device.getDivisor(), 1);
    EXPECT_EQ(device.getChannel(), 1);
    EXPECT_EQ(device.getTrellNetIndex(), -1);
    EXPECT_EQ(device.getColor(), DEVICE_COLOR_RED);
    EXPECT_EQ(device.getNumberOfSegments(), 1);
    EXPECT_TRUE(device.isZeroSize());
}

// Equality ignores placement, custom name and unique id: all four change on the clone and the two
// still compare equal. Changing the detected flag alone makes them differ.
TEST(DeviceTest, EqualityIgnoresPlacementAndNames) {
    Device a(record(1203));
    std::unique_ptr<Device> b(a.clone());
    b->setCenter(CoordinateF(1, 1));
    b->setSize(SizeF(3, 3));
    b->setDeviceCustomName("Left wall");
    b->setUniqueId(99);
    EXPECT_TRUE(a == *b);
    EXPECT_FALSE(a != *b);
    b->setDetected(true);
    EXPECT_TRUE(a != *b);
}

// calculateUniqueId appends the decimal digits of x to a, so 7 and 10 give 710, and an a of 0 adds
// nothing, giving 9. The pairs 12,345 and 123,45 both give 12345.
TEST(DeviceTest, CalculateUniqueIdAppendsDigits) {
    struct Case {
        long long a;
        int x;
        long long expected;
    } cases[] = {{7, 1, 71}, {7, 10, 710}, {12, 345, 12345}, {123, 45, 12345}, {0, 9, 9}};
    for (const Case& c : cases) {
        EXPECT_EQ(Device::calculateUniqueId(c.a, c.x), c.expected) << c.a << ", " << c.x;
    }
}

// A 4x4 device centred at (10,10) spans 8 to 12 on both axes. The first two rectangles only touch
// its corners at (8,8) and (12,12) and still count, so edges are inclusive; a rectangle ending at
// 7 misses.
TEST(DeviceTest, InRectByAnyCorner) {
    Device device;
    device.setCenter(CoordinateF(10, 10));
    device.setSize(SizeF(4, 4));
    EXPECT_TRUE(device.isInRect(RectD(0, 8, 0, 8)));
    EXPECT_TRUE(device.isInRect(RectD(12, 20, 12, 20)));
    EXPECT_FALSE(device.isInRect(RectD(0, 7, 0, 7)));
}

// Halves round away from zero, so -2.5 gives -3 and 2.5 gives 3.
TEST(MathToolsTest, RoundHalvesAwayFromZero) {
    struct Case {
        double x, expected;
    } cases[] = {{-2.5, -3}, {2.5, 3}, {-2.4, -2}, {2.4, 2}, {0.0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(MathTools::round(c.x), c.expected) << "round(" << c.x << ")";
    }
    EXPECT_EQ(MathTools::minimum(3, -4), -4);
    EXPECT_EQ(MathTools::maximum(3, -4), 3);
}

TEST(MathToolsTest, RectForRotated) {
    double left = 0.5, right = 10.2, top = 1.5, bottom = 20.7;
    // At angle 0 the bounds are widened to whole numbers: left and top round down (0.5 to 0, 1.5
    // to 1) and right and bottom round up (10.2 to 11, 20.7 to 21).
    MathTools::rectForRotated(left, right, top, bottom, 0);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(right, 11);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(bottom, 21);

    left = 0, right = 10, top = 0, bottom = 4;
    // A 10 by 4 box turned 90 degrees becomes 4 by 10 about the same centre (5,2). The one-unit
    // tolerance allows for the outward rounding seen at angle 0.
    MathTools::rectForRotated(left, right, top, bottom, 90);
    EXPECT_NEAR(right - left, 4, 1.0) << "width and height swap";
    EXPECT_NEAR(bottom - top, 10, 1.0);
    EXPECT_NEAR((left + right) / 2, 5, 0.5) << "about the same centre";
    EXPECT_NEAR((top + bottom) / 2, 2, 0.5);
}

TEST(MathToolsTest, PositiveAngleTurnsClockwiseOnScreen) {
    double x = 10, y = 0;
    // Rotating (10,0) about the origin by 90 lands on (0,10); with y growing downward on screen,
    // that is a clockwise turn.
    MathTools::rotateCoordinates(0, 0, x, y, 90);
    EXPECT_NEAR(x, 0, 1e-9);
    EXPECT_NEAR(y, 10, 1e-9) << "the right-hand point goes down";
}

TEST(ZoneTest, CloneKeepsIdAndSizes) {
    // The corner arguments are top, left, bottom, right, as the zone rectangle check in the
    // services tests shows, so width is 220-20=200 and height is 110-10=100. The final false makes
    // the zone hidden.
    Zone zone("Stage", 10, 20, 110, 220, false);
    std::unique_ptr<Zone> copy(zone.clone());
    EXPECT_EQ(copy->getId(), zone.getId());
    EXPECT_EQ(copy->getWidth(), 200);
    EXPECT_EQ(copy->getHeight(), 100);
    EXPECT_FALSE(copy->isVisible());
    // A default zone is visible and has zero width, yet it still draws an id of its own.
    Zone empty;
    EXPECT_TRUE(empty.isVisible());
    EXPECT_EQ(empty.getWidth(), 0);
    EXPECT_NE(empty.getId(), zone.getId());
}

TEST(ControlMappingIdGroupTest, OrderByComponentThenDeckThenCell) {
    // Constructor arguments are cell index, deck and component, and ordering compares component,
    // then deck, then cell. a and b share a component, so DECK_A decides despite a's larger cell.
    // CMC_NONE sorts first even with cell 35, and c sorts before a on cell alone.
    ControlMappingIdGroup a(5, DECK_A, CMC_CELL);
    ControlMappingIdGroup b(3, DECK_B, CMC_CELL);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    ControlMappingIdGroup smallerComponent(35, DECK_B, CMC_NONE);
    EXPECT_TRUE(smallerComponent < a);
    ControlMappingIdGroup c(2, DECK_A, CMC_CELL);
    EXPECT_TRUE(c < a);

    // A default group, and one built from a component alone, both carry cell index -1; the default
    // deck is DECK_A.
    ControlMappingIdGroup none;
    EXPECT_EQ(none.getCellIndex(), -1);
    EXPECT_EQ(none.getDeckID(), DECK_A);
    EXPECT_EQ(none.getComponent(), CMC_NONE);
    EXPECT_EQ(ControlMappingIdGroup(CMC_FREEZE).getCellIndex(), -1);
}

TEST(ControlMappingIdGroupTest, TabsAndCells) {
    // Sweeps every component value from 0 to 51 and expects only 42 and 45 to report as tabs and
    // only 1 as a cell.
    for (int component = 0; component <= 51; ++component) {
        ControlMappingIdGroup group(static_cast<ControlMappableComponent>(component));
        EXPECT_EQ(group.isTab(), component == 42 || component == 45) << "component " << component;
        EXPECT_EQ(group.isCell(), component == 1) << "component " << component;
    }
}
