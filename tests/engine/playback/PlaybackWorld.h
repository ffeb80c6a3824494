#pragma once

// What the playback tests share: the real blitter, video and image plug-ins
// loaded once from a private folder, a script renderer and an effects table
// faked in memory, a zone service, a recording logger, test media files, and
// helpers that build small sequences.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "IdleServices.h"
#include "RecordingLogger.h"
#include "EffectsServices.h"
#include "TempHome.h"
#include "bitmap.h"
#include "PluginSandbox.h"
#include "core/CEffectRegistry.h"
#include "core/LoggerServiceWrapper.h"
#include "model/Layer.h"
#include "model/PatternFile.h"
#include "model/Sequence.h"
#include "model/SystemVideoFile.h"
#include "playback/PlaybackAttributes.h"
#include "services/FFmpegServiceWrapper.h"
#include "services/TrellScriptServiceWrapper.h"
#include "services/ZoneService.h"

// ---------------------------------------------------------------------------
// Pixels

inline uint32_t rgb(int r, int g, int b) {
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}
inline int red(uint32_t p) { return (p >> 16) & 0xFF; }
inline int green(uint32_t p) { return (p >> 8) & 0xFF; }
inline int blue(uint32_t p) { return p & 0xFF; }
uint32_t pixelAt(const CBitMap* bitmap, int x, int y);
std::string hexColour(uint32_t p);

// ---------------------------------------------------------------------------
// A script renderer faked in memory. A pattern's name says what it draws:
//   "solid-RRGGBB.pat"   every pixel that colour (top byte 0xFF)
//   "halves-AAAAAA-BBBBBB.pat"  the left half colour A, the right half B
//   "gradient.pat"       pixel (x, y) = rgb(x & 255, y & 255, 0x40)
// A name ending in ".endless" reports no length; every other script lasts
// scriptLength ms. A name starting with "unloadable" gets no context.
class FakeScriptService : public IdleScriptService {
public:
    struct Context {
        std::string name;
        CBitMap* bitmap = nullptr;
        int inits = 0;
        std::vector<unsigned> renders;
        int rotations = 0;
        int shapes = 0;
        int colours = 0;
        int texts = 0;
        int resizes = 0;
    };

    int scriptLength = 1000;
    std::vector<std::string> loaded;  // names asked for
    Context* last = nullptr;

    ~FakeScriptService() override;

    void* loadScript(const char* path, int width, int height) override;
    void* loadScriptByName(const std::string& name, int width, int height) override;
    void initScriptWithTime(void* context, unsigned time) override;
    void releseScript(void* context) override;
    void renderScriptForTime(void* context, unsigned time) override;
    CBitMap* getBitMap(void* context) override;
    int getSupportRotation(void*) override { return 1; }
    void setRotation(void* context, int) override { ++ctx(context)->rotations; }
    int getSupportNumColors(void*) override { return 1; }
    void setColors(void* context, const std::vector<int>&) override { ++ctx(context)->colours; }
    int getSupportShapes(void*) override { return 1; }
    void setShapeNum(void* context, int) override { ++ctx(context)->shapes; }
    int getDuration(void* context) override;
    int getSupportText(void*) override { return 1; }
    void setText(void* context, const char*, int) override { ++ctx(context)->texts; }
    void resize(void* context, int width, int height) override;

    void abortScripts() override { ++stops; }
    unsigned getScriptStops() const override { return stops; }

    int liveContexts() const { return live; }

private:
    static Context* ctx(void* context) { return static_cast<Context*>(context); }
    void draw(Context* context, int width, int height);
    int live = 0;
    unsigned stops = 0;
};

// ---------------------------------------------------------------------------
// An effects table faked in memory ('EFFX' layout). Known effects:
//   "Invert"      destination = 255 - source per channel
//   "RGBControl"  destination channel = source channel x gain / 255 (parameters 0, 1, 2 = R, G, B)
struct FakeEffects {
    static EffectsService& table();
    static std::atomic<int> starts;
    static std::atomic<int> ends;
    static std::atomic<long> lastTime;
    static std::atomic<int> renders;
    static void resetCounts();
};

// ---------------------------------------------------------------------------
// Zones by id; an unknown id is the whole canvas.
class FakeZoneService : public ZoneService {
public:
    FakeZoneService() : ZoneService(nullptr) {}
    void clearZones() override {}
    void addZone(Zone*) override {}
    void removeZone(long long) override {}
    Zone* getZone(long long) override { return nullptr; }
    Zone* getZone(std::string) override { return nullptr; }
    CRect getZoneRectangle(long long id) override {
        auto it = zones.find(id);
        return it == zones.end() ? canvas : it->second;
    }
    CRect getDefaultZoneRectangle() override { return canvas; }
    std::vector<std::string> getZoneNames() override { return {}; }
    std::vector<std::string> getCustomZoneNames() override { return {}; }
    Zone* getDefaultZone() override { return nullptr; }

