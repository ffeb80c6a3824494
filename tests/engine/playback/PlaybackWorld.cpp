/*
 * Builds what every playback test needs. PlaybackWorld is a singleton made on first use by a
 * PlaybackTest. It loads the real blitter, video and image plug-ins, wraps the fake effects table,
 * and writes a short video and a BMP into a private temporary folder that it deletes at exit.
 * PlaybackTest::SetUp registers those shared services, plus new script, zone and logger fakes, in
 * the ServiceManager singleton and clears the media caches; TearDown empties the manager again.
 * The fake script service draws each context's bitmap from the pattern name, and the builders at
 * the end make placed elements, layers and sequences.
 */
#include "PlaybackWorld.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "BlitterServices.h"
#include "FFmpegServices.h"
#include "ImageServices.h"
#include "TestVideo.h"
#include "core/FileSystemServiceImpl.h"
#include "core/HostFunctions.h"
#include "core/ServiceManager.h"
#include "core/Trace.h"
#include "playback/MediaFileReport.h"
#include "playback/MediaFiles.h"
#include "playback/PlaybackPaths.h"
#include "services.h"
#include "services/BlitterServiceImpl.h"
#include "services/EffectServiceImpl.h"
#include "services/FFmpegServiceImpl.h"
#include "services/ImageServiceImpl.h"

namespace fs = std::filesystem;

// Reads one 32-bit pixel in native byte order, stepping rows by rowBytes so padded rows are
// handled. It drops the top byte so the result compares with rgb() values whatever the alpha.
uint32_t pixelAt(const CBitMap* bitmap, int x, int y) {
    uint32_t value;
    std::memcpy(&value, static_cast<const uint8_t*>(bitmap->data) + static_cast<size_t>(y) * bitmap->rowBytes + x * 4,
                4);
    return value & 0xFFFFFF;
}

// Formats the low 24 bits as #RRGGBB in upper-case hex, e.g. rgb(200, 30, 30) gives #C81E1E.
std::string hexColour(uint32_t p) {
    char text[16];
    std::snprintf(text, sizeof text, "#%06X", p & 0xFFFFFF);
    return text;
}

// ---------------------------------------------------------------------------

