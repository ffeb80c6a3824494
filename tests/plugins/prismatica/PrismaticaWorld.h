#pragma once

// What the prismatica tests share: the plug-in installed beside the blitter
// plug-in and the glyph sheets in a private folder laid out like an
// installation, its 'EFFX' table and the functions it exports, pictures, and
// a handle that ends its effect when it goes.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BlitterServices.h"
#include "EffectsServices.h"
#include "bitmap.h"
#include "tintara/tintara_effect_datas.h"

class CEffectRegistry;

// A private installation: <root>/lib/lumivane/plugins/ holds the plug-ins,
// <root>/share/lumivane/mixer_rsrc/ASCI/ the glyph sheets (when asked for).
class Installation {
public:
    Installation(bool withGlyphSheets, const std::string& pluginName = "prismatica.so");
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    std::string root;
    std::string pluginsFolder;  // ends with the separator
    std::string pluginPath;     // the effects plug-in's copy
};

// The functions the library exports by name.
struct Exports {
    void (*failAllocation)(int) = nullptr;
    int (*allocationFailed)() = nullptr;
    void* (*startTintara)(const tintara_effect_datas*, CBitMap*, CBitMap*) = nullptr;
    void (*rgbToHsv)(int, int, int, int*, int*, int*) = nullptr;
    void (*hsvToRgb)(int*, int*, int*, int, int, int) = nullptr;
    uint32_t* (*hsvToRgbTable)(char) = nullptr;
    uint32_t* (*rgbToHsvTable)(char) = nullptr;
    void (*freeTables)() = nullptr;
    uint32_t* (*asciiRgbToHsvTable)(char) = nullptr;
    uint32_t* (*asciiHsvToRgbTable)(char) = nullptr;
    int (*filterBitmap)(CBitMap*, CBitMap*, int, const float*, int, float, float) = nullptr;
    void (*filterBox)(const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, int, int, int, int, int, int) = nullptr;
    CBitMap* (*newBitmap)(int, int, int) = nullptr;
    void (*clearBitmap)(CBitMap*) = nullptr;

    // Looks every function up in a loaded copy of the library.
    void bind(void* library);
};

// The plug-ins of the whole test run, loaded once through the registry.
class PrismaticaWorld {
public:
    static PrismaticaWorld& get();
    ~PrismaticaWorld();

    EffectsService* effects = nullptr;
    BlitterServices* blitter = nullptr;
    Exports exports;
    std::unique_ptr<Installation> installation;
    std::unique_ptr<CEffectRegistry> registry;

private:
    PrismaticaWorld();
};

inline EffectsService& fx() { return *PrismaticaWorld::get().effects; }
inline Exports& fxExports() { return PrismaticaWorld::get().exports; }

// The console lines of the plug-ins since the last clear.
std::vector<std::string> consoleLines();
void clearConsole();
bool consoleHas(const std::string& part);

// A picture with its own pixels; rows may be padded.
class Picture {
public:
    Picture(int width, int height, int bitsPerPixel = 32, int pixelFormat = 0, int rowBytes = 0);
    Picture(const Picture& other);
    Picture& operator=(const Picture& other);

    CBitMap* bm() { return &bitmap; }
    int width() const { return bitmap.bounds.right; }
    int height() const { return bitmap.bounds.bottom; }
    uint8_t* row(int y) { return bytes.data() + static_cast<size_t>(y) * bitmap.rowBytes; }
    const uint8_t* row(int y) const { return bytes.data() + static_cast<size_t>(y) * bitmap.rowBytes; }

    uint32_t get32(int x, int y) const;
    void set32(int x, int y, uint32_t v);
    uint16_t get16(int x, int y) const;
    void set16(int x, int y, uint16_t v);
    // The pixel whatever the depth.
    uint32_t at(int x, int y) const;
    void setAt(int x, int y, uint32_t v);
    void fill(uint32_t v);
    // Pseudo-random pixels from a seed.
    void randomize(uint32_t seed);
    // Every pixel from a function of its position.
    template <typename F>
    void paint(F colour) {
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x) setAt(x, y, colour(x, y));
    }
    bool samePixels(const Picture& other) const;

private:
    std::vector<uint8_t> bytes;
    CBitMap bitmap{};
};

inline uint32_t rgb(int r, int g, int b) {
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}
inline int red(uint32_t p) { return (p >> 16) & 0xFF; }
inline int green(uint32_t p) { return (p >> 8) & 0xFF; }
inline int blue(uint32_t p) { return p & 0xFF; }
std::string hex(uint32_t v);

inline EffectParameters params(int a = 0, int b = 0, int c = 0, int d = 0) {
    EffectParameters p;
    p.values[0] = a, p.values[1] = b, p.values[2] = c, p.values[3] = d;
    return p;
}

// An effect started on the world's table, ended when the object goes.
class Running {
public:
    Running(const char* name, CBitMap* source, CBitMap* destination);
    // Adopts a handle started another way.
    explicit Running(void* handle) : handle(handle) {}
    ~Running();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    explicit operator bool() const { return handle != nullptr; }
    void render(EffectParameters parameters, CBitMap* input, long time);
    void* get() const { return handle; }

private:
    void* handle = nullptr;
};

// The effect's defaults as the host learns them.
EffectParameters defaultsOf(const char* name);

// A copy of the library of its own (its own globals), driven through its
// plugin_main by a small stand-in for the host whose service lookup answers
// `blitterTable` for 'BLIT'.
class DirectPrismatica {
public:
    explicit DirectPrismatica(const char* fileName);
    ~DirectPrismatica();
    DirectPrismatica(const DirectPrismatica&) = delete;
    DirectPrismatica& operator=(const DirectPrismatica&) = delete;

    // Sends a command with the result cleared first, and returns the result.
    int64_t send(ComCommand command);
    // Sends a command leaving the result as it was set.
    int64_t sendKeeping(ComCommand command);
    EffectsService* table() { return reinterpret_cast<EffectsService*>(send(ComReadServicePtr)); }

    ZandrelData host{};
    EffectCommunicator com{};
    static BlitterServices* blitterTable;
    static int lookups;
    static std::vector<std::string> lines;
    Installation installation;

private:
    void* library = nullptr;
    PluginMainFunc entry = nullptr;
};
