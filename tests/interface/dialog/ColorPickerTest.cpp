/*
 * Tests the strobe colour picker dialog against a 256-entry palette built by the fixture, where
 * entry i is rgb(i, 255-i, i/2). Helpers find a palette button by its accessible name, list the
 * checked indices, collect the SetStrobeColor values the recorder saw, and press the dialog's
 * standard buttons. AnsweringUser scripts what happens while pickColor has the dialog open. The
 * cases cover the grid, the first colouring, click then OK, cancel with and without a click,
 * single checking with out-of-range indices, reading the palette only once, and an empty palette.
 */
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>
#include <QTest>

#include "AnsweringUser.h"
#include "InterfaceWorld.h"
#include "common/ColorPickerWidget.h"
#include "dialog/ColorPickerDialog.h"
#include "model/RGBColor.h"

namespace {

class ColorPickerTest : public InterfaceWorld {
protected:
    void SetUp() override {
        InterfaceWorld::SetUp();
        // Entry 7, for example, is rgb(7, 248, 3), because 255-7 is 248 and the integer 7/2 is 3;
        // later tests look for exactly these strings.
        for (int i = 0; i < 256; ++i) application->getColors().emplace_back(new led::RGBColor(i, 255 - i, i / 2));
        dialog = std::make_unique<ColorPickerDialog>(nullptr);
    }
    ColorPickerWidget* picker() { return dialog->findChild<ColorPickerWidget*>("widget"); }
    // Searches every push button on each call and returns null when no accessible name matches.
    QPushButton* button(int index) {
        for (QPushButton* b : picker()->findChildren<QPushButton*>())
            if (b->accessibleName() == QString::number(index)) return b;
        return nullptr;
    }
    // Calls button(i) for every index, so all 256 buttons must exist or the dereference fails.
    std::vector<int> checked() {
        std::vector<int> on;
        for (int i = 0; i < 256; ++i)
            if (button(i)->isChecked()) on.push_back(i);
        return on;
    }
    std::vector<int> strobeColours() {
        std::vector<int> posted;
        // Casts each recorded event to GenericEvent<int>, the payload type these events are
        // expected to carry.
        for (const auto& event : recorder->of(SetStrobeColor))
            posted.push_back(std::static_pointer_cast<GenericEvent<int>>(event)->getData());
        return posted;
    }
    void press(QDialogButtonBox::StandardButton which) {
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>("buttonBox")->button(which), Qt::LeftButton);
    }

    std::unique_ptr<ColorPickerDialog> dialog;
    AnsweringUser user;
};

TEST_F(ColorPickerTest, GridOfThePalette) {
    EXPECT_EQ(dialog->objectName().toStdString(), "colorPicker");
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Select stroboscope color");
    auto* grid = qobject_cast<QGridLayout*>(picker()->layout());
    ASSERT_TRUE(grid);
    struct Case {
        int index, row, column;
    };
    // The cases fit 16 columns per row: index 200 is row 12 (200/16) and column 8 (200-192), and
    // 255 is row 15, column 15.
    for (const Case& c : {Case{0, 0, 0}, Case{7, 0, 7}, Case{200, 12, 8}, Case{255, 15, 15}})
        EXPECT_EQ(grid->itemAtPosition(c.row, c.column)->widget(), button(c.index)) << "button " << c.index;
    EXPECT_EQ(button(200)->size(), QSize(20, 20));
    EXPECT_TRUE(button(200)->isCheckable());
}

TEST_F(ColorPickerTest, FirstOpeningColoursAndChecksTheCurrentColour) {
    dialog->setSelected(7);
    EXPECT_EQ(checked(), std::vector<int>{7});
    QString sheet = button(7)->styleSheet();
    EXPECT_NE(sheet.indexOf("background-color: rgb(7,248,3);"), -1) << sheet.toStdString();
    EXPECT_NE(sheet.indexOf("border-style: outset;border-width: 2px;border-color: black;"), -1);
    EXPECT_TRUE(logger->errors().empty()) << logger->all();
}

TEST_F(ColorPickerTest, ClickPostsAtOnceAndOkReturnsTheChoice) {
    // The click and the OK press happen inside the open dialog, before pickColor returns.
    user.onDialog([this](QDialog*) {
        QTest::mouseClick(button(200), Qt::LeftButton);
        EXPECT_EQ(strobeColours(), std::vector<int>{200}) << "the strobe follows the click while the dialog is open";
        press(QDialogButtonBox::Ok);
        return dialog->result();
    });
    EXPECT_EQ(dialog->pickColor(7), 200);
    // A second 200 has been posted by the time pickColor returns, after the one from the click.
    EXPECT_EQ(strobeColours(), (std::vector<int>{200, 200}));
    EXPECT_EQ(checked(), std::vector<int>{200});
}

// Cancel without a click posts nothing at all, so the -1 result never reaches the strobe.
TEST_F(ColorPickerTest, CancelKeepsTheColourAndNeverSendsMinusOne) {
    user.onDialog([this](QDialog*) {
        press(QDialogButtonBox::Cancel);
        return dialog->result();
    });
    EXPECT_EQ(dialog->pickColor(7), 7);
    EXPECT_TRUE(strobeColours().empty());

    // A colour shown by a click is taken back.
    user.onDialog([this](QDialog*) {
        QTest::mouseClick(button(30), Qt::LeftButton);
        press(QDialogButtonBox::Cancel);
        // The dialog's result is -1 on cancel, yet pickColor returns the colour it was given (7).
        // The colour shown by the click is undone by posting that 7, which gives the sequence {30,
        // 7}.
        EXPECT_EQ(dialog->result(), -1);
        return dialog->result();
    });
    EXPECT_EQ(dialog->pickColor(7), 7);
    EXPECT_EQ(strobeColours(), (std::vector<int>{30, 7}));
    EXPECT_EQ(checked(), std::vector<int>{7});
}

TEST_F(ColorPickerTest, OneButtonCheckedAtATime) {
    dialog->setSelected(3);
    dialog->setSelected(250);
    EXPECT_EQ(checked(), std::vector<int>{250});
    QTest::mouseClick(button(5), Qt::LeftButton);
    EXPECT_EQ(checked(), std::vector<int>{5});
    // Out-of-range indices on either side clear every check instead of failing.
    dialog->setSelected(-1);
    EXPECT_TRUE(checked().empty());
    dialog->setSelected(256);
    EXPECT_TRUE(checked().empty());
}

TEST_F(ColorPickerTest, PaletteReadOnceAtTheFirstOpening) {
    dialog->setSelected(1);
    application->getColors()[1].reset(new led::RGBColor(9, 9, 9));
    dialog->setSelected(1);
    // Entry 1 was read as rgb(1, 254, 0) on the first call; replacing the palette entry afterwards
    // does not change the button.
    EXPECT_NE(button(1)->styleSheet().indexOf("rgb(1,254,0)"), -1);
}

class EmptyPaletteTest : public InterfaceWorld {};

// With no palette entries, selecting index 0 logs exactly one error and paints the first button
// black.
TEST_F(EmptyPaletteTest, ShowsBlackAndSaysSoOnce) {
    ColorPickerWidget picker(nullptr);
    picker.setSelected(0);
    EXPECT_EQ(logger->errors().size(), 1u) << logger->all();
    QPushButton* first = picker.findChildren<QPushButton*>().value(0);
    ASSERT_TRUE(first);
    EXPECT_NE(first->styleSheet().indexOf("rgb(0,0,0)"), -1);
}

}  // namespace
