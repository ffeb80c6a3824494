#pragma once

// What the controller tests share: a clock stepped by hand, recording fakes of
// the services the controllers call, a recorder of bus events, a playback
// whose time the tests read, and the real blitter plug-in loaded once from a
// private folder.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "IdleServices.h"
#include "bitmap.h"
#include "controllers/EngineClock.h"
#include "controllers/PlaybackController.h"
#include "EventRecorder.h"
#include "core/CEffectRegistry.h"
#include "core/EventListener.h"
#include "playback/Playback.h"
#include "services/FFmpegServiceWrapper.h"
#include "services/ImageServiceWrapper.h"
#include "model/Device.h"  // the LED service interface hands out devices
#include "services/TrellNetServiceWrapper.h"
#include "services/TrellScriptServiceWrapper.h"
#include "services/ZoneService.h"

// ---------------------------------------------------------------------------
// A clock whose time moves only when the engine sleeps (by the time asked for,
// plus any overrun the test sets) or when the test advances it. Each sleep
// blocks until the test grants the next tick, so a test runs exact ticks.
class ManualEngineClock : public EngineClock {
public:
    int64_t nowMicroseconds() override;
    void sleepMilliseconds(uint32_t ms, const std::atomic<bool>& cancelled) override;
    void wake() override;

    // Test side.
    void advance(int64_t microseconds);
    void overrunNextSleep(int64_t microseconds);
    // Lets n more ticks run and waits until they have; false after 10 s.
    bool step(int n = 1);
    // Lets n more ticks run without waiting for them.
    void grant(int n = 1);
    // Waits until the engine has slept n times in all; false after 10 s.
    bool waitForSleeps(int n);
    int sleepCount();
    std::vector<uint32_t> sleeps();

private:
    std::mutex mutex;
    std::condition_variable condition;
    int64_t now = 1000000;
    int64_t overrun = 0;
    int granted = 0;
    int used = 0;
    std::vector<uint32_t> recorded;
};

// ---------------------------------------------------------------------------
// Records every event of the signals it is given, subscribing itself to the bus.
class SignalRecorder : public EventRecorder, public std::enable_shared_from_this<SignalRecorder> {
public:
    explicit SignalRecorder(std::vector<Signal> signals);
    ~SignalRecorder() override;
    void attach();
    void detach();

    Signal* getSubscribedSignals() override;

    std::vector<std::shared_ptr<Event>> events(Signal signal) { return of(signal); }
    // The int data of the GenericEvent<int> events of a signal.
    std::vector<int> values(Signal signal);

private:
    std::vector<Signal> signals;
    bool attached = false;
};

// ---------------------------------------------------------------------------
// A playback of a given length whose frames carry the position in ms.
class ScriptedPlayback : public Playback {
public:
    ScriptedPlayback(const std::shared_ptr<PlaybackAttributes>& attributes, double duration);

    std::shared_ptr<Frame> getFrame() override;
    bool jumpTo(double ms) override;
    bool jumpToNextFrame() override;
    double getDuration() override { return duration; }
    double getBeggining() override { return 0.0; }
    double getPosition() override { return position; }
    double getStartCell() override { return 0.0; }
    double getDurationInCells() override { return duration / PlaybackAttributes::cellDuration(bpm()); }
    void acceptVisit(PlaybackVisitor*) override {}
    bool stop() override;

    std::vector<double> jumps;  // every jumpTo, in order
    int stops = 0;

private:
    double duration;
    double position = 0.0;
};

// ---------------------------------------------------------------------------
// The bitmap allocator of the video-decoder wrapper, and nothing else.
class AllocatorVideoService : public IdleVideoService {
public:
    // Files named in videos answer as videos of that many ms.
    bool getBasicInfo(const char* path, long& duration, int& width, int& height) override;
    CBitMap* allocateBitMap(int width, int height) override;
    void releaseBitMap(CBitMap* bitmap) override;

    std::map<std::string, long> videos;
};

// Files named in images answer as 40 x 30 images.
class SizeOnlyImageService : public IdleImageService {
public:
    bool isImage(const char* path) override { return images.count(path) != 0; }
    bool getImageSize(const char* path, int& width, int& height) override;

    std::map<std::string, bool> images;
};

// ---------------------------------------------------------------------------
// Records the size and the centre pixel of every picture sent to the LEDs.
class RecordingTrellNet : public TrellNetServiceWrapper {
public:
    struct Sent {
        int width;
        int height;
        uint32_t centre;
    };
    void sendBitmap(CBitMap* bitmap) override;
    void stop() override {}
    int getMappingWidth() override { return 64; }
    int getMappingHeight() override { return 32; }
    int loadTrellNetMapping(const std::string&) override { return 0; }
    int saveTrellNetMapping() override { return 0; }

    std::vector<Sent> sent();
    size_t count();

private:
    std::mutex mutex;
    std::vector<Sent> pictures;
};

// ---------------------------------------------------------------------------
// Pattern scripts: "solid-RRGGBB" draws that colour. Length per name
// (default 1000 ms); counts the contexts alive.
class SolidScriptService : public IdleScriptService {
public:
    ~SolidScriptService() override;
    void* loadScript(const char* path, int width, int height) override;
    void* loadScriptByName(const std::string& name, int width, int height) override;
    void releseScript(void* context) override;
    CBitMap* getBitMap(void* context) override;
    int getDuration(void* context) override;
    int getSupportText(void* context) override;
    void resize(void* context, int width, int height) override;

    int liveContexts();
    // True while bitmap is the surface of a live context; never reads it.
    bool isCurrentBitmap(const CBitMap* bitmap);
    std::map<std::string, int> lengths;  // ms, by name
    std::map<std::string, int> texts;    // text support, by name

private:
    struct Context {
        std::string name;
        CBitMap* bitmap = nullptr;
    };
    void draw(Context* context, int width, int height);
    std::mutex mutex;
    int live = 0;
    std::set<const CBitMap*> surfaces;
};

// The whole canvas for every zone.
class CanvasZoneService : public ZoneService {
public:
    CanvasZoneService(int width, int height) : ZoneService(nullptr), canvas{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)} {}
    void clearZones() override {}
    void addZone(Zone*) override {}
    void removeZone(long long) override {}
    Zone* getZone(long long) override { return nullptr; }
    Zone* getZone(std::string) override { return nullptr; }
    CRect getZoneRectangle(long long) override { return canvas; }
    CRect getDefaultZoneRectangle() override { return canvas; }
    std::vector<std::string> getZoneNames() override { return {}; }
    std::vector<std::string> getCustomZoneNames() override { return {}; }
    Zone* getDefaultZone() override { return nullptr; }

    CRect canvas;
};

// ---------------------------------------------------------------------------
// The real blitter, loaded once for the test run.
class BlitterWorld {
public:
    static BlitterWorld& get();
    ~BlitterWorld();
    std::shared_ptr<class BlitterServiceWrapper> blitter;

private:
    BlitterWorld();
    std::string pluginFolder;
    std::unique_ptr<CEffectRegistry> registry;
};

// Every controller test: a fresh service manager with the fakes above, an
// Application with the output rate 40, and the real blitter.
class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::shared_ptr<class Application> application;
    std::shared_ptr<AllocatorVideoService> video;
    std::shared_ptr<SizeOnlyImageService> images;
    std::shared_ptr<RecordingTrellNet> leds;
    std::shared_ptr<SolidScriptService> scripts;
    std::shared_ptr<CanvasZoneService> zones;
    std::string home;
};

// The centre pixel colour of a solid pattern, as the LEDs get it.
uint32_t rgbOf(const std::string& hex);
