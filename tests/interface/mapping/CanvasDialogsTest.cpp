// The three canvas dialogs: rotate by, canvas size and split position.

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "MappingWorld.h"
#include "mapping/CustomRotateDialog.h"
#include "mapping/ResizeMappingCanvasDialog.h"
#include "mapping/SplitDeviceDialog.h"

namespace {

class CanvasDialogsTest : public MappingWorld {};

TEST_F(CanvasDialogsTest, TheRotateDialogAsksForMinusOneTo360Degrees) {
    CustomRotateDialog dialog;
    EXPECT_EQ(dialog.objectName(), "rotateDialog");
    EXPECT_EQ(dialog.windowTitle(), "Rotate By");
    auto* box = dialog.findChild<QSpinBox*>("mpMappingRotationSpinBox");
    EXPECT_EQ(box->minimum(), -1);
    EXPECT_EQ(box->maximum(), 360);
    EXPECT_EQ(dialog.getAngle(), 0);
    // The spin box range is -1 to 360, and QSpinBox clamps a value set outside it, so 400 reads
    // back as 360.
    box->setValue(400);
    EXPECT_EQ(dialog.getAngle(), 360);
}

TEST_F(CanvasDialogsTest, TheCanvasSizeDialogReadsLeadingNumbers) {
    ResizeMappingCanvasDialog dialog;
    EXPECT_EQ(dialog.objectName(), "Dialog");
    EXPECT_EQ(dialog.windowTitle(), "Canvas Size");
    dialog.setCanvasSize(64.9, 32.2);
    auto* width = dialog.findChild<QLineEdit*>("lineEditWidth");
    auto* height = dialog.findChild<QLineEdit*>("lineEditHeight");
    // Fractional sizes are cut, not rounded: 64.9 shows as 64 and 32.2 as 32.
    EXPECT_EQ(width->text(), "64");
    EXPECT_EQ(height->text(), "32");
    struct Case {
        const char* width;
        double read;
    };
    // Only the leading number of the width text counts: "48abc" gives 48, the space before -20 is
    // skipped, and text with no number, or no text at all, gives 0.
    for (const Case& c : {Case{"48abc", 48}, Case{"abc", 0}, Case{" -20", -20}, Case{"", 0}}) {
        width->setText(c.width);
        EXPECT_EQ(dialog.getCanvasSize().width, c.read) << c.width;
    }
    // Editing the width leaves the height at the 32 it was set to.
    EXPECT_EQ(dialog.getCanvasSize().height, 32);
}

TEST_F(CanvasDialogsTest, TheSplitDialogOffersEveryInnerPixel) {
    struct Case {
        int pixels, start, maximum;
    };
    // The start is half the pixel count and the range runs from 1 to one less than it: 10 pixels
    // give start 5 within 1..9, 3 give 1 within 1..2, and 2 pixels leave 1 as the only split.
    for (const Case& c : {Case{10, 5, 9}, Case{3, 1, 2}, Case{2, 1, 1}}) {
        SplitDeviceDialog dialog(c.pixels);
        auto* box = dialog.findChild<QSpinBox*>("spinBoxSplitPosition");
        EXPECT_EQ(box->value(), c.start) << c.pixels;
        EXPECT_EQ(box->minimum(), 1) << c.pixels;
        EXPECT_EQ(box->maximum(), c.maximum) << c.pixels;
        EXPECT_EQ(dialog.getSplitPosition(), c.start) << c.pixels;
    }
}

TEST_F(CanvasDialogsTest, AnEmptySplitPositionDisablesOkUntilANumberComes) {
    SplitDeviceDialog dialog(10);
    // The dialog is shown so that the spin box can take the focus and the key clicks.
    dialog.show();
    auto* box = dialog.findChild<QSpinBox*>("spinBoxSplitPosition");
    QPushButton* ok = dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok);
    box->setFocus();
    // Select-all and then Delete empty the field, and with no number in it the OK button is turned
    // off.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(box->text().isEmpty());
    // Typing one digit gives a valid position again, which getSplitPosition reads back.
    QTest::keyClick(box, Qt::Key_4);
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(dialog.getSplitPosition(), 4);
}

}  // namespace
