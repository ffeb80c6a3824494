// The mapping page: its shortcuts (only while shown), the selected-device
// preview, the add-device button following the device list, and the question
// before all devices are forgotten. The main window's form is stood in for by
// a small one with the same object names.

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "AnsweringUser.h"
#include "MappingWorld.h"
#include "mapping/MappingMode.h"
#include "mapping/TrellNetDevicesView.h"
#include "preview/VideoPlayer.h"
#include "preview/VideoSurface.h"
#include "preview/VideoSurfaceArea.h"

namespace {

// The mapping page's widgets of the main form, under their object names.
struct MappingPageForm {
    // Every widget is parented to the page or the preview area, so Qt frees them with the page;
    // the struct only keeps pointers to them.
    explicit MappingPageForm(QWidget* page) {
        auto* layout = new QVBoxLayout(page);
        mpSelectedDevicePreviewVideoSurfaceArea = new VideoSurfaceArea(page);
        mpPreview = new VideoSurface(mpSelectedDevicePreviewVideoSurfaceArea);
        mpListDevices = new TrellNetDevicesView(page);
        mpAddDeviceButton = new QPushButton("Add", page);
        mpForgetAllDevicesButton = new QPushButton("Forget", page);
        for (QWidget* widget : std::initializer_list<QWidget*>{mpSelectedDevicePreviewVideoSurfaceArea, mpListDevices,
                                                               mpAddDeviceButton, mpForgetAllDevicesButton})
            layout->addWidget(widget);
    }
    VideoSurfaceArea* mpSelectedDevicePreviewVideoSurfaceArea;
    VideoSurface* mpPreview;
    TrellNetDevicesView* mpListDevices;
    QPushButton* mpAddDeviceButton;
    QPushButton* mpForgetAllDevicesButton;
};

class MappingModeTest : public MappingWorld {
protected:
    // The page must be active before key clicks so its shortcuts fire; the recorder is cleared so
    // events from setup are not counted.
    void SetUp() override {
        MappingWorld::SetUp();
        page = std::make_unique<MappingMode>();
        form = std::make_unique<MappingPageForm>(page.get());
        page->initialize(form.get());
        page->resize(400, 400);
        page->show();
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        recorder->clear();
    }
    // The form goes first: it holds only pointers to widgets that the page frees.
    void TearDown() override {
        form.reset();
        page.reset();
        MappingWorld::TearDown();
    }

    std::unique_ptr<MappingMode> page;
    std::unique_ptr<MappingPageForm> form;
    // Answers each message box with the answer set by onMessage and records each question asked.
    AnsweringUser user;
};

// Ctrl with Plus or Equal zooms in and Ctrl with Minus or hyphen zooms out, two of each; the four
// arrows post the four moves in order.
TEST_F(MappingModeTest, ShortcutsZoomAndMoveOnlyWhileThePageIsShown) {
    QSignalSpy in(page.get(), &MappingMode::canvasZoomIn), out(page.get(), &MappingMode::canvasZoomOut);
    QTest::keyClick(page.get(), Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(page.get(), Qt::Key_Equal, Qt::ControlModifier);
    QTest::keyClick(page.get(), Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(page.get(), Qt::Key_hyphen, Qt::ControlModifier);
    EXPECT_EQ(in.count(), 2);
    EXPECT_EQ(out.count(), 2);
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down}) QTest::keyClick(page.get(), key);
    EXPECT_EQ(postedAmong({MoveSelectionLeft, MoveSelectionRight, MoveSelectionUp, MoveSelectionDown}),
              (std::vector<int>{MoveSelectionLeft, MoveSelectionRight, MoveSelectionUp, MoveSelectionDown}));

    // Once the page is hidden and another window is active, neither an arrow nor Ctrl+Plus reaches
    // the page.
    recorder->clear();
    QWidget other;
    other.show();
    page->hide();
    other.activateWindow();
    QTest::keyClick(&other, Qt::Key_Left);
    QTest::keyClick(&other, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_EQ(recorder->count(MoveSelectionLeft), 0);
    EXPECT_EQ(in.count(), 2);
}

// The add button is disabled after initialize and then follows each enableMappingButton value.
TEST_F(MappingModeTest, TheAddDeviceButtonFollowsTheDeviceList) {
    EXPECT_FALSE(form->mpAddDeviceButton->isEnabled()) << "until the list reports a selection";
    emit form->mpListDevices->enableMappingButton(true);
    EXPECT_TRUE(form->mpAddDeviceButton->isEnabled());
    emit form->mpListDevices->enableMappingButton(false);
    EXPECT_FALSE(form->mpAddDeviceButton->isEnabled());
}

// No and Escape both leave the devices; only Yes posts ForgetAllDevices. Each click asks the same
// warning, giving three recorded questions.
TEST_F(MappingModeTest, OnlyYesForgetsAllDevices) {
    user.onMessage(QMessageBox::No);
    form->mpForgetAllDevicesButton->click();
    user.onMessage(QMessageBox::Escape);
    form->mpForgetAllDevicesButton->click();
    EXPECT_EQ(recorder->count(ForgetAllDevices), 0);
    user.onMessage(QMessageBox::Yes);
    form->mpForgetAllDevicesButton->click();
    EXPECT_EQ(recorder->count(ForgetAllDevices), 1);
    ASSERT_EQ(user.messages.size(), 3u);
    EXPECT_EQ(user.messages[0].icon, QMessageBox::Warning);
    EXPECT_EQ(user.messages[0].title, "Forget All Devices");
    EXPECT_TRUE(user.messages[0].text.startsWith("This will clear all connected and disconnected devices"));
}

TEST_F(MappingModeTest, TheSelectedDevicePreviewShowsItsFramesAndAsksForItsSize) {
    ASSERT_TRUE(page->getSelectedDevicePreviewPlayer());
    ASSERT_TRUE(page->getSelectedDevicePreviewController());
    // Resizing the area to 206x106 reports a preview of 200x100, 6 pixels less each way, with
    // component id -1.
    form->mpSelectedDevicePreviewVideoSurfaceArea->resize(206, 106);
    auto resized = recorder->last<GenericPairEvent<int, int>>(SelectedDevicePreviewResized);
    ASSERT_TRUE(resized);
    EXPECT_EQ(resized->getFirst(), 200);
    EXPECT_EQ(resized->getSecond(), 100);
    EXPECT_EQ(resized->getComponentId(), -1);
    // Stepping from the page posts SelectNext and SelectPrevious in call order.
    page->selectNext();
    page->selectPrevious();
    EXPECT_EQ(postedAmong({SelectNext, SelectPrevious}), (std::vector<int>{SelectNext, SelectPrevious}));
}

}  // namespace
