#pragma once

#include <dlfcn.h>

#include <cstdint>
#include <string>
#include <vector>

#include "TrellNetServices.h"
#include "com.h"
#include "services.h"

// The real Trell-Net.so, opened and initialised the way the host does it; its
// service table, or the reason there is none. The library is closed at the end.
class TrellNetPluginLoader {
public:
    explicit TrellNetPluginLoader(const std::string& path) {
        library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library_) {
            const char* e = dlerror();
            error_ = e ? e : "dlopen failed";
            return;
        }
        auto entry = reinterpret_cast<PluginMainFunc>(dlsym(library_, "plugin_main"));
        if (!entry) {
            error_ = "no plugin_main";
            return;
        }
        ZandrelData host{};
        host.version = kHostVersion;
        EffectCommunicator com{};
        com.hostData = &host;
        com.command = ComInitService;
        entry(&com);
        com.command = ComReadServicePtr;
        com.result = 0;
        entry(&com);
        table_ = reinterpret_cast<TrellNetService*>((intptr_t)com.result);
        if (!table_) error_ = "no service table";
    }
    ~TrellNetPluginLoader() {
        if (library_) dlclose(library_);
    }
    TrellNetPluginLoader(const TrellNetPluginLoader&) = delete;
    TrellNetPluginLoader& operator=(const TrellNetPluginLoader&) = delete;

    TrellNetService* table() const { return table_; }
    const std::string& error() const { return error_; }

private:
    void* library_ = nullptr;
    TrellNetService* table_ = nullptr;
    std::string error_;
};

// A frame of one grey the way the host hands frames to the plug-in: 32 bits a pixel.
struct PlainFrame {
    std::vector<uint8_t> pixels;
    CBitMap map{};
    PlainFrame(int width, int height, uint8_t grey) : pixels((size_t)width * height * 4, grey) {
        map.data = pixels.data();
        map.bitsPerPixel = 32;
        map.bounds = {0, 0, (int16_t)height, (int16_t)width};
        map.rowBytes = width * 4;
    }
};
