/*
 * Holds the shared parts of the controller tests. A hand-stepped clock and the engine thread meet
 * on one mutex and condition variable: each engine sleep records itself, moves the time and blocks
 * until the test grants a tick. Recording fakes stand in for the video, image, LED and script
 * services, and their lists and counts sit behind their own mutexes because the engine thread
 * writes them while the test reads them. The real blitter plug-in is loaded once per process from
 * a fresh temporary folder. ControllerTest::SetUp resets the ServiceManager singleton and installs
 * the fakes, and TearDown resets it again and removes the temporary home.
 */
#include "ControllerWorld.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "BlitterServices.h"
#include "TempHome.h"
#include "core/EventBus.h"
#include "core/CServiceProvider.h"
#include "core/FileSystemServiceImpl.h"
#include "core/HostFunctions.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "model/Application.h"
#include "services.h"
#include "services/BlitterServiceImpl.h"
#include "Patience.h"

namespace fs = std::filesystem;

namespace {
// The base timeout for the waits below; patience::scaled stretches it on busy machines and
// sanitized builds.
const auto kPatience = std::chrono::seconds(10);
}

// ---------------------------------------------------------------------------

int64_t ManualEngineClock::nowMicroseconds() {
    std::lock_guard<std::mutex> guard(mutex);
    return now;
}

// Each sleep is recorded first, so waitForSleeps sees it at once. The time moves by ms*1000 plus
// any pending overrun, which is used once: overrunNextSleep(3000) and then a 25 ms sleep moves now
// by 28000 µs. The sleep then blocks until a grant is unused or cancelled is set.
void ManualEngineClock::sleepMilliseconds(uint32_t ms, const std::atomic<bool>& cancelled) {
    std::unique_lock<std::mutex> guard(mutex);
    recorded.push_back(ms);
    now += static_cast<int64_t>(ms) * 1000 + overrun;
    overrun = 0;
    condition.notify_all();
    condition.wait(guard, [&] { return granted > used || cancelled.load(); });
    // A wake caused only by cancellation takes no grant, so a grant given later is still there for
    // the next sleep.
    if (granted > used) ++used;
}

void ManualEngineClock::wake() {
    { std::lock_guard<std::mutex> guard(mutex); }
    condition.notify_all();
}

void ManualEngineClock::advance(int64_t microseconds) {
    std::lock_guard<std::mutex> guard(mutex);
    now += microseconds;
}

void ManualEngineClock::overrunNextSleep(int64_t microseconds) {
    std::lock_guard<std::mutex> guard(mutex);
    overrun = microseconds;
}

// The target is counted from the sleeps already recorded, so the call waits for n new ones: with 5
// recorded, step(2) waits until 7. A sleep is recorded before it asks for its grant, so a granted
// tick counts as done once the engine reaches its next sleep.
bool ManualEngineClock::step(int n) {
    int target;
    {
        std::lock_guard<std::mutex> guard(mutex);
        target = static_cast<int>(recorded.size()) + n;
        granted += n;
    }
    condition.notify_all();
    return waitForSleeps(target);
}

void ManualEngineClock::grant(int n) {
    {
        std::lock_guard<std::mutex> guard(mutex);
        granted += n;
    }
    condition.notify_all();
}

bool ManualEngineClock::waitForSleeps(int n) {
    std::unique_lock<std::mutex> guard(mutex);
    // This returns the predicate's value, so it is false when the scaled timeout passes with too
    // few sleeps.
    return condition.wait_for(guard, patience::scaled(kPatience), [&] { return static_cast<int>(recorded.size()) >= n; });
}

int ManualEngineClock::sleepCount() {
    std::lock_guard<std::mutex> guard(mutex);
    return static_cast<int>(recorded.size());
}

std::vector<uint32_t> ManualEngineClock::sleeps() {
    std::lock_guard<std::mutex> guard(mutex);
    return recorded;
}

