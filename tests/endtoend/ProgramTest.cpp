// The program as a user meets it, in the order of a first session: it
// starts and unpacks what it ships, finds the LED node and shows it in
// mapping mode where the user places it, a sequence is made of a picture in
// programming mode, and in performance mode a deck plays it onto the node.
// The tests run in this order on the one running program.

#include <gtest/gtest.h>

#include <filesystem>

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QFileSystemModel>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

#include "Driving.h"
#include "NodeThread.h"
#include "QuillamapInterface.h"
#include "RunningProgram.h"
#include "core/FileSystemService.h"
#include "deck/deckwidget.h"
#include "deck/pfsequencewidget.h"
#include "mapping/TrellNetDeviceItem.h"
#include "mapping/TrellNetDevicesView.h"
#include "model/Application.h"
#include "model/Layer.h"
#include "model/Sequence.h"
#include "preview/VideoControls.h"
#include "preview/VideoSurface.h"
#include "visuallistwidget/DirView.h"

namespace fs = std::filesystem;

namespace {

// The picture the sequence shows: one full colour, which the performance
// output's brightness and contrast leave as it is, so every LED must show it.
const QColor kPictureColour(255, 0, 0);
const char* const kSequenceName = "First light";

TEST_F(EndToEnd, TheWindowIsShownOnTheDisplay) {
    EXPECT_TRUE(waitFor([] { return program().window->isVisible(); }));
    EXPECT_TRUE(program().window->windowTitle().startsWith("Lumivane 1.2"));
    EXPECT_NE(program().log().find("version: Zandrel Lumivane 1.2"), std::string::npos);
}

TEST_F(EndToEnd, TheShippedResourcesAreUnpackedIntoTheFreshHome) {
    auto files = fileSystem();
    ASSERT_TRUE(files);
    // The videos and the controller templates, each recorded as deployed once unpacked whole.
    auto model = application();
    ASSERT_TRUE(model);
    EXPECT_TRUE(waitFor([&] {
        return model->getDeployedResourcesVersion() > 0 && model->getDeployedKeyMappingResourcesVersion() > 0;
    }, 20000)) << program().log();
    for (const std::string& folder : {files->getVideosPathStr(), files->getKeyMappingsPathStr()}) {
        std::error_code ec;
        EXPECT_TRUE(fs::is_directory(folder, ec) && !fs::is_empty(folder, ec)) << "nothing unpacked into " << folder;
    }
    EXPECT_EQ(program().log().find("unable to deploy"), std::string::npos) << program().log();
}

TEST_F(EndToEnd, MappingModeShowsTheNodeAndPlacesItOnTheCanvas) {
    ASSERT_NO_FATAL_FAILURE(placeTheNode());

    // The solid colour output lights the placed, selected device in the
    // selection colour (green), and goes dark again when switched off.
    QAction* solid = action("actionSolidColourOutput");
    ASSERT_TRUE(solid) << "the form has no solid colour output";
    solid->trigger();
    EXPECT_TRUE(waitFor([] { return allLeds(QColor(0, 255, 0)); }, 10000))
        << "the node's LEDs:" << describe(nodeLeds());
    solid->trigger();
    EXPECT_TRUE(waitFor([] { return allLeds(QColor(0, 0, 0)); }, 10000))
        << "the node's LEDs:" << describe(nodeLeds());
}

TEST_F(EndToEnd, ProgrammingModeMakesASequenceOfAPicture) {
    QImage image(320, 180, QImage::Format_RGB32);
    image.fill(kPictureColour);
    const std::string picture = savePicture("first-light.png", image);
    ASSERT_FALSE(picture.empty()) << "the picture was not saved";

    ASSERT_TRUE(enterMode("actionProgrammingMode", 1));
    // The unpacked videos are offered in the browser.
    auto* videos = widget<QListWidget>("pmVideos");
    ASSERT_TRUE(videos) << "the form has no video list";
    EXPECT_GT(videos->count(), 0) << "the unpacked videos are not listed";
    ASSERT_NO_FATAL_FAILURE(makeSequenceOfPicture(kSequenceName, picture));

    // One of the shipped videos previewed from the browser's video list.
    ASSERT_TRUE(widget<QTabWidget>("pmBrowsingLeft")) << "the form has no browser tabs";
    showBrowserTab<QListWidget>("pmVideos");
    ASSERT_TRUE(waitFor([&] { return videos->isVisible(); }));
    QListWidgetItem* video = videos->item(0);
    ASSERT_TRUE(video);
    videos->setCurrentItem(video);
    doubleClick(videos, video);
    auto* selectedPreview = widget<VideoSurface>("pmSelectedVisualPreviewVideoSurface");
    ASSERT_TRUE(selectedPreview) << "the form has no selected-visual preview";
    EXPECT_TRUE(waitFor([&] {
        const QImage shown = selectedPreview->getPicture().toImage();
        if (shown.isNull()) return false;
        for (int y = 0; y < shown.height(); y += 4)
            for (int x = 0; x < shown.width(); x += 4)
                if (qGray(shown.pixel(x, y)) > 16) return true;
        return false;
    })) << video->text().toStdString() << " is not shown in the selected-visual preview";
    // The sequence played in the page's output preview.
    auto* transport = widget<VideoControls>("pmOutputPreviewControls");
    ASSERT_TRUE(transport) << "the form has no output transport";
    QTest::mouseClick(transport->getPlayButton(), Qt::LeftButton);
    QTest::qWait(1500);
    screenshot("programming");
    QTest::mouseClick(transport->getStopButton(), Qt::LeftButton);
}

TEST_F(EndToEnd, PerformanceModePlaysTheSequenceOntoTheNode) {
    ASSERT_TRUE(enterMode("actionPerformanceMode", 2));
    ASSERT_NO_FATAL_FAILURE(playOnDeckA(kSequenceName));
    const bool lit = waitFor([] { return ledsShow(kPictureColour); }, 15000);
    EXPECT_TRUE(lit) << "every LED shows " << kPictureColour.name().toStdString() << " (wire bytes "
                     << wire(kPictureColour).name().toStdString() << "); the node got:"
                     << describe(nodeLeds());
    EXPECT_EQ(program().node->seen().brokenStreams, 0);

    // The blackout darkens the LEDs and gives the picture back.
    auto* blackout = widget<QPushButton>("pfBlackOutButton");
    ASSERT_TRUE(blackout) << "the form has no blackout button";
    QTest::mouseClick(blackout, Qt::LeftButton);
    EXPECT_TRUE(waitFor([] { return allLeds(QColor(0, 0, 0)); }, 10000)) << "the node got:" << describe(nodeLeds());
    QTest::mouseClick(blackout, Qt::LeftButton);
    EXPECT_TRUE(waitFor([] { return ledsShow(kPictureColour); }, 10000)) << "the node got:" << describe(nodeLeds());
    QTest::qWait(500);
    screenshot("performance");

    // Back in mapping mode the canvas shows the device over the live output.
    ASSERT_TRUE(enterMode("actionMappingMode", 0));
    QTest::qWait(1000);
    screenshot("mapping");
}

}  // namespace
