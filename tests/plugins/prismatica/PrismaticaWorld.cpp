/*
 * Builds the shared prismatica test fixtures. It makes a throwaway folder laid out like an
 * installation and a process-wide world that sends the host log to a captured console. The world
 * starts the effect registry from that folder and binds the plug-in's exported helpers from the
 * same loaded copy. It also provides pictures that own their pixels, a handle that ends its effect
 * on destruction, and a loader that drives its own copy of the plug-in through plugin_main with a
 * minimal host. The world is built by get(), which fx(), fxExports(), Running and defaultsOf all
 * go through, and DirectPrismatica keeps its counters and log lines in statics that each new
 * instance resets.
 */
#include "PrismaticaWorld.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "core/CEffectRegistry.h"
#include "core/HostFunctions.h"

namespace fs = std::filesystem;

namespace {

std::mutex& consoleMutex() {
    static std::mutex m;
    return m;
}

std::vector<std::string>& console() {
    static std::vector<std::string> lines;
    return lines;
}

// Log callback: a null text is stored as an empty line, a text that is just one newline is
// dropped, and trailing newlines are stripped, so "done\n\n" is stored as "done". It appends under
// the same mutex the readers take.
void captureConsole(const char* text) {
    std::string line = text ? text : "";
    if (line == "\n") return;
    while (!line.empty() && line.back() == '\n') line.pop_back();
    std::lock_guard<std::mutex> guard(consoleMutex());
    console().push_back(line);
}

// A missing export records a non-fatal failure and leaves the field null, so the test goes on with
// an unbound pointer.
template <typename F>
void bindFunction(void* library, const char* name, F& function) {
    function = reinterpret_cast<F>(::dlsym(library, name));
    EXPECT_NE(function, nullptr) << name << " is not exported";
}

}  // namespace

// Returns a copy taken under the lock, so callers scan it without holding the mutex.
std::vector<std::string> consoleLines() {
    std::lock_guard<std::mutex> guard(consoleMutex());
    return console();
}

void clearConsole() {
    std::lock_guard<std::mutex> guard(consoleMutex());
    console().clear();
}