namespace {

// Parses base 16 and stops at the first non-hex character; text with no hex digits gives 0, black.
uint32_t parseColour(const std::string& hex) { return static_cast<uint32_t>(std::strtoul(hex.c_str(), nullptr, 16)); }

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

FakeScriptService::~FakeScriptService() = default;

// A null path becomes an empty name, which matches no prefix and draws black.
void* FakeScriptService::loadScript(const char* path, int width, int height) {
    return loadScriptByName(path ? path : "", width, height);
}

void* FakeScriptService::loadScriptByName(const std::string& name, int width, int height) {
    // Every requested name is recorded, including the names refused below.
    loaded.push_back(name);
    // Names starting with "unloadable" get no context and are not counted as live.
    if (name.rfind("unloadable", 0) == 0) return nullptr;
    auto* context = new Context;
    context->name = name;
    draw(context, width, height);
    // live counts contexts not yet released. last is the newest context and is cleared if that
    // context is released.
    ++live;
    last = context;
    return context;
}

void FakeScriptService::draw(Context* context, int width, int height) {
    // Drops any previous bitmap, so resize replaces it. A size below 1 is raised to 1 so there is
    // always a pixel.
    ReleaseBitmap(context->bitmap);
    context->bitmap = AllocBitmap(width > 0 ? width : 1, height > 0 ? height : 1, 32, 3);
    CBitMap* b = context->bitmap;
    const std::string& name = context->name;
    for (int y = 0; y < bitmapHeight(*b); ++y) {
        for (int x = 0; x < bitmapWidth(*b); ++x) {
            uint32_t colour = 0;
            if (name.rfind("solid-", 0) == 0) {
                // The six characters after "solid-".
                colour = parseColour(name.substr(6, 6));
            } else if (name.rfind("halves-", 0) == 0) {
                // In "halves-AAAAAA-BBBBBB", colour A starts at 7 and B at 7 + 6 + 1 = 14. Columns
                // below width / 2 take A: at width 5, columns 0 and 1 are A, and 2 to 4 are B.
                colour = parseColour(name.substr(x < bitmapWidth(*b) / 2 ? 7 : 14, 6));
            } else if (name.rfind("gradient", 0) == 0) {
                colour = rgb(x & 255, y & 255, 0x40);
            }
            // Names matching no prefix stay black, and every pixel gets an opaque top byte.
            colour |= 0xFF000000u;
            std::memcpy(static_cast<uint8_t*>(b->data) + static_cast<size_t>(y) * b->rowBytes + x * 4, &colour, 4);
        }
    }
}

// Only counts the call; the time is ignored.
void FakeScriptService::initScriptWithTime(void* context, unsigned) { ++ctx(context)->inits; }

void FakeScriptService::releseScript(void* context) {
    Context* c = ctx(context);
    // Clears last before the delete so it does not point at a freed context.
    if (last == c) last = nullptr;
    ReleaseBitmap(c->bitmap);
    delete c;
    --live;
}

// Records the time but does not redraw: the bitmap keeps what draw made at load or resize.
void FakeScriptService::renderScriptForTime(void* context, unsigned time) { ctx(context)->renders.push_back(time); }

CBitMap* FakeScriptService::getBitMap(void* context) { return ctx(context)->bitmap; }

// Names ending in ".endless" report 0, an endless script; all other names share the service-wide
// scriptLength.
int FakeScriptService::getDuration(void* context) { return endsWith(ctx(context)->name, ".endless") ? 0 : scriptLength; }

void FakeScriptService::resize(void* context, int width, int height) {
    ++ctx(context)->resizes;
    // Redraws at the new size, replacing the context's bitmap.
    draw(ctx(context), width, height);
}

// ---------------------------------------------------------------------------

std::atomic<int> FakeEffects::starts{0};
std::atomic<int> FakeEffects::ends{0};
std::atomic<long> FakeEffects::lastTime{-1};
std::atomic<int> FakeEffects::renders{0};

namespace {

struct EffectInstance {
    std::string name;
    CBitMap* source;
    CBitMap* destination;
};

// Only "Invert" and "RGBControl" start; any other name gets nullptr and leaves starts unchanged.
// Without a destination, the effect writes into its source.
void* fakeStart(const char* name, CBitMap* source, CBitMap* destination) {
    std::string n = name ? name : "";
    if (n != "Invert" && n != "RGBControl") return nullptr;
    ++FakeEffects::starts;
    return new EffectInstance{n, source, destination ? destination : source};
}

int fakeRender(void* instance, EffectParameters& parameters, CBitMap* input, long time) {
    if (!instance) return 0;
    auto* effect = static_cast<EffectInstance*>(instance);
    // A given input replaces the source for this render and for later ones.
    if (input) effect->source = input;
    ++FakeEffects::renders;
    FakeEffects::lastTime = time;
    CBitMap* s = effect->source;
    CBitMap* d = effect->destination;
    // Only the overlap of source and destination is processed, so the loops stay within both
    // bitmaps.
    int width = std::min(bitmapWidth(*s), bitmapWidth(*d));
    int height = std::min(bitmapHeight(*s), bitmapHeight(*d));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t p;
            std::memcpy(&p, static_cast<uint8_t*>(s->data) + static_cast<size_t>(y) * s->rowBytes + x * 4, 4);
            uint32_t out;
            if (effect->name == "Invert") {
                // Keeps the top byte and complements each colour channel: 0x102030 becomes
                // 0xEFDFCF.
                out = (p & 0xFF000000u) | (~p & 0xFFFFFFu);
            } else {
                // Each channel is scaled by its gain out of 255 and truncated: red 200 with gain
                // 128 gives 25600 / 255 = 100.
                int r = red(p) * parameters.values[0] / 255;
                int g = green(p) * parameters.values[1] / 255;
                int b = blue(p) * parameters.values[2] / 255;
                out = (p & 0xFF000000u) | rgb(r, g, b);
            }
            std::memcpy(static_cast<uint8_t*>(d->data) + static_cast<size_t>(y) * d->rowBytes + x * 4, &out, 4);
        }
    }
    return 0;
}

void fakeEnd(void* instance) {
    if (!instance) return;
    ++FakeEffects::ends;
    delete static_cast<EffectInstance*>(instance);
}

}  // namespace

EffectsService& FakeEffects::table() {
    // Built once, on the first call. Entries not set stay zero, and the version field carries
    // kServiceTableVersion.
    static EffectsService service = [] {
        EffectsService s{};
        s.head.version = kServiceTableVersion;
        s.StartEffect = &fakeStart;
        s.RenderEffect = &fakeRender;
        s.EndEffect = &fakeEnd;
        return s;
    }();
    return service;
}

