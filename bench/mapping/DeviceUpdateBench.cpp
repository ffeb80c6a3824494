// The mapping page taking one device update of the whole node table: the
// device list (its model, the sorting filter and the tree view) and the
// canvas with an item for every placed window. The first poll after a large
// show opens lists every window, and a network change can touch them all; the
// GUI thread must take such an update in time linear in the devices, or it
// stops answering clicks for minutes. Full table (512 nodes x 32 windows) and
// a quarter of it.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <QCoreApplication>

#include "core/EventBus.h"
#include "mapping/MappingViewEventListener.h"
#include "mapping/TrellNetDevicesModel.h"
#include "mapping/TrellNetDevicesModelEventListener.h"
#include "mapping/TrellNetDevicesModelFilter.h"
#include "mapping/TrellNetDevicesModelFilterEventListener.h"
#include "mapping/TrellNetDevicesView.h"
#include "mapping/TrellNetDevicesViewEventListener.h"
#include "mapping/mappingscene.h"
#include "mapping/mappingview.h"
#include "model/Device.h"
#include "services/DeviceUpdateEvent.h"

namespace {

constexpr int kCanvasWidth = 1024;
constexpr int kCanvasHeight = 512;
constexpr int kFullTable = 512 * 32;

void post(Event* event) { T_StaticSingleton<EventBus>::Instance().postEvent(event); }

std::unique_ptr<Device> window(int i, int generation) {
    auto device = std::make_unique<Device>();
    device->setUniqueId(1000 + i);
    device->setTrellNetIndex(i);
    device->setDeviceId(static_cast<unsigned>(100 + i / 32));
    device->setOutputId(static_cast<unsigned>(i));
    device->setDeviceWidth(16 + i % 17);
    device->setDeviceHeight(1);
    device->setSize(SizeF(device->getDeviceWidth(), 1));
    device->setCenter(CoordinateF(20 + (i * 37) % (kCanvasWidth - 40), 10 + (i * 11) % (kCanvasHeight - 20)));
    device->setMapped(true);
    device->setDeviceName("Window " + std::to_string(i) + (generation % 2 ? " (on)" : ""));
    device->setColor(DeviceColor(generation % 2));
    return device;
}

// The mapping page's device list and canvas, wired as the main window wires them.
struct MappingPage {
    MappingPage() {
        T_StaticSingleton<EventBus>::Instance().reset();
        canvas = std::make_unique<MappingView>();
        canvas->resize(1200, 700);
        model = std::make_unique<TrellNetDevicesModel>();
        filter = std::make_unique<TrellNetDevicesModelFilter>();
        filter->setSourceModel(model.get());
        list = std::make_unique<TrellNetDevicesView>();
        list->setModel(filter.get());
        list->resize(400, 700);
        QObject::connect(filter.get(), &TrellNetDevicesModelFilter::setDeviceFilteredOut, canvas->getScene(),
                         &MappingScene::setDeviceFilteredOut);
        auto& bus = T_StaticSingleton<EventBus>::Instance();
        bus.addListener(canvas->getEventListener());
        bus.addListener(model->getEventListener());
        bus.addListener(filter->getEventListener());
        bus.addListener(list->getEventListener());
        post(new GenericIdEvent<SizeF>(MappingViewCanvasResized, 0, SizeF(kCanvasWidth, kCanvasHeight)));
        canvas->show();
        list->show();
        QCoreApplication::processEvents();
    }
    ~MappingPage() {
        list.reset();
        filter.reset();
        model.reset();
        canvas.reset();
        T_StaticSingleton<EventBus>::Instance().reset();
    }

    // One update of every window, as the Trell-Net poll posts it.
    void update(int windows, int generation, bool added) {
        DeviceUpdateEvent::DeviceList changed, none;
        for (int i = 0; i < windows; ++i) changed.push_back(window(i, generation));
        post(new DeviceUpdateEvent(DevicesUpdated, added ? none : changed, added ? changed : none, none,
                                   NetworkColorGreen, 1));
        QCoreApplication::processEvents();
    }

    std::unique_ptr<MappingView> canvas;
    std::unique_ptr<TrellNetDevicesModel> model;
    std::unique_ptr<TrellNetDevicesModelFilter> filter;
    std::unique_ptr<TrellNetDevicesView> list;
};

// The first poll after an open: every window listed and placed.
void BM_EveryWindowAdded(benchmark::State& state) {
    const int windows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<MappingPage>();
        state.ResumeTiming();
        page->update(windows, 0, true);
        state.PauseTiming();
        page.reset();
        state.ResumeTiming();
    }
    state.counters["windows"] = windows;
}

// A later poll that finds every window changed.
void BM_EveryWindowChanged(benchmark::State& state) {
    const int windows = static_cast<int>(state.range(0));
    MappingPage page;
    page.update(windows, 0, true);
    int generation = 0;
    for (auto _ : state) page.update(windows, ++generation, false);
    state.counters["windows"] = windows;
}

BENCHMARK(BM_EveryWindowAdded)->Arg(kFullTable / 4)->Arg(kFullTable)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_EveryWindowChanged)->Arg(kFullTable / 4)->Arg(kFullTable)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