// ---------------------------------------------------------------------------

SignalRecorder::SignalRecorder(std::vector<Signal> signals) : signals(std::move(signals)) {}

SignalRecorder::~SignalRecorder() = default;

// weak_from_this is empty unless the recorder is already owned by a shared_ptr, so it must be made
// with make_shared before attach.
void SignalRecorder::attach() {
    EventBus::Instance().addListener(weak_from_this(), static_cast<int>(signals.size()), signals.data());
    attached = true;
}

void SignalRecorder::detach() {
    // A second detach, or a detach without an attach, does nothing.
    if (!attached) return;
    EventBus::Instance().removeListener(weak_from_this(), static_cast<int>(signals.size()), signals.data());
    attached = false;
}

Signal* SignalRecorder::getSubscribedSignals() {
    // Sets the inherited count before handing out the array, so the count and the pointer describe
    // the same vector.
    subscribedSignalsCount = static_cast<int>(signals.size());
    return signals.data();
}

// Events of this signal that are not GenericEvent<int> are skipped.
std::vector<int> SignalRecorder::values(Signal signal) {
    std::vector<int> out;
    for (auto& event : events(signal))
        if (auto e = std::dynamic_pointer_cast<GenericEvent<int>>(event)) out.push_back(e->getData());
    return out;
}

// ---------------------------------------------------------------------------

ScriptedPlayback::ScriptedPlayback(const std::shared_ptr<PlaybackAttributes>& attributes, double duration)
    : Playback(1, attributes), duration(duration) {}

std::shared_ptr<Frame> ScriptedPlayback::getFrame() {
    auto frame = std::make_shared<Frame>();
    // The position is cut to whole ms in the frame: 62.5 becomes 62.
    frame->setPosition(static_cast<int32_t>(position));
    return frame;
}

bool ScriptedPlayback::jumpTo(double ms) {
    jumps.push_back(ms);
    position = ms;
    // True while the position is inside the playback. Reaching the duration exactly counts as the
    // end, which is what the seek conditions test against.
    return position < duration;
}

bool ScriptedPlayback::jumpToNextFrame() {
    position += frameDistance();
    return position < duration;
}

bool ScriptedPlayback::stop() {
    // Only counted; the position is left where it is.
    ++stops;
    return true;
}

// ---------------------------------------------------------------------------

bool AllocatorVideoService::getBasicInfo(const char* path, long& duration, int& width, int& height) {
    // A null path is looked up as the empty string. Known videos all report 160 x 120.
    auto found = videos.find(path ? path : "");
    if (found == videos.end()) return false;
    duration = found->second;
    width = 160;
    height = 120;
    return true;
}

CBitMap* AllocatorVideoService::allocateBitMap(int width, int height) { return AllocBitmap(width, height, 32, 0); }

void AllocatorVideoService::releaseBitMap(CBitMap* bitmap) { ReleaseBitmap(bitmap); }

bool SizeOnlyImageService::getImageSize(const char* path, int& width, int& height) {
    if (!images.count(path ? path : "")) return false;
    width = 40;
    height = 30;
    return true;
}

// ---------------------------------------------------------------------------

void RecordingTrellNet::sendBitmap(CBitMap* bitmap) {
    // A null bitmap, or one with no pixels, is recorded as all zeros.
    Sent sent{0, 0, 0};
    if (bitmap) {
        sent.width = bitmapWidth(*bitmap);
        sent.height = bitmapHeight(*bitmap);
        if (sent.width > 0 && sent.height > 0) {
            uint32_t pixel;
            // The byte offset is row height/2 times rowBytes plus column width/2 times 4 bytes.
            // For 64 x 32 that is row 16, byte 128. memcpy reads the pixel without any alignment
            // demand.
            std::memcpy(&pixel,
                        static_cast<const uint8_t*>(bitmap->data) +
                            static_cast<size_t>(sent.height / 2) * bitmap->rowBytes + (sent.width / 2) * 4,
                        4);
            // The top byte is dropped. draw stores 0xFF000000|rgb through memcpy and this reads it
            // back the same way, so the centre equals rgbOf of the pattern name.
            sent.centre = pixel & 0xFFFFFF;
        }
    }
    std::lock_guard<std::mutex> guard(mutex);
    pictures.push_back(sent);
}

