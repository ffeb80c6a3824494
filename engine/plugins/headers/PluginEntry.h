#ifndef LUMIVANE_PLUGIN_HEADERS_PLUGINENTRY_H
#define LUMIVANE_PLUGIN_HEADERS_PLUGINENTRY_H

// The entry switch every service plug-in shares. A plug-in describes itself
// with a ServicePluginDefinition and exports plugin_main with
// LUMIVANE_SERVICE_PLUGIN(definition); this helper answers the entry commands:
// kind, information block, service code, table, references and the
// initialisation with its host-version check.

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "com.h"
#include "services.h"

struct ServicePluginDefinition {
    int32_t serviceCode;
    // The plug-in's table; it fills and keeps it for the life of the process.
    ServiceTable* table;
    // Zero-terminated codes of the services this one must be initialised after, or null.
    const int32_t* references;
    // The plug-in's own initialisation, after the host-version check passed and the
    // table head was filled. Answers 0 when initialised, anything else refuses.
    int (*init)(EffectCommunicator* com);
    // Ends the service (ComEndService, which the host does not send today); null
    // when there is nothing to end.
    void (*end)() = nullptr;
    // The table's head has no communicator word (its word at 0x18 is an entry):
    // the helper leaves the whole table to init.
    bool headWithoutCommunicator = false;
};

namespace plugin_entry {

struct EntryState {
    EffectCommunicator* communicator = nullptr;  // the record of the initialising call
    bool refused = false;
};

inline EntryState& entryState() {
    static EntryState state;
    return state;
}

// The communicator of the initialising call; lives as long as the library is loaded.
inline EffectCommunicator* communicator() { return entryState().communicator; }

inline void* hostFunction(int index) {
    EffectCommunicator* com = communicator();
    if (!com || !com->hostData || !com->hostData->getFunction) return nullptr;
    return com->hostData->getFunction(index);
}

// One line into the host's plug-in log.
inline void log(const char* text) {
    auto fn = reinterpret_cast<DumpMessageToConsoleFunc>(hostFunction(ComFuncDumpMessageToConsole));
    if (fn && text) fn(text);
}

// A printf-style line for the plug-in log; longer lines are cut at 1 KiB.
inline void vlogf(const char* format, va_list arguments) {
    char line[1024];
    std::vsnprintf(line, sizeof line, format, arguments);
    log(line);
}

__attribute__((format(printf, 1, 2))) inline void logf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    vlogf(format, arguments);
    va_end(arguments);
}

inline int64_t milliseconds() {
    auto fn = reinterpret_cast<GetMilliSecTimeFunc>(hostFunction(ComFuncGetMilliSecTime));
    return fn ? fn() : 0;
}

inline void* lookupService(int32_t code) {
    EffectCommunicator* com = communicator();
    auto fn = reinterpret_cast<RegistryGetServiceFunc>(hostFunction(ComFuncRegistryGetService));
    return fn ? fn(com, code) : nullptr;
}

inline int dispatch(EffectCommunicator* com, const ServicePluginDefinition& def) {
    if (!com) return 0;
    EntryState& state = entryState();
    switch (com->command) {
    case ComGetExtensionTag:
        com->result = static_cast<uint32_t>(kTagService);
        break;
    case ComGetEffectInfos:
        break;
    case ComReadServiceName:
        com->result = state.refused ? 0 : static_cast<uint32_t>(def.serviceCode);
        break;
    case ComReadServicePtr:
        com->result = state.refused ? 0 : reinterpret_cast<intptr_t>(def.table);
        break;
    case ComGetReferenceList:
        com->result = reinterpret_cast<intptr_t>(def.references);
        break;
    case ComInitService: {
        const ZandrelData* host = com->hostData;
        bool ok = host && host->version > kLowestRefusedHostVersion && def.table;
        if (ok) {
            state.communicator = com;
            if (!def.headWithoutCommunicator) {
                def.table->version = kServiceTableVersion;
                def.table->communicator = com;
            }
            ok = !def.init || def.init(com) == 0;
        }
        if (ok) {
            // A refusal answered to an earlier, older host does not stick.
            state.refused = false;
            com->result = 0;
        } else {
            // Refuse in both ways the host may look: a non-zero result, and no
            // table or code answered from now on.
            state.refused = true;
            state.communicator = nullptr;
            com->instance = nullptr;
            com->result = 1;
        }
        break;
    }
    case ComEndService:
        if (def.end) def.end();
        com->result = 0;
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace plugin_entry

#define LUMIVANE_SERVICE_PLUGIN(definition)                                                  \
    extern "C" __attribute__((visibility("default"))) int plugin_main(EffectCommunicator* com) { \
        return plugin_entry::dispatch(com, (definition));                                    \
    }

#endif
