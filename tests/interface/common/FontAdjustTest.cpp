#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include "common/FontAdjust.h"

namespace {

QFont withPoints(double points, bool bold = false) {
    QFont font;
    font.setPointSizeF(points);
    if (bold) font.setBold(true);
    return font;
}

// The form's point sizes become as many pixels; what the widgets inherit from
// the application and what is already in pixels stays.
TEST(FontAdjustTest, PointSizesSetByAFormBecomeAsManyPixels) {
    QWidget window;
    auto* titled = new QWidget(&window);
    titled->setFont(withPoints(13));
    auto* inheriting = new QLabel("inherits", titled);
    auto* boldOnly = new QLabel("bold", titled);
    QFont bold;
    bold.setBold(true);
    boldOnly->setFont(bold);
    auto* ownPoints = new QLabel("eight", titled);
    ownPoints->setFont(withPoints(8.4, true));
    auto* pixels = new QLabel("pixels", &window);
    QFont twenty;
    twenty.setPixelSize(20);
    pixels->setFont(twenty);
    auto* plain = new QLabel("plain", &window);
    const QFont applicationFont = plain->font();

    T_StaticSingleton<FontAdjust>::Instance().adjust(&window);

    EXPECT_EQ(titled->font().pixelSize(), 13);
    EXPECT_EQ(inheriting->font().pixelSize(), 13);
    EXPECT_EQ(boldOnly->font().pixelSize(), 13);
    EXPECT_TRUE(boldOnly->font().bold());
    EXPECT_EQ(ownPoints->font().pixelSize(), 8);
    EXPECT_TRUE(ownPoints->font().bold());
    EXPECT_EQ(pixels->font().pixelSize(), 20);
    EXPECT_EQ(plain->font(), applicationFont);

    // A second call (a dialog adjusting a panel it was handed) changes nothing.
    T_StaticSingleton<FontAdjust>::Instance().adjust(&window);
    EXPECT_EQ(titled->font().pixelSize(), 13);
    EXPECT_EQ(ownPoints->font().pixelSize(), 8);
    T_StaticSingleton<FontAdjust>::Instance().adjust(nullptr);
}

}  // namespace
