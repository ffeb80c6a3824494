#pragma once

#include <list>
#include <memory>
#include <vector>

#include "core/CEffect.h"
#include "core/CServiceProvider.h"
#include "core/MilliSecClock.h"

// Loads every plug-in library of one folder at start-up, initialises the service
// providers in dependency order and answers lookups of service tables by code.
// After start-up its lists never change, so lookups take no lock.
class CEffectRegistry {
public:
    explicit CEffectRegistry(const char* folder);
    ~CEffectRegistry();
    CEffectRegistry(const CEffectRegistry&) = delete;
    CEffectRegistry& operator=(const CEffectRegistry&) = delete;

    void startServices();
    void* getService(int code) const;
    CServiceProvider* getServiceProvider(int code) const;

    // Providers in service-list order.
    const std::vector<CServiceProvider*>& getServiceProviders() const { return services; }
    int getEffectCount() const { return static_cast<int>(effects.size()); }
    int getSourceCount() const { return static_cast<int>(sources.size()); }
    int getFileCount() const { return static_cast<int>(files.size()); }

    MilliSecClock& getClock() { return clock; }

    // The platform's shared-library suffix.
    static const char* libraryExtension() { return ".so"; }

private:
    void AddEffect(const char* path);
    // Logs every code offered by more than one started provider: lookups
    // answer the first in service-list order.
    void reportDuplicates() const;

    std::list<CEffect*> effects;
    std::list<CEffect*> files;
    std::list<CEffect*> sources;
    std::vector<CServiceProvider*> services;
    MilliSecClock clock;
};

// Creates the registry for a folder (ending with the separator), stores it in
// the host data block and returns it.
CEffectRegistry* Init_EffectsRegistry(const char* folder);
