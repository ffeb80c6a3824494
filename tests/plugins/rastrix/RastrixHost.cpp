/*
 * Test support for the blitter plug-in, in which each way of loading first copies the plug-in
 * library into its own mkdtemp folder, and a function-local static removes those folders at
 * process exit. blitter() loads one copy through the engine's registry once per process and
 * returns its 'BLIT' table. DirectPlugin opens another copy with dlopen and calls its plugin_main
 * with a communicator it refills for each command. TestBitmap owns its pixel bytes and points a
 * CBitMap at them, and the small builders make rectangles and blit parameter blocks.
 */
#include "RastrixHost.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

#include "core/CEffectRegistry.h"

namespace {

// The private folders, removed when the test process ends.
struct TempFolders {
    std::vector<std::string> folders;
    // Runs during static destruction; a folder that cannot be removed is skipped silently.
    ~TempFolders() {
        std::error_code ignored;
        for (const std::string& f : folders) std::filesystem::remove_all(f, ignored);
    }
};

// A function-local static, so the list exists before the first folder is recorded and is
// destroyed, with its folders, at exit.
std::vector<std::string>& tempFolders() {
    static TempFolders temp;
    return temp.folders;
}

}  // namespace

std::string copyPluginToTempFolder(const char* fileName) {
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array, and folder
    // points into it.
    char pattern[] = "/tmp/rastrix-test-XXXXXX";
    const char* folder = ::mkdtemp(pattern);
    if (!folder) {
        ADD_FAILURE() << "cannot create a temporary folder";
        return {};
    }
    // Recorded before the copy, so the folder is removed even when the copy fails.
    tempFolders().push_back(folder);
    const std::string target = std::string(folder) + "/" + fileName;
    std::error_code error;
    std::filesystem::copy_file(RASTRIX_PLUGIN_FILE, target, error);
    if (error) ADD_FAILURE() << "cannot copy " << RASTRIX_PLUGIN_FILE << ": " << error.message();
    // Returns the folder with a trailing slash, not the file path; callers append the file name
    // themselves. On a failed mkdtemp it returns an empty string.
    return std::string(folder) + "/";
}

BlitterServices& blitter() {
    static CEffectRegistry* registry = nullptr;
    static BlitterServices* table = nullptr;
    static std::once_flag once;
    // call_once runs the load once even with concurrent callers; if it fails, table stays null and
    // every later call reports the failure again.
    std::call_once(once, [] {
        const std::string folder = copyPluginToTempFolder("rastrix.so");
        registry = Init_EffectsRegistry(folder.c_str());
        if (registry) {
            registry->startServices();
            table = static_cast<BlitterServices*>(registry->getService(kServiceBlitter));
        }
    });
    if (!table) {
        ADD_FAILURE() << "the 'BLIT' service was not found";
        // A value-initialized fallback, so the function can still return a reference after
        // reporting the failure.
        static BlitterServices empty{};
        return empty;
    }
    return *table;
}

DirectPlugin::DirectPlugin(const char* fileName, GetZandrelFunctionFunc hostFunction) {
    const std::string path = copyPluginToTempFolder(fileName) + fileName;
    // Each instance opens its own copied path with RTLD_LOCAL, so its globals are separate from
    // any other loaded copy. RTLD_NOW makes unresolved symbols fail here rather than at first
    // call.
    handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(handle, nullptr) << ::dlerror();
    // entry stays null when dlopen failed, and send then skips the call.
    if (handle) entry = reinterpret_cast<PluginMainFunc>(::dlsym(handle, "plugin_main"));
    EXPECT_NE(entry, nullptr);
    host.version = kHostVersion;
    host.getFunction = hostFunction;
}

DirectPlugin::~DirectPlugin() {
    if (handle) ::dlclose(handle);
}

// result is reset to 0 before each call, so a missing entry, or a command that leaves result
// alone, yields 0. hostData points at the member host, which is one reason copying is deleted.
int64_t DirectPlugin::send(ComCommand command) {
    com.command = command;
    com.hostData = &host;
    com.result = 0;
    if (entry) entry(&com);
    return com.result;
}

TestBitmap::TestBitmap(int width, int height, int bitsPerPixel, int pixelFormat, int rowBytes) {
    // Zero means packed rows; for example width 3 at 24 bits gives 9 bytes.
    if (rowBytes == 0) rowBytes = width * bitsPerPixel / 8;
    // At least one byte, so data() is never null for an empty bitmap; a negative height counts as
    // zero, and 0xEE marks bytes no blit wrote.
    bytes.assign(std::max<size_t>(static_cast<size_t>(rowBytes) * (height > 0 ? height : 0), 1), 0xEE);
    bm.data = bytes.data();
    bm.bitsPerPixel = bitsPerPixel;
    // CRect is ordered top, left, bottom, right; both sizes are narrowed to int16_t.
    bm.bounds = CRect{0, 0, static_cast<int16_t>(height), static_cast<int16_t>(width)};
    bm.rowBytes = rowBytes;
    bm.pixelFormat = pixelFormat;
}

uint32_t TestBitmap::get32(int x, int y) const {
    uint32_t v;
    // memcpy reads a possibly unaligned pixel; no bounds are checked.
    std::memcpy(&v, row(y) + x * 4, 4);
    return v;
}
void TestBitmap::set32(int x, int y, uint32_t v) { std::memcpy(row(y) + x * 4, &v, 4); }
uint16_t TestBitmap::get16(int x, int y) const {
    uint16_t v;
    std::memcpy(&v, row(y) + x * 2, 2);
    return v;
}
void TestBitmap::set16(int x, int y, uint16_t v) { std::memcpy(row(y) + x * 2, &v, 2); }
void TestBitmap::fill32(uint32_t v) {
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) set32(x, y, v);
}
void TestBitmap::fill16(uint16_t v) {
    for (int y = 0; y < height(); ++y)
        for (int x = 0; x < width(); ++x) set16(x, y, v);
}
void TestBitmap::randomize(uint32_t seed) {
    // xorshift32 on a scrambled seed; the +1 makes seed 0 start at state 1 rather than 0, which
    // xorshift never leaves.
    uint32_t s = seed * 2654435761u + 1;
    for (uint8_t& b : bytes) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Takes bits 7 to 14 of the state as the byte.
        b = static_cast<uint8_t>(s >> 7);
    }
}

TestBitmap bitmap32(int width, int height, uint32_t fill) {
    TestBitmap b(width, height, 32, BLIT_FORMAT_RGB32);
    b.fill32(fill);
    return b;
}

// Reorders left, top, right, bottom into CRect's top, left, bottom, right.
CRect rect(int left, int top, int right, int bottom) {
    return CRect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                 static_cast<int16_t>(right)};
}

BlitParameters params(int mode, int transparency) {
    BlitParameters p{};
    p.mode = mode;
    p.transparency = transparency;
    return p;
}

BlitParameters lumaKey(int center, int width, int slope, int filter) {
    BlitParameters p = params(33, 255);
    p.maskCenter = center;
    p.maskWidth = width;
    p.maskSlope = slope;
    p.maskFilterType = filter;
    return p;
}

BlitParameters chromaKey(int center, int width, int slope, int filter) {
    BlitParameters p = lumaKey(center, width, slope, filter);
    // Keeps the key settings of lumaKey and changes only the mode and keyKind.
    p.mode = 49;
    p.keyKind = 4;
    return p;
}

std::string hex(uint32_t v) {
    char text[16];
    // 16 bytes hold "0x", eight hex digits and the terminator.
    std::snprintf(text, sizeof text, "0x%08X", v);
    return text;
}
