#pragma once

// A private plug-ins folder holding copies of built plug-ins, and the registry
// that loaded them the way the program does. Header only: it needs the engine,
// which only some test executables link.

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/CEffectRegistry.h"

class PluginSandbox {
public:
    // Each entry is a plug-in file name in the build's plug-ins folder
    // ("rastrix.so") or a full path to a library; it is copied under its file name.
    explicit PluginSandbox(const std::vector<std::string>& plugins) {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumivane-plugins-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            missing = "a temporary folder";
            return;
        }
        folder = pattern + "/";
        for (const std::string& plugin : plugins) {
            std::string built = plugin.find('/') == std::string::npos ? std::string(LUMIVANE_TEST_PLUGIN_DIR) + plugin : plugin;
            std::error_code ec;
            std::filesystem::copy_file(built, folder + std::filesystem::path(built).filename().string(), ec);
            if (ec) {
                missing = built;
                return;
            }
        }
        registry.reset(Init_EffectsRegistry(folder.c_str()));
        registry->startServices();
    }

    ~PluginSandbox() {
        // The program never ends its services; a test does, so that what the
        // plug-ins built at initialisation is freed before they are unloaded.
        if (registry)
            for (CServiceProvider* provider : registry->getServiceProviders()) provider->sendCommand(ComApplicationEnd);
        registry.reset();
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }

    PluginSandbox(const PluginSandbox&) = delete;
    PluginSandbox& operator=(const PluginSandbox&) = delete;

    bool ok() const { return missing.empty() && registry; }
    void* service(int code) const { return registry ? registry->getService(code) : nullptr; }
    // A symbol of one of the loaded copies, by its file name ("pulsewatch.so"):
    // its plugin_main, say, to send it commands directly. Null when not loaded.
    void* symbol(const std::string& file, const char* name) const {
        void* handle = ::dlopen((folder + file).c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (!handle) return nullptr;
        void* found = ::dlsym(handle, name);
        ::dlclose(handle);  // drops only the reference taken here
        return found;
    }
    CServiceProvider* provider(int code) const { return registry ? registry->getServiceProvider(code) : nullptr; }

    std::string missing;  // what could not be copied, if anything
    std::string folder;   // ends with the separator
    std::unique_ptr<CEffectRegistry> registry;
};

// Keeps a loaded plug-in mapped until the process ends, as the program keeps
// it: what its libraries hold from their globals stays valid for their exit
// handlers and a sanitizer's report at exit can still name it. A library not
// loaded is left alone.
inline void keepMappedUntilExit(const std::string& path) {
    ::dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}
