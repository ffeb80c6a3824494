// A shipped video double-clicked in the browser's video list plays in the
// selected-visual preview: the real video, image and blitter plug-ins loaded
// the way the program loads them, the shipped videos unpacked, the preview's
// controller and player built as the main window builds them.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

#include <QApplication>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "InterfaceWorld.h"
#include "Patience.h"
#include "PluginSandbox.h"
#include "bitmap.h"
#include "common/ResourcesDeployer.h"
#include "controllers/SelectedVisualPlaybackController.h"
#include "playback/FrameReadyEvent.h"
#include "preview/VideoControls.h"
#include "preview/VideoPlayer.h"
#include "preview/VideoPlayerEventListener.h"
#include "preview/VideoSurface.h"
#include "preview/VideoSurfaceArea.h"
#include "visuallistwidget/InternalFilesList.h"

namespace fs = std::filesystem;

namespace {

// Whether any pixel of a 32-bit frame is lit.
bool lit(const CBitMap* bitmap) {
    if (!bitmap || !bitmap->data || bitmap->bitsPerPixel != 32) return false;
    const int width = bitmap->bounds.right - bitmap->bounds.left;
    const int height = bitmap->bounds.bottom - bitmap->bounds.top;
    for (int y = 0; y < height; ++y) {
        const auto* row = static_cast<const uint32_t*>(bitmap->data) + static_cast<size_t>(y) * bitmap->rowBytes / 4;
        for (int x = 0; x < width; ++x)
            if ((row[x] & 0xFFFFFF) != 0) return true;
    }
    return false;
}

// Keeps the last preview frame posted.
class LastFrame : public EventListener {
public:
    Signal* getSubscribedSignals() override {
        subscribedSignalsCount = 1;
        return &signal;
    }
    void receiveEvent(std::shared_ptr<Event> event) override {
        std::lock_guard<std::mutex> guard(mutex);
        frame = std::dynamic_pointer_cast<FrameReadyEvent>(event);
    }
    std::shared_ptr<FrameReadyEvent> get() {
        std::lock_guard<std::mutex> guard(mutex);
        return frame;
    }

private:
    Signal signal = VisualPreviewFrame;
    std::mutex mutex;
    std::shared_ptr<FrameReadyEvent> frame;
};

}  // namespace

class ShippedVideoPreviewTest : public InterfaceWorld {
protected:
    void SetUp() override {
        InterfaceWorld::SetUp();
        ServiceManager& services = T_StaticSingleton<ServiceManager>::Instance();
        T_StaticSingleton<EventBus>::Instance().addListener(frames);
        std::shared_ptr<FileSystemService> files = services.getFileSystemService();
        ASSERT_TRUE(files);
        fs::create_directories(files->getPluginsPathStr());
        for (const char* plugin : {"ffmpeg.so", "image.so", "rastrix.so"})
            fs::copy_file(std::string(LUMIVANE_TEST_PLUGIN_DIR) + plugin, files->getPluginsPathStr() + plugin);
        // Only the plug-ins the preview needs: the missing others are only logged.
        services.initPluginRegistry();
        for (const char* plugin : {"ffmpeg.so", "image.so", "rastrix.so"})
            keepMappedUntilExit(files->getPluginsPathStr() + plugin);
        ASSERT_TRUE(services.getFFmpegService() && services.getBlitterService() && services.getImageService());
        ASSERT_TRUE(ResourcesDeployer().deploy(LUMIVANE_BUILT_SHARE_DIR "/resources.dat", files->getDataFolderPath()))
            << logger->all();

        area = new VideoSurfaceArea(&page);
        area->setGeometry(0, 0, 286, 186);
        surface = new VideoSurface(area);
        controls = new VideoControls(&page);
        slider = new QSlider(Qt::Horizontal, &page);
        list = new InternalFilesList(&page);
        list->setGeometry(300, 0, 200, 200);
        list->loadVideos();
        page.resize(520, 260);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

        controller = std::make_shared<SelectedVisualPlaybackController>(280, 180);
        player = std::make_shared<VideoPlayer>(area, surface, controls, slider, nullptr, -1);
        player->setFrameReadySignal(VisualPreviewFrame);
        player->setPlayStateSignal(VisualPreviewPlayCommand);
        player->setPlayStateChangedSignal(VisualPreviewPlayState);
        player->setSeekStartSignal(VisualPreviewSeekStart);
        player->setSeekSignal(VisualPreviewSeek);
        player->setSeekEndSignal(VisualPreviewSeekEnd);
        player->setResizeSignal(VisualPreviewResized);
        Signal playerSignals[] = {VisualPreviewFrame, VisualPreviewPlayState, ProgrammingModeEntered};
        T_StaticSingleton<EventBus>::Instance().addListener(player->getEventListener(), 3, playerSignals);
        controls->getLoopButton()->setChecked(true);
        T_StaticSingleton<EventBus>::Instance().addListener(controller);
        T_StaticSingleton<EventBus>::Instance().start();
        T_StaticSingleton<EventBus>::Instance().postSignal(ProgrammingModeEntered);
    }

    void TearDown() override {
        if (controller) controller->receiveEvent(std::make_shared<Event>(ApplicationClosing));
        player.reset();
        controller.reset();
        recorder->clear();  // its frames go before the plug-ins that drew them
        InterfaceWorld::TearDown();
    }

    // Waits up to the given time for a lit frame, on the bus and on the surface.
    bool litFrameShown(int milliseconds) {
        return QTest::qWaitFor(
            [this] {
                auto frame = frames->get();
                return frame && lit(frame->getBitMap().get()) && !surface->getPicture().isNull();
            },
            milliseconds);
    }

    std::shared_ptr<LastFrame> frames = std::make_shared<LastFrame>();
    QWidget page;
    VideoSurfaceArea* area = nullptr;
    VideoSurface* surface = nullptr;
    VideoControls* controls = nullptr;
    QSlider* slider = nullptr;
    InternalFilesList* list = nullptr;
    std::shared_ptr<SelectedVisualPlaybackController> controller;
    std::shared_ptr<VideoPlayer> player;
};

TEST_F(ShippedVideoPreviewTest, ADoubleClickedShippedVideoPlaysInThePreview) {
    ASSERT_GT(list->count(), 0) << "no shipped video is listed";
    ASSERT_FALSE(litFrameShown(300)) << "the preview shows something before anything is chosen";
    QListWidgetItem* video = list->item(0);
    list->setCurrentItem(video);
    // A double-click as the window system delivers it: the second press comes
    // with the double-click event, which alone the view takes for a press.
    const QPoint at = list->visualItemRect(video).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(litFrameShown(patience::scaled(10000)))
        << video->text().toStdString() << " is not shown\n" << logger->all();
}