std::vector<RecordingTrellNet::Sent> RecordingTrellNet::sent() {
    std::lock_guard<std::mutex> guard(mutex);
    return pictures;
}

size_t RecordingTrellNet::count() {
    std::lock_guard<std::mutex> guard(mutex);
    return pictures.size();
}

// ---------------------------------------------------------------------------

uint32_t rgbOf(const std::string& hex) { return static_cast<uint32_t>(std::strtoul(hex.c_str(), nullptr, 16)); }

SolidScriptService::~SolidScriptService() = default;

void* SolidScriptService::loadScript(const char* path, int width, int height) {
    return loadScriptByName(path ? path : "", width, height);
}

void* SolidScriptService::loadScriptByName(const std::string& name, int width, int height) {
    // Each context is heap-allocated and counted in live until releseScript deletes it.
    auto* context = new Context;
    context->name = name;
    draw(context, width, height);
    std::lock_guard<std::mutex> guard(mutex);
    ++live;
    return context;
}

void SolidScriptService::draw(Context* context, int width, int height) {
    // The new surface is made before the old one goes, as a renderer that
    // swaps surfaces does: a view of the old one never comes back valid.
    CBitMap* old = context->bitmap;
    // Sizes of zero or less are raised to 1 so that a bitmap is always allocated.
    context->bitmap = AllocBitmap(width > 0 ? width : 1, height > 0 ? height : 1, 32, 3);
    {
        std::lock_guard<std::mutex> guard(mutex);
        // The first draw erases a null pointer, which is not in the set, so nothing changes.
        surfaces.erase(old);
        surfaces.insert(context->bitmap);
    }
    ReleaseBitmap(old);
    CBitMap* b = context->bitmap;
    uint32_t colour = 0xFF000000u;
    // Only names that start with "solid-" get a colour: "solid-ff0000" gives 0xFFFF0000. Any other
    // name stays opaque black.
    if (context->name.rfind("solid-", 0) == 0) colour |= rgbOf(context->name.substr(6, 6));
    for (int y = 0; y < bitmapHeight(*b); ++y)
        for (int x = 0; x < bitmapWidth(*b); ++x)
            std::memcpy(static_cast<uint8_t*>(b->data) + static_cast<size_t>(y) * b->rowBytes + x * 4, &colour, 4);
}

// The surface leaves the set before it is released, so isCurrentBitmap is already false for it by
// the time the memory goes.
void SolidScriptService::releseScript(void* context) {
    auto* c = static_cast<Context*>(context);
    {
        std::lock_guard<std::mutex> guard(mutex);
        surfaces.erase(c->bitmap);
        --live;
    }
    ReleaseBitmap(c->bitmap);
    delete c;
}

CBitMap* SolidScriptService::getBitMap(void* context) { return static_cast<Context*>(context)->bitmap; }

int SolidScriptService::getDuration(void* context) {
    auto found = lengths.find(static_cast<Context*>(context)->name);
    // Names not in lengths last 1000 ms.
    return found == lengths.end() ? 1000 : found->second;
}

int SolidScriptService::getSupportText(void* context) {
    auto found = texts.find(static_cast<Context*>(context)->name);
    return found == texts.end() ? 0 : found->second;
}

// Each resize draws on a new surface, so a pointer taken before the resize stops being current.
void SolidScriptService::resize(void* context, int width, int height) { draw(static_cast<Context*>(context), width, height); }

int SolidScriptService::liveContexts() {
    std::lock_guard<std::mutex> guard(mutex);
    return live;
}