bool consoleHas(const std::string& part) {
    for (const std::string& line : consoleLines())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// mkdtemp replaces the XXXXXX suffix in the writable buffer, which then becomes root. If it fails,
// root stays empty, nothing is copied and the destructor removes nothing.
Installation::Installation(bool withGlyphSheets, const std::string& pluginName) {
    std::string pattern = (fs::temp_directory_path() / "prismatica-install-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot create a temporary folder";
        return;
    }
    root = pattern;
    pluginsFolder = root + "/lib/lumivane/plugins/";
    fs::create_directories(pluginsFolder);
    // The effects plug-in is copied under pluginName, so callers can give the same library
    // distinct paths. The blitter plug-in always sits beside it as rastrix.so.
    pluginPath = pluginsFolder + pluginName;
    std::error_code error;
    fs::copy_file(PRISMATICA_PLUGIN_FILE, pluginPath, error);
    if (error) ADD_FAILURE() << "cannot copy " << PRISMATICA_PLUGIN_FILE << ": " << error.message();
    fs::copy_file(RASTRIX_PLUGIN_FILE, pluginsFolder + "rastrix.so", error);
    if (error) ADD_FAILURE() << "cannot copy " << RASTRIX_PLUGIN_FILE << ": " << error.message();
    // Without glyph sheets only share/lumivane is created, so the mixer_rsrc/ASCI folder is
    // absent.
    if (withGlyphSheets) {
        const fs::path glyphs = fs::path(root) / "share/lumivane/mixer_rsrc/ASCI";
        fs::create_directories(glyphs);
        for (const auto& entry : fs::directory_iterator(PRISMATICA_GLYPH_DIR, error))
            fs::copy_file(entry.path(), glyphs / entry.path().filename(), error);
        if (error) ADD_FAILURE() << "cannot copy the glyph sheets: " << error.message();
    } else {
        fs::create_directories(fs::path(root) / "share/lumivane");
    }
}

Installation::~Installation() {
    std::error_code ignored;
    if (!root.empty()) fs::remove_all(root, ignored);
}

void Exports::bind(void* library) {
    bindFunction(library, "Lib_FailAllocation", failAllocation);
    bindFunction(library, "Lib_AllocationFailed", allocationFailed);
    bindFunction(library, "Lib_StartTintaraEffect", startTintara);
    bindFunction(library, "RGBtoHSV_fixed", rgbToHsv);
    bindFunction(library, "HSVtoRGB_fixed", hsvToRgb);
    bindFunction(library, "initHSV_RGB_table", hsvToRgbTable);
    bindFunction(library, "initRGB_HSV_table", rgbToHsvTable);
    bindFunction(library, "freeColorsConversionService", freeTables);
    bindFunction(library, "getAsciiArtRGB_HSV_table", asciiRgbToHsvTable);
    bindFunction(library, "getAsciiArtHSV_RGB_table", asciiHsvToRgbTable);
    bindFunction(library, "ZandrelFilterBitmap", filterBitmap);
    bindFunction(library, "FilterBox", filterBox);
    bindFunction(library, "Lib_NewCBitMap", newBitmap);
    bindFunction(library, "Lib_CBitMapClear", clearBitmap);
}

// Built on the first call and destroyed at exit, so every test in the run shares one registry and
// one loaded plug-in.
PrismaticaWorld& PrismaticaWorld::get() {
    static PrismaticaWorld world;
    return world;
}

PrismaticaWorld::PrismaticaWorld() {
    // Set before the registry starts, so messages from plug-in initialisation are captured too.
    SetApplicationLogCallback(&captureConsole);
    installation = std::make_unique<Installation>(true);
    registry.reset(Init_EffectsRegistry(installation->pluginsFolder.c_str()));
    registry->startServices();
    effects = static_cast<EffectsService*>(registry->getService(kServiceEffects));
    blitter = static_cast<BlitterServices*>(registry->getService(kServiceBlitter));
    // On a missing service, effects points at a zero-initialised table so fx() still has an
    // object, and the exports stay unbound.
    if (!effects || !blitter) {
        ADD_FAILURE() << "the 'EFFX' or 'BLIT' service was not found";
        static EffectsService empty{};
        effects = &empty;
        return;
    }
    // RTLD_NOLOAD returns a handle only if this path is already loaded, here by the registry. The
    // exports therefore act on the same globals as effects run through fx(), so failAllocation set
    // here reaches the registry's effects.
    void* library = ::dlopen(installation->pluginPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(library, nullptr) << ::dlerror();
    if (library) {
        exports.bind(library);
        // The registry keeps its own reference.
        ::dlclose(library);
    }
}

PrismaticaWorld::~PrismaticaWorld() {
    // The program never ends its services; a test does, so that what the
    // plug-ins built at initialisation is freed before they are unloaded.
    if (registry)
        for (CServiceProvider* provider : registry->getServiceProviders()) provider->sendCommand(ComApplicationEnd);
    registry.reset();
}

// Defaults: rowBytes is the unpadded width in bytes, so 9 pixels at 32 bits give 36. A pixelFormat
// of 0 becomes 3 at 32 bits and 1 otherwise. The zero-filled buffer is rowBytes times a
// non-negative height, but at least one byte so data() is not null.
Picture::Picture(int width, int height, int bitsPerPixel, int pixelFormat, int rowBytes) {
    if (rowBytes == 0) rowBytes = width * bitsPerPixel / 8;
    if (pixelFormat == 0) pixelFormat = bitsPerPixel == 32 ? 3 : 1;
    bytes.assign(std::max<size_t>(static_cast<size_t>(rowBytes) * (height > 0 ? height : 0), 1), 0);
    bitmap.data = bytes.data();
    bitmap.bitsPerPixel = bitsPerPixel;
    // width() reads bounds.right and height() reads bounds.bottom, so the last two fields carry
    // height and width, narrowed to 16 bits.
    bitmap.bounds = CRect{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
    bitmap.rowBytes = rowBytes;
    bitmap.pixelFormat = pixelFormat;
}

// The copied bitmap would still point at the other picture's bytes, so data is re-pointed at this
// picture's own buffer.
Picture::Picture(const Picture& other) : bytes(other.bytes), bitmap(other.bitmap) { bitmap.data = bytes.data(); }

Picture& Picture::operator=(const Picture& other) {
    bytes = other.bytes;
    bitmap = other.bitmap;
    // Re-pointed after the vector assignment, which may have reallocated.
    bitmap.data = bytes.data();
    return *this;
}

uint32_t Picture::get32(int x, int y) const {
    uint32_t v;
    std::memcpy(&v, row(y) + x * 4, 4);
    return v;
}
void Picture::set32(int x, int y, uint32_t v) { std::memcpy(row(y) + x * 4, &v, 4); }
uint16_t Picture::get16(int x, int y) const {
    uint16_t v;
    std::memcpy(&v, row(y) + x * 2, 2);
    return v;
}
void Picture::set16(int x, int y, uint16_t v) { std::memcpy(row(y) + x * 2, &v, 2); }

// Reads by the bitmap's own depth: 32 and 16 bits use the word readers, and any other depth reads
// one byte.
uint32_t Picture::at(int x, int y) const {
    switch (bitmap.bitsPerPixel) {
    case 32: return get32(x, y);
    case 16: return get16(x, y);
    default: return row(y)[x];
    }
}

void Picture::setAt(int x, int y, uint32_t v) {
    switch (bitmap.bitsPerPixel) {
    case 32: set32(x, y, v); break;
    case 16: set16(x, y, static_cast<uint16_t>(v)); break;
    default: row(y)[x] = static_cast<uint8_t>(v); break;
    }
}

void Picture::fill(uint32_t v) {
    paint([v](int, int) { return v; });
}

// Fills every byte, row padding included, from an xorshift state that starts at seed times
// 2654435761 plus 1. Each byte takes bits 7 to 14 of the state, so a given seed gives the same
// bytes on every run.
void Picture::randomize(uint32_t seed) {
    uint32_t s = seed * 2654435761u + 1;
    for (uint8_t& b : bytes) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        b = static_cast<uint8_t>(s >> 7);
    }
}

// Compares only pixels inside width and height, each read at its own picture's depth, so padding
// bytes never count.
bool Picture::samePixels(const Picture& other) const {
    if (width() != other.width() || height() != other.height()) return false;
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x)
            if (at(x, y) != other.at(x, y)) return false;
    return true;
}

std::string hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", v);
    return text;
}

