#pragma once

#include <string>

#include "com.h"
#include "core/TimeCalculator.h"

class CEffectRegistry;

// One loaded plug-in library and the call record every command to it goes through.
class CEffect {
public:
    CEffect(CEffectRegistry* registry, const char* path);
    virtual ~CEffect();
    CEffect(const CEffect&) = delete;
    CEffect& operator=(const CEffect&) = delete;

    // Clears the answer slot, sends the command and returns the answer.
    int64_t sendCommand(int64_t command);

    int getStatus() const { return status; }
    int getExtensionTag() const { return extensionTag; }
    int getPreloadPerInstance() const { return preloadPerInstance; }
    const std::string& getPath() const { return path; }
    EffectCommunicator* getCommunicator() { return &communicator; }

protected:
    // Takes over the library, entry and answers of one already loaded; that one
    // is left closed and says nothing when released.
    CEffect(CEffectRegistry* registry, CEffect& loaded);

    std::string path;
    PluginMainFunc entry = nullptr;
    int status = -1;
    EffectCommunicator communicator;
    int extensionTag = 0;
    // Effect-instance bookkeeping; no command of this program uses it.
    bool effectStarted = false;
    bool profiling = false;
    TimeCalculator timeCalculator;
    int preloaded[8] = {0};
    CEffectRegistry* registry;
    int preloadPerInstance = 0;
    void* handle = nullptr;
    bool handedOver = false;
};
