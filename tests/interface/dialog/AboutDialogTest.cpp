/*
 * Checks the about dialog's fixed form: object name, title, size and label font. It also checks
 * that the text carries the version string and that the logo shows a loaded picture rather than
 * text. Finally it checks that the OK button is the topmost widget at its own centre and that
 * clicking it hides the dialog.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "dialog/AboutDialog.h"

namespace {

TEST(AboutDialogTest, ShowsProductAndVersionAndClosesOnOk) {
    AboutDialog dialog(nullptr);
    EXPECT_EQ(dialog.objectName().toStdString(), "aboutDialog");
    EXPECT_EQ(dialog.windowTitle().toStdString(), "About Lumivane");
    EXPECT_EQ(dialog.size(), QSize(550, 370));
    auto* text = dialog.findChild<QLabel*>("aboutLabel");
    ASSERT_TRUE(text);
    EXPECT_NE(text->text().indexOf("Version 1.2"), -1);
    EXPECT_EQ(text->font().pointSize(), 10);
    auto* logo = dialog.findChild<QLabel*>("logoLabel");
    ASSERT_TRUE(logo);
    EXPECT_FALSE(logo->pixmap().isNull()) << "the logo picture is compiled in";
    EXPECT_TRUE(logo->text().isEmpty());

    // The dialog must be shown before childAt and the click, so that the child geometry is laid
    // out and the button can receive mouse input.
    dialog.show();
    auto* ok = dialog.findChild<QPushButton*>("pushButton");
    ASSERT_TRUE(ok);
    // The button lies above the picture frames.
    EXPECT_EQ(dialog.childAt(ok->geometry().center()), ok);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
