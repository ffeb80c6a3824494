// A picture of the canvas: devices and a zone over the live test pattern,
// played by the mapping playback engine through the real blitter plug-in.
// It is written to the build tree's artefacts folder, named after the
// platform it was taken on (xcb when the run is under Xvfb).

#include <QGuiApplication>
#include <QTest>

#include "Artefacts.h"
#include "CanvasWorld.h"
#include "IdleServices.h"
#include "Patience.h"
#include "PluginSandbox.h"
#include "core/HostFunctions.h"
#include "controllers/MappingPlaybackController.h"
#include "services.h"
#include "services/BlitterServiceImpl.h"

namespace {

// The engine takes its frames from the video service's allocator: the host's own.
class AllocatingVideoService : public IdleVideoService {
public:
    CBitMap* allocateBitMap(int width, int height) override { return AllocBitmap(width, height, 32, 0); }
    void releaseBitMap(CBitMap* bitmap) override { ReleaseBitmap(bitmap); }
};

class CanvasScreenshotTest : public CanvasWorld {
protected:
    void SetUp() override {
        CanvasWorld::SetUp();
        sandbox = std::make_unique<PluginSandbox>(std::vector<std::string>{"rastrix.so"});
        ASSERT_TRUE(sandbox->ok()) << sandbox->missing;
        auto* table = static_cast<BlitterServices*>(sandbox->service(kServiceBlitter));
        ASSERT_NE(nullptr, table);
        T_StaticSingleton<ServiceManager>::Instance().setBlitterService(std::make_shared<BlitterServiceImpl>(table));
        T_StaticSingleton<ServiceManager>::Instance().setFFmpegService(std::make_shared<AllocatingVideoService>());
        application->setOutputFPS(40);
    }
    void TearDown() override {
        // The engine thread ends before the blitter goes.
        if (playback) {
            post(ApplicationClosing);
            T_StaticSingleton<EventBus>::Instance().removeListener(playback);
            playback.reset();
        }
        T_StaticSingleton<ServiceManager>::Instance().setBlitterService(nullptr);
        T_StaticSingleton<ServiceManager>::Instance().setFFmpegService(nullptr);
        CanvasWorld::TearDown();
        sandbox.reset();
    }

    std::unique_ptr<PluginSandbox> sandbox;
    std::shared_ptr<MappingPlaybackController> playback;
};

TEST_F(CanvasScreenshotTest, DevicesAndAZoneOverTheLiveTestPattern) {
    playback = std::make_shared<MappingPlaybackController>(kCanvasWidth, kCanvasHeight);
    listen(playback);
    post(EnterState);
    place(5, 16, 1, 12, 6, 0);
    place(6, 16, 1, 40, 6, 30);
    TrellNetDeviceGraphicsItem* turned = place(7, 8, 2, 20, 24, 90);
    place(8, 24, 1, 44, 26, 0, DEVICE_TYPE_ARTNET);
    turned->setSelected(true);
    showZone(Zone("Stage", 14, 30, 30, 60, true));
    post(MappingModeEntered);
    // What a project load and the canvas layout tell the engine: the canvas and the pattern's size.
    post(new GenericIdEvent<SizeF>(CanvasResized, 0, SizeF(kCanvasWidth, kCanvasHeight)));
    scene()->layoutCanvas();
    // The pattern's frames come from the engine thread (bounded wait).
    (void)QTest::qWaitFor([&] { return !scene()->getBackgroundPicture().isNull(); }, patience::scaled(2000));
    ASSERT_FALSE(scene()->getBackgroundPicture().isNull()) << "no frame of the test pattern arrived";
    QTest::qWait(100);

    const QImage shot = view->grab().toImage();
    const QString file = artefactFile("mapping-canvas-" + QGuiApplication::platformName() + ".png");
    ASSERT_TRUE(shot.save(file)) << file.toStdString();

    // The pattern (colour bars) fills the canvas rectangle, not what is around it.
    const QColor inside = shot.pixelColor(scenePoint(2, 16).toPoint());
    const QColor outside = shot.pixelColor(QPoint(50, 300));
    EXPECT_GT(inside.red() + inside.green() + inside.blue(), 200) << inside.name().toStdString();
    EXPECT_NE(inside, outside);
}

}  // namespace