// The handle is null when StartEffect refuses the effect, and the destructor then ends nothing.
Running::Running(const char* name, CBitMap* source, CBitMap* destination)
    : handle(fx().StartEffect(name, source, destination)) {}

Running::~Running() {
    if (handle) fx().EndEffect(handle);
}

void Running::render(EffectParameters parameters, CBitMap* input, long time) {
    fx().RenderEffect(handle, parameters, input, time);
}

// Starts from params(), so the first four values are zero before the named effect's defaults are
// requested.
EffectParameters defaultsOf(const char* name) {
    EffectParameters p = params();
    fx().GetDefaultParameters(name, p);
    return p;
}

BlitterServices* DirectPrismatica::blitterTable = nullptr;
int DirectPrismatica::lookups = 0;
std::vector<std::string> DirectPrismatica::lines;

namespace {

// Counts every service lookup and answers only 'BLIT', with whatever blitterTable holds at that
// moment; every other code gets null.
void* directLookup(EffectCommunicator*, int code) {
    ++DirectPrismatica::lookups;
    return code == kServiceBlitter ? DirectPrismatica::blitterTable : nullptr;
}

int directLog(const char* text) {
    DirectPrismatica::lines.push_back(text ? text : "");
    return 0;
}

void* directHostFunction(int index) {
    switch (index) {
    case ComFuncRegistryGetService: return reinterpret_cast<void*>(&directLookup);
    case ComFuncDumpMessageToConsole: return reinterpret_cast<void*>(&directLog);
    default: return nullptr;
    }
}

}  // namespace

// The copy is named fileName and has no glyph sheets, and dlopen of that distinct path gives a
// copy separate from the registry's. The statics are reset so counts and lines from an earlier
// instance do not carry over.
DirectPrismatica::DirectPrismatica(const char* fileName) : installation(false, fileName) {
    library = ::dlopen(installation.pluginPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(library, nullptr) << ::dlerror();
    if (library) entry = reinterpret_cast<PluginMainFunc>(::dlsym(library, "plugin_main"));
    EXPECT_NE(entry, nullptr);
    host.version = kHostVersion;
    host.getFunction = &directHostFunction;
    com.hostData = &host;
    blitterTable = nullptr;
    lookups = 0;
    lines.clear();
}

DirectPrismatica::~DirectPrismatica() {
    if (library) ::dlclose(library);
}

// result is cleared before plugin_main, so a command that sets nothing returns 0.
int64_t DirectPrismatica::send(ComCommand command) {
    com.command = command;
    com.result = 0;
    if (entry) entry(&com);
    return com.result;
}

// Leaves com.result as the caller set it, so it can carry a value into the command.
int64_t DirectPrismatica::sendKeeping(ComCommand command) {
    com.command = command;
    if (entry) entry(&com);
    return com.result;
}