void FakeEffects::resetCounts() {
    starts = 0;
    ends = 0;
    renders = 0;
    // -1 means no render has been seen since the reset.
    lastTime = -1;
}

// ---------------------------------------------------------------------------

// ---------------------------------------------------------------------------

namespace {

std::string makeTempFolder(const char* name) {
    // mkdtemp replaces XXXXXX with a unique suffix and creates the folder. The result ends with
    // "/" so file names can be appended directly.
    std::string pattern = (fs::temp_directory_path() / name).string() + "-XXXXXX";
    return std::string(mkdtemp(pattern.data())) + "/";
}

// A 24-bit bottom-up BMP.
bool writeBmp(const std::string& path, int width, int height, uint32_t (*colour)(int x, int y)) {
    // Each BMP row is padded to a multiple of 4 bytes: width 60 gives 180, already aligned; width
    // 5 gives 15, padded to 16.
    int rowBytes = (width * 3 + 3) & ~3;
    uint32_t dataSize = static_cast<uint32_t>(rowBytes * height);
    // 54 header bytes: a 14-byte file header and a 40-byte info header. Fields not set stay zero,
    // including compression, which means none.
    std::string bytes(54 + dataSize, '\0');
    auto put16 = [&](size_t at, uint16_t v) { std::memcpy(&bytes[at], &v, 2); };
    auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); };
    bytes[0] = 'B';
    bytes[1] = 'M';
    // In order: total file size, offset of the pixels, info header size, width, height, one plane,
    // 24 bits per pixel and pixel data size.
    put32(2, 54 + dataSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    put16(26, 1);
    put16(28, 24);
    put32(34, dataSize);
    for (int y = 0; y < height; ++y) {
        // A positive height means rows are stored bottom-up, so picture row 0 is written last.
        size_t row = 54 + static_cast<size_t>(height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            uint32_t c = colour(x, y);
            // Each pixel is stored as blue, green, red.
            bytes[row + x * 3] = static_cast<char>(blue(c));
            bytes[row + x * 3 + 1] = static_cast<char>(green(c));
            bytes[row + x * 3 + 2] = static_cast<char>(red(c));
        }
    }
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    // False if opening or writing the file failed.
    return static_cast<bool>(out);
}

}  // namespace

PlaybackWorld& PlaybackWorld::get() {
    // A function-local static: built on the first get and destroyed at program exit.
    static PlaybackWorld world;
    return world;
}

PlaybackWorld::PlaybackWorld() {
    folder = makeTempFolder("lumivane-playback-media");
    // plugins is a member, set up before this body runs. If loading fails, the failure is recorded
    // and the services stay null; PlaybackTest::SetUp then stops each test on the missing blitter.
    if (plugins.ok()) {
        auto* blit = static_cast<BlitterServices*>(plugins.service(kServiceBlitter));
        if (blit) blitter = std::make_shared<BlitterServiceImpl>(blit);
        CServiceProvider* provider = plugins.provider(kServiceFFmpeg);
        auto* decoder = static_cast<FFmpegService*>(plugins.service(kServiceFFmpeg));
        // The video service needs both the decoder table and its provider, whose communicator it
        // is given.
        if (decoder && provider)
            video = std::make_shared<FFmpegServiceImpl>(decoder, provider, provider->getCommunicator());
        auto* jpeg = static_cast<JpegService*>(plugins.service(kServiceImage));
        if (jpeg) images = std::make_shared<ImageServiceImpl>(jpeg);
    } else {
        ADD_FAILURE() << "cannot load the plug-ins: " << plugins.missing;
    }
    // Effects never depend on the plug-ins: the wrapper is always built over the fake table.
    effects = std::shared_ptr<EffectServiceImpl>(new EffectServiceImpl(&FakeEffects::table()));

    TestVideoSpec spec;
    spec.width = kVideoWidth;
    spec.height = kVideoHeight;
    spec.framesPerSecond = 10;
    spec.frameCount = 30;
    clip = folder + "clip.mp4";
    // The top half has luma 40 + 6 x frame, so 40 at frame 0 and 214 at frame 29; the bottom half
    // has 16, black in video range.
    if (!writeTestVideo(clip, spec, [](int frame, int, int y) {
            return static_cast<uint8_t>(y < kVideoHeight / 2 ? 40 + 6 * frame : 16);
        }))
        ADD_FAILURE() << "cannot write the test video";
    picture = folder + "picture.bmp";
    // The left 30 columns are red and the right 30 blue.
    if (!writeBmp(picture, 60, 40, [](int x, int) { return x < 30 ? rgb(200, 30, 30) : rgb(30, 30, 200); }))
        ADD_FAILURE() << "cannot write the test picture";
}