bool SolidScriptService::isCurrentBitmap(const CBitMap* bitmap) {
    std::lock_guard<std::mutex> guard(mutex);
    return bitmap && surfaces.count(bitmap) != 0;
}

// ---------------------------------------------------------------------------

BlitterWorld& BlitterWorld::get() {
    // A function-local static: built on the first get, shared by every test in the process, and
    // destroyed at exit.
    static BlitterWorld world;
    return world;
}

BlitterWorld::BlitterWorld() {
    // mkdtemp makes a new, empty folder, so after the copy the registry's folder holds only this
    // plug-in.
    std::string pattern = (fs::temp_directory_path() / "lumivane-controller-plugins").string() + "-XXXXXX";
    pluginFolder = std::string(mkdtemp(pattern.data())) + "/";
    std::error_code ec;
    fs::copy_file(RASTRIX_PLUGIN_FILE, pluginFolder + fs::path(RASTRIX_PLUGIN_FILE).filename().string(), ec);
    // A failed copy is reported but construction goes on. The registry or the service table may
    // then be missing, blitter stays null, and every SetUp fails its assert.
    if (ec) ADD_FAILURE() << "cannot copy the blitter plug-in: " << ec.message();
    registry.reset(Init_EffectsRegistry(pluginFolder.c_str()));
    if (!registry) return;
    registry->startServices();
    auto* table = static_cast<BlitterServices*>(registry->getService(kServiceBlitter));
    if (table) blitter = std::make_shared<BlitterServiceImpl>(table);
}

BlitterWorld::~BlitterWorld() {
    // The wrapper is let go before the services end and before the registry that loaded the
    // plug-in is destroyed.
    blitter.reset();
    // The program never ends its services; a test does, so that what the
    // plug-in built at initialisation is freed before it is unloaded.
    if (registry)
        for (CServiceProvider* provider : registry->getServiceProviders()) provider->sendCommand(ComApplicationEnd);
    registry.reset();
    std::error_code ec;
    fs::remove_all(pluginFolder, ec);
}

// ---------------------------------------------------------------------------

namespace {
// Created in each SetUp and destroyed in TearDown; home holds its path.
std::unique_ptr<TempHome> gHome;
}

void ControllerTest::SetUp() {
    BlitterWorld& world = BlitterWorld::get();
    // The assert returns from SetUp, so no service is installed when the blitter is missing.
    ASSERT_TRUE(world.blitter) << "the 'BLIT' service was not found";
    gHome = std::make_unique<TempHome>();
    home = gHome->path();
    ServiceManager& services = T_StaticSingleton<ServiceManager>::Instance();
    // The manager is reset before initServices, so nothing carries over from the previous test.
    services.reset();
    application = std::make_shared<Application>();
    application->setOutputFPS(40);
    video = std::make_shared<AllocatorVideoService>();
    images = std::make_shared<SizeOnlyImageService>();
    leds = std::make_shared<RecordingTrellNet>();
    scripts = std::make_shared<SolidScriptService>();
    zones = std::make_shared<CanvasZoneService>(64, 32);
    auto files = std::make_shared<FileSystemServiceImpl>();
    // The videos folder is created before any service is installed, so controllers find it already
    // there.
    fs::create_directories(files->getVideosPathStr());
    services.initServices(application);
    services.setFileSystemService(files);
    services.setBlitterService(world.blitter);
    services.setFFmpegService(video);
    services.setImageService(images);
    services.setTrellNetService(leds);
    services.setTrellScriptService(scripts);
    services.setZoneService(zones);
}

void ControllerTest::TearDown() {
    // Resetting the manager lets go of this test's fakes. The logger is cleared and the temporary
    // home is removed last.
    T_StaticSingleton<ServiceManager>::Instance().reset();
    T_StaticSingleton<Trace>::Instance().setLogger(nullptr);
    gHome.reset();
}
