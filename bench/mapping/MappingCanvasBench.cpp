// Repaints of the mapping canvas: 1000 placed devices (some turned) and
// eight zones on a 1024 x 512 unit canvas over a full output frame, with
// the grid, in a 1600 x 900 view. One iteration is one synchronous repaint
// of the view's viewport, as a new frame or a drag causes it.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <memory>

#include <QApplication>
#include <QGraphicsItem>

#include "common/ProgramStartup.h"
#include "core/EventBus.h"
#include "core/ServiceManager.h"
#include "mapping/MappingViewEventListener.h"
#include "mapping/mappingscene.h"
#include "mapping/mappingview.h"
#include "model/Application.h"
#include "model/Device.h"
#include "model/Zone.h"

namespace {

constexpr int kCanvasWidth = 1024;
constexpr int kCanvasHeight = 512;

// Builds one view and fills it through the event bus: canvas size, zoom, the mapped devices, eight
// zones, then a frame. Queued Qt events run at the end, so the first timed repaint finds the scene
// filled.
struct Canvas {
    Canvas(int devices, bool selected, double zoom) {
        T_StaticSingleton<EventBus>::Instance().reset();
        view = std::make_unique<MappingView>();
        view->resize(1600, 900);
        view->show();
        // The view's listener is added before anything is posted, so that it receives the size,
        // zoom, devices and zones that follow.
        T_StaticSingleton<EventBus>::Instance().addListener(view->getEventListener());
        post(new GenericIdEvent<SizeF>(MappingViewCanvasResized, 0, SizeF(kCanvasWidth, kCanvasHeight)));
        post(new GenericIdEvent<double>(ZoomChanged, 0, zoom));
        std::vector<Device> list;
        for (int i = 0; i < devices; ++i) {
            Device device;
            device.setUniqueId(1000 + i);
            device.setDeviceWidth(16 + i % 17);
            device.setDeviceHeight(1 + i % 3);
            device.setSize(SizeF(device.getDeviceWidth(), device.getDeviceHeight()));
            // Centres stay inside the canvas, x in 20..1003 and y in 10..501; for i = 30, x = 20 +
            // 1110 % 984 = 146 and y = 10 + 330 % 492 = 340.
            device.setCenter(CoordinateF(20 + (i * 37) % (kCanvasWidth - 40), 10 + (i * 11) % (kCanvasHeight - 20)));
            // Every fifth device is turned; for i = 5 the angle is 65, and for i = 30 it is 390 %
            // 360 = 30.
            device.setRotation(i % 5 == 0 ? (i * 13) % 360 : 0);
            device.setMapped(true);
            list.push_back(device);
        }
        post(new GenericListEvent<Device>(MappedDeviceList, list));
        std::vector<std::unique_ptr<Zone>> zones;
        for (int i = 0; i < 8; ++i) {
            zones.push_back(std::make_unique<Zone>("Zone", 20 + i * 50, 30 + i * 100, 120 + i * 50, 230 + i * 100, true));
            post(new GenericPEvent<Zone>(ZoneAdded, zones.back().get()));
        }
        // This selects every item in the scene, zones as well as devices, so the repaint also
        // draws the selected look.
        if (selected)
            for (QGraphicsItem* item : view->getScene()->items()) item->setSelected(true);
        // A frame of the canvas's size behind the items.
        QImage picture(kCanvasWidth, kCanvasHeight, QImage::Format_RGB32);
        picture.fill(QColor(40, 90, 160));
        view->getScene()->doRedraw(picture, kCanvasWidth, kCanvasHeight);
        QCoreApplication::processEvents();
    }
    ~Canvas() {
        view.reset();
        T_StaticSingleton<EventBus>::Instance().reset();
    }
    static void post(Event* event) { T_StaticSingleton<EventBus>::Instance().postEvent(event); }

    std::unique_ptr<MappingView> view;
};

// The canvas is built before the loop, so only the synchronous viewport repaints are timed.
void repaint(benchmark::State& state, int devices, bool selected, double zoom) {
    Canvas canvas(devices, selected, zoom);
    QWidget* viewport = canvas.view->viewport();
    for (auto _ : state) viewport->repaint();
}

void BM_Repaint1000Devices(benchmark::State& state) { repaint(state, 1000, false, 1.0); }
void BM_Repaint1000DevicesSelected(benchmark::State& state) { repaint(state, 1000, true, 1.0); }
void BM_Repaint1000DevicesZoomed(benchmark::State& state) { repaint(state, 1000, false, 3.0); }

// Each repaint benchmark runs for at least two seconds.
BENCHMARK(BM_Repaint1000Devices)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Repaint1000DevicesSelected)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Repaint1000DevicesZoomed)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

// A temporary HOME and the offscreen platform are set before QApplication exists. The services
// start after it and are reset before it is destroyed.
int main(int argc, char** argv) {
    // A home of its own: the services make their folders there.
    std::string home = "/tmp/lumivane-bench-home-XXXXXX";
    // mkdtemp fills in the XXXXXX in place, so it is given the string's own buffer; if it fails,
    // the program exits with 2.
    if (!mkdtemp(home.data())) return 2;
    setenv("HOME", home.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    registerResources();
    QApplication application(argc, argv);
    T_StaticSingleton<ServiceManager>::Instance().initServices(std::make_shared<Application>("/bin/Lumivane"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    T_StaticSingleton<ServiceManager>::Instance().reset();
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing at exit.
    std::filesystem::remove_all(home, ignored);
    return 0;
}
