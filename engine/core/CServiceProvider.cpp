/*
 * Drives one service plug-in through its commands. The name, table pointer and reference list are
 * read at load; initServiceProvider starts the plug-in and reads them again; sortByReference
 * orders a provider list by those references. A provider that fails at any step is left with code
 * 0 and no table, which is how lookups skip it.
 */
#include "core/CServiceProvider.h"

#include "core/T_StaticSingleton.h"
#include "core/Trace.h"
#include "services.h"

CServiceProvider::CServiceProvider(CEffectRegistry* registry, const char* path) : CEffect(registry, path) {}

CServiceProvider::CServiceProvider(CEffectRegistry* registry, CEffect& loaded) : CEffect(registry, loaded) {}

void CServiceProvider::readServiceName() {
    serviceCode = static_cast<int32_t>(sendCommand(ComReadServiceName) & 0xFFFFFFFF);
}

void CServiceProvider::readServicePtr() {
    serviceTable = reinterpret_cast<void*>(static_cast<intptr_t>(sendCommand(ComReadServicePtr)));
    if (!serviceTable) {
        serviceCode = 0;
        initError = -1;
    }
}

void CServiceProvider::checkTableVersion() {
    // A table without the expected version word is not one this host can use.
    // Plug-ins fill their table when initialised, so this is checked afterwards.
    if (serviceTable && *static_cast<const int32_t*>(serviceTable) != kServiceTableVersion) {
        T_StaticSingleton<Trace>::Instance().UserError("Plug-in %s offers a service table of an unknown version.",
                                                       path.c_str());
        serviceTable = nullptr;
        serviceCode = 0;
        initError = -1;
    }
}

void CServiceProvider::getReferenceList() {
    // The answer is taken as a pointer into the plug-in, to a list of codes ending with 0; a null
    // answer means no references.
    referenceList = reinterpret_cast<const int32_t*>(static_cast<intptr_t>(sendCommand(ComGetReferenceList)));
}

void CServiceProvider::initServiceProvider(int64_t command) {
    communicator.result = 0;
    // Any nonzero answer is taken as a refusal and kept as initError.
    initError = sendCommand(command);
    if (initError != 0) {
        T_StaticSingleton<Trace>::Instance().UserError("Plug-in %s refused to start its service.", path.c_str());
        serviceCode = 0;
        serviceTable = nullptr;
        return;
    }
    readServiceName();
    readServicePtr();
    checkTableVersion();
    if (serviceTable) started = 1;
}

bool CServiceProvider::hasNoReferenceToSubNode(const std::vector<CServiceProvider*>& list, size_t node) const {
    if (!referenceList) return true;
    for (const int32_t* code = referenceList; *code != 0; ++code) {
        for (size_t i = node; i < list.size(); ++i) {
            // A provider that lists its own code always finds itself here, so it is never chosen
            // and counts as a cycle; codes that no listed provider offers are ignored.
            if (list[i]->serviceCode == *code) return false;
        }
    }
    return true;
}

bool CServiceProvider::sortByReference(std::vector<CServiceProvider*>& list, size_t* unplaced) {
    if (list.empty() || list.front()->sorted) return true;
    size_t placed = 0;  // list[0, placed) is in order
    while (placed < list.size()) {
        size_t chosen = list.size();
        // Picks the first unplaced provider that references none of the unplaced ones, itself
        // included, and moves it to position placed, keeping the others in order. Example: from [A
        // referencing B, B], A is passed over and B moves to 0; A then fits at 1, giving [B, A].
        for (size_t i = placed; i < list.size(); ++i) {
            if (list[i]->hasNoReferenceToSubNode(list, placed)) {
                chosen = i;
                break;
            }
        }
        if (chosen == list.size()) {
            if (unplaced) *unplaced = placed;
            return false;
        }
        if (chosen != placed) {
            CServiceProvider* provider = list[chosen];
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(chosen));
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(placed), provider);
        }
        ++placed;
    }
    // The mark on the front provider makes any later call on the same list return true at once.
    list.front()->sorted = true;
    return true;
}
