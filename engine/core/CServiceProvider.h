#pragma once

#include <cstdint>
#include <vector>

#include "core/CEffect.h"

// A library whose extension tag is 'SERV': it offers one service table by code.
class CServiceProvider : public CEffect {
public:
    CServiceProvider(CEffectRegistry* registry, const char* path);
    // Takes over a library already loaded, which is left closed.
    CServiceProvider(CEffectRegistry* registry, CEffect& loaded);

    void readServiceName();
    void readServicePtr();
    void getReferenceList();
    void initServiceProvider(int64_t command);

    // True when the provider references none of the codes of node or of the
    // providers after it in list.
    bool hasNoReferenceToSubNode(const std::vector<CServiceProvider*>& list, size_t node) const;
    // Orders list so that each provider comes after those it references;
    // false when no such order exists, with unplaced (when given) set to the
    // first position from which the providers could not be ordered.
    static bool sortByReference(std::vector<CServiceProvider*>& list, size_t* unplaced = nullptr);

    void* getServiceTable() const { return serviceTable; }
    int getServiceCode() const { return serviceCode; }
    int64_t getInitError() const { return initError; }
    bool isStarted() const { return started != 0; }
    const int32_t* getReferences() const { return referenceList; }

private:
    void checkTableVersion();

    void* serviceTable = nullptr;
    int64_t initError = 0;
    int serviceCode = 0;
    bool sorted = false;
    const int32_t* referenceList = nullptr;
    int started = 0;
};