PlaybackWorld::~PlaybackWorld() {
    // Services are released before the media folder is removed. The error_code keeps a failed
    // removal from throwing at exit.
    blitter.reset();
    video.reset();
    images.reset();
    effects.reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
}

// ---------------------------------------------------------------------------

void PlaybackTest::SetUp() {
    // A fatal failure here ends SetUp, and gtest then skips the test body.
    ASSERT_TRUE(world.blitter) << "the 'BLIT' service was not found";
    // A fresh temporary home exists before the file system service below is built.
    home = std::make_unique<TempHome>();
    scripts = std::make_shared<FakeScriptService>();
    zones = std::make_shared<FakeZoneService>();
    logger = std::make_shared<RecordingLogger>();
    T_StaticSingleton<Trace>::Instance().setLogger(logger);
    ServiceManager& services = T_StaticSingleton<ServiceManager>::Instance();
    // Clears whatever an earlier test registered before the new services are set.
    services.reset();
    auto files = std::make_shared<FileSystemServiceImpl>();
    // The service's video and pattern folders are created so media and scripts can be written
    // there.
    fs::create_directories(files->getVideosPathStr());
    fs::create_directories(files->getPatternsPathStr());
    services.setFileSystemService(files);
    // The plug-in services are shared by the whole run; the script, zone and logger fakes are new
    // for each test.
    services.setBlitterService(world.blitter);
    services.setFFmpegService(world.video);
    services.setImageService(world.images);
    services.setEffectService(world.effects);
    services.setTrellScriptService(scripts);
    services.setZoneService(zones);
    FakeEffects::resetCounts();
    // Each test is a start of its own: its files are reported afresh.
    MediaFileReport::forgetReported();
    MediaFiles::forget();
}

void PlaybackTest::TearDown() {
    // Empties the service manager first, then detaches the logger and removes the temporary home.
    T_StaticSingleton<ServiceManager>::Instance().reset();
    T_StaticSingleton<Trace>::Instance().setLogger(nullptr);
    home.reset();
}

std::shared_ptr<PlaybackAttributes> PlaybackTest::attributesFor(int width, int height) {
    auto attributes = std::make_shared<PlaybackAttributes>(width, height, 40);
    attributes->setFramerate(40);
    // The fake zone canvas, given as top, left, bottom, right, matches the output, so unknown zone
    // ids map to the whole output. Sizes are narrowed to int16_t.
    zones->canvas = CRect{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
    return attributes;
}

// ---------------------------------------------------------------------------

namespace {

// Shared by both builders: places the element in cells, sets its zone and sets a plain copy mix.
template <typename Element>
Element* placed(Element* element, int startCell, int cells, long long zone) {
    element->setStartCell(startCell);
    element->setDurationInCells(cells);
    element->getVisualSettings().setZoneId(zone);
    element->getMixingSettings().setCopyMode(TRANSFERT_COPY);
    return element;
}

}  // namespace

PatternFile* pattern(const std::string& name, int startCell, int cells, long long zone) {
    // The fake renderer needs no script, but the factory looks for its file.
    std::string script = PlaybackPaths::patternPath(name, false);
    if (!script.empty() && !fs::exists(script)) std::ofstream(script) << "void render() {}\n";
    // The element is newly allocated and returned as a raw pointer; the caller owns it or hands it
    // on.
    return placed(new PatternFile(name), startCell, cells, zone);
}

SystemVideoFile* systemVideo(const std::string& path, int startCell, int cells, long long zone) {
    // No file is made: the path is used as given, e.g. world.clip.
    return placed(new SystemVideoFile(path), startCell, cells, zone);
}

Layer* layerOf(int index, std::initializer_list<VisualPositionElement*> elements) {
    // Elements are added in the order given.
    auto* layer = new Layer(index);
    for (VisualPositionElement* element : elements) layer->addElement(element);
    return layer;
}

std::unique_ptr<Sequence> sequenceOf(std::initializer_list<Layer*> layers) {
    // The returned unique_ptr owns the sequence; the layers are handed to it as raw pointers.
    auto sequence = std::make_unique<Sequence>();
    for (Layer* layer : layers) sequence->addLayer(layer);
    return sequence;
}
