/*
 * Loads one plug-in shared library with dlopen, resolves its plugin_main entry and asks it,
 * through the single communicator record, for its extension tag and effect infos. The handover
 * constructor moves an open library into a new object, so that only the new one closes it.
 */
#include "core/CEffect.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include "core/CEffectRegistry.h"
#include "core/HostFunctions.h"

CEffect::CEffect(CEffectRegistry* registry, const char* libraryPath)
    : path(libraryPath ? libraryPath : ""),
      timeCalculator(registry ? &registry->getClock() : nullptr),
      registry(registry) {
    EffectCommunicatorInit(&communicator);
    // RTLD_NOW resolves every symbol at load, so a library with unresolved symbols fails here;
    // RTLD_LOCAL keeps its symbols from serving libraries loaded later.
    handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle) {
        std::printf("Did open %s\n", path.c_str());
    } else {
        std::printf("Could not open %s\n", path.c_str());
        const char* why = ::dlerror();
        if (why) std::fprintf(stderr, "%s\n", why);
    }
    if (handle) entry = reinterpret_cast<PluginMainFunc>(::dlsym(handle, "plugin_main"));
    if (entry) {
        // status stays -1 unless the library opened and plugin_main was found; any other value
        // stops the queries below and makes the registry delete the object.
        status = 0;
    } else {
        std::printf("Could not find the entry point of the plugin! %s\n", path.c_str());
    }
    std::fflush(stdout);
    if (status != 0) return;
    extensionTag = static_cast<int32_t>(sendCommand(ComGetExtensionTag) & 0xFFFFFFFF);
    EffectInfos infos;
    std::memset(&infos, 0, sizeof infos);
    infos.word0 = 1;
    infos.word12 = -1;
    communicator.effectDatas = nullptr;
    // The infos record lives on this stack frame, so the pointer is cleared right after the one
    // command that may fill it.
    communicator.effectInfos = &infos;
    sendCommand(ComGetEffectInfos);
    communicator.effectInfos = nullptr;
    preloadPerInstance = infos.preloadPerInstance;
}

CEffect::CEffect(CEffectRegistry* registry, CEffect& loaded)
    : path(loaded.path),
      entry(loaded.entry),
      status(loaded.status),
      extensionTag(loaded.extensionTag),
      timeCalculator(registry ? &registry->getClock() : nullptr),
      registry(registry),
      preloadPerInstance(loaded.preloadPerInstance),
      handle(loaded.handle) {
    EffectCommunicatorInit(&communicator);
    // Emptying the source makes its destructor return at once, so the library is closed only by
    // the object that took it.
    loaded.handle = nullptr;
    loaded.entry = nullptr;
    loaded.status = -1;
    loaded.handedOver = true;
}

CEffect::~CEffect() {
    if (handedOver) return;
    std::printf("Releasing %s\n", path.c_str());
    std::fflush(stdout);
    if (handle) ::dlclose(handle);
}

int64_t CEffect::sendCommand(int64_t command) {
    communicator.result = 0;
    communicator.command = command;
    if (entry) entry(&communicator);
    return communicator.result;
}