    CRect canvas{0, 0, 0, 0};
    std::map<long long, CRect> zones;
};

// ---------------------------------------------------------------------------
// Counts the decoder calls of a leaf and passes them to the real wrapper.
class CountingVideoService : public FFmpegServiceWrapper {
public:
    explicit CountingVideoService(std::shared_ptr<FFmpegServiceWrapper> real) : real(std::move(real)) {}
    void* allocatePlayer(const char* path) override {
        void* player = real->allocatePlayer(path);
        if (player) ++open;
        return player;
    }
    void deletePlayer(void* player) override {
        if (player) --open;
        real->deletePlayer(player);
    }
    void alocateFrameBuffer(void* player, long width, long height) override {
        bufferWidth = width;
        bufferHeight = height;
        real->alocateFrameBuffer(player, width, height);
    }
    void seek(void* player, long time) override {
        ++seeks;
        real->seek(player, time);
    }
    CBitMap* playTo(void* player, long time) override {
        ++decodes;
        return real->playTo(player, time);
    }
    CBitMap* getBitMap(void* player) override { return real->getBitMap(player); }
    long getDuration(void* player) override { return real->getDuration(player); }
    long getDuration(const char* path) override { return real->getDuration(path); }
    bool getBasicInfo(const char* path, long& d, int& w, int& h) override {
        ++probes;
        return real->getBasicInfo(path, d, w, h);
    }
    CBitMap* allocateBitMap(int width, int height) override { return real->allocateBitMap(width, height); }
    void releaseBitMap(CBitMap* bitmap) override { real->releaseBitMap(bitmap); }
    void getMovieSize(void* player, int& w, int& h) override { real->getMovieSize(player, w, h); }

    std::shared_ptr<FFmpegServiceWrapper> real;
    int seeks = 0;
    int decodes = 0;
    int probes = 0;
    int open = 0;  // players open now
    long bufferWidth = -1;
    long bufferHeight = -1;
};

// ---------------------------------------------------------------------------
// The plug-ins and media of the whole test run, made on first use.
class PlaybackWorld {
public:
    static PlaybackWorld& get();
    ~PlaybackWorld();

    // The test video: 160 x 120, 10 frames a second, 30 frames; the top half of
    // frame i has the luma 40 + 6 i, the bottom half is black.
    static constexpr int kVideoWidth = 160;
    static constexpr int kVideoHeight = 120;
    static int videoGrey(int frame) { return (40 + 6 * frame - 16) * 255 / 219; }

    std::string folder;        // media, ends with the separator
    PluginSandbox plugins{{RASTRIX_PLUGIN_FILE, FFMPEG_PLUGIN_FILE, IMAGE_PLUGIN_FILE}};
    std::shared_ptr<class BlitterServiceWrapper> blitter;
    std::shared_ptr<FFmpegServiceWrapper> video;
    std::shared_ptr<class ImageServiceWrapper> images;
    std::shared_ptr<class EffectServiceWrapper> effects;
    std::string clip;     // the test video
    std::string picture;  // a 60 x 40 BMP: left half rgb(200, 30, 30), right half rgb(30, 30, 200)

private:
    PlaybackWorld();
};

// ---------------------------------------------------------------------------
// Every test runs with a fresh temporary home, the world's services in the
// service manager, a fake script renderer and zone service, and a recording logger.
class PlaybackTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Attributes of an output of the given size over a canvas of the same size.
    std::shared_ptr<PlaybackAttributes> attributesFor(int width, int height);

    PlaybackWorld& world = PlaybackWorld::get();
    std::unique_ptr<TempHome> home;
    std::shared_ptr<FakeScriptService> scripts;
    std::shared_ptr<FakeZoneService> zones;
    std::shared_ptr<RecordingLogger> logger;
};

// Model builders. Cells are eighths of a beat (62.5 ms at 120 bpm).
PatternFile* pattern(const std::string& name, int startCell, int cells, long long zone = 0);
SystemVideoFile* systemVideo(const std::string& path, int startCell, int cells, long long zone = 0);
Layer* layerOf(int index, std::initializer_list<VisualPositionElement*> elements);
std::unique_ptr<Sequence> sequenceOf(std::initializer_list<Layer*> layers);
