// Where a pop-up list opens beside its button, for buttons near each edge of
// the room and lists of every length.
#include <gtest/gtest.h>

#include <QRect>

#include "common/PopupPlacement.h"

namespace {

// Formats a rectangle as "x,y WxH", so failures print readably.
std::string text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

TEST(PopupPlacementTest, OpensBesideTheButtonAndStaysInTheRoom) {
    const QRect room(0, 100, 1920, 900);  // rows 100 to 999
    const struct {
        const char* what;
        QSize list;
        QRect button;
        QRect expected;
    } cases[] = {
        {"fits below", {200, 300}, {50, 200, 30, 30}, {50, 230, 200, 300}},
        {"fits below exactly", {200, 770}, {50, 200, 30, 30}, {50, 230, 200, 770}},
        {"too long below, fits above", {200, 300}, {50, 900, 30, 30}, {50, 600, 200, 300}},
        {"fits above exactly", {200, 800}, {50, 900, 30, 30}, {50, 100, 200, 800}},
        {"fits nowhere, more room above", {200, 1500}, {50, 900, 30, 30}, {50, 100, 200, 800}},
        {"fits nowhere, more room below", {200, 1500}, {50, 300, 30, 30}, {50, 330, 200, 670}},
        {"at the right edge", {200, 300}, {1900, 200, 20, 30}, {1720, 230, 200, 300}},
        {"left of the room", {200, 300}, {-40, 200, 30, 30}, {0, 230, 200, 300}},
        {"wider than the room", {2500, 300}, {50, 200, 30, 30}, {0, 230, 1920, 300}},
    };
    // Worked from the room's rows 100 to 999. A button at y 200 with height 30 ends at 230,
    // leaving 770 rows below it. A button at 900 leaves 800 rows above. A list that fits nowhere
    // takes the larger side and is cut to it: 670 rows below a button ending at 330. Across, the
    // list starts at the button's x, is moved in to end at 1920 or to start at 0, and is narrowed
    // to 1920.
    for (const auto& c : cases) {
        const QRect place = PopupPlacement::besideButton(c.list, c.button, room);
        EXPECT_EQ(place, c.expected) << c.what << ": " << text(place) << ", expected " << text(c.expected);
        EXPECT_TRUE(room.contains(place)) << c.what;
        EXPECT_FALSE(place.intersects(c.button)) << c.what << ": covers the button";
    }
}

}  // namespace
