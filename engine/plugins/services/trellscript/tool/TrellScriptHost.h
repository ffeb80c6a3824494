#pragma once

// A small host for the script renderer: loads the plug-in library, drives its
// plugin_main as the program does (kind, service code, initialisation, table)
// and answers the host functions it asks for: the clock, the console and the
// service lookup. Header only; one host per process at a time.

#include <dlfcn.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "TrellScriptServices.h"
#include "com.h"
#include "services.h"

class TrellScriptHost {
public:
    // Services the plug-in may look up; null answers "not there".
    using Lookup = std::function<void*(int code)>;

    explicit TrellScriptHost(const std::string& pluginPath) {
        instance() = this;
        // Kept mapped after dlclose: what the plug-in holds for the life of the
        // process (font list, the script library's per-thread data) stays reachable.
        handle = ::dlopen(pluginPath.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!handle) {
            error = ::dlerror();
            return;
        }
        entry = reinterpret_cast<PluginMainFunc>(::dlsym(handle, "plugin_main"));
        if (!entry) {
            error = "no plugin_main in " + pluginPath;
            return;
        }
        host.version = kHostVersion;
        host.getFunction = &TrellScriptHost::function;
        com.hostData = &host;
    }

    ~TrellScriptHost() {
        if (handle) ::dlclose(handle);
        if (instance() == this) instance() = nullptr;
    }

    TrellScriptHost(const TrellScriptHost&) = delete;
    TrellScriptHost& operator=(const TrellScriptHost&) = delete;

    int64_t send(ComCommand command) {
        if (!entry) return 0;
        com.command = command;
        entry(&com);
        return com.result;
    }

    // Kind, code, initialisation and table, in the program's order; null when
    // the plug-in is not a 'TSCR' service or refuses.
    TrellScriptService* start() {
        if (!entry) return nullptr;
        if (send(ComGetExtensionTag) != kTagService) {
            error = "not a service plug-in";
            return nullptr;
        }
        if (send(ComReadServiceName) != kServiceTrellScript) {
            error = "not the 'TSCR' service";
            return nullptr;
        }
        com.result = 0;
        send(ComInitService);
        if (com.result != 0) {
            error = "the plug-in refused to initialise";
            return nullptr;
        }
        table = reinterpret_cast<TrellScriptService*>(send(ComReadServicePtr));
        return table;
    }

    void setLookup(Lookup l) {
        std::lock_guard<std::mutex> guard(mutex);
        lookup = std::move(l);
    }

    std::vector<std::string> consoleLines() {
        std::lock_guard<std::mutex> guard(mutex);
        return console;
    }
    void clearConsole() {
        std::lock_guard<std::mutex> guard(mutex);
        console.clear();
    }

    bool ok() const { return entry != nullptr; }

    ZandrelData host{};
    EffectCommunicator com{};
    TrellScriptService* table = nullptr;
    std::string error;

private:
    static TrellScriptHost*& instance() {
        static TrellScriptHost* current = nullptr;
        return current;
    }

    static int64_t milliseconds() {
        using namespace std::chrono;
        return duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    static int toConsole(const char* text) {
        TrellScriptHost* self = instance();
        if (!self || !text) return 0;
        std::lock_guard<std::mutex> guard(self->mutex);
        self->console.emplace_back(text);
        return 0;
    }

    static void* service(EffectCommunicator*, int code) {
        TrellScriptHost* self = instance();
        if (!self) return nullptr;
        Lookup l;
        {
            std::lock_guard<std::mutex> guard(self->mutex);
            l = self->lookup;
        }
        return l ? l(code) : nullptr;
    }

    static void* function(int index) {
        switch (index) {
        case ComFuncGetMilliSecTime: return reinterpret_cast<void*>(&TrellScriptHost::milliseconds);
        case ComFuncRegistryGetService: return reinterpret_cast<void*>(&TrellScriptHost::service);
        case ComFuncDumpMessageToConsole: return reinterpret_cast<void*>(&TrellScriptHost::toConsole);
        default: return nullptr;
        }
    }

    void* handle = nullptr;
    PluginMainFunc entry = nullptr;
    std::mutex mutex;
    Lookup lookup;
    std::vector<std::string> console;
};
