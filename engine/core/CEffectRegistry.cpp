#include "core/CEffectRegistry.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/HostFunctions.h"
#include "core/PluginHostTools.h"

namespace {
constexpr size_t kMaxPath = 4096;
constexpr size_t kMaxName = 256;
constexpr size_t kLibraryPathSize = 1024;

void report(const char* what, int error) { std::fprintf(stderr, "%s: %s\n", what, std::strerror(error)); }
}  // namespace

CEffectRegistry::CEffectRegistry(const char* folder) {
    clock.reset();
    size_t folderLength = folder ? std::strlen(folder) : 0;
    if (folderLength == 0) {
        report("Error opening file", EINVAL);
        return;
    }
    if (folderLength >= kMaxPath) {
        report("Error opening file", ENAMETOOLONG);
        return;
    }
    DIR* dir = ::opendir(folder);
    if (!dir) {
        report("Error opening file", ENOENT);
        return;
    }
    while (struct dirent* entry = ::readdir(dir)) {
        size_t nameLength = std::strlen(entry->d_name);
        if (folderLength + nameLength + 1 >= kMaxPath || nameLength >= kMaxName) {
            report("Error getting file", ENAMETOOLONG);
            break;
        }
        std::string full = std::string(folder) + "/" + entry->d_name;
        struct stat status;
        if (::stat(full.c_str(), &status) != 0) {
            report("Error getting file", errno);
            break;
        }
        if (!FileIsExtension(entry->d_name, libraryExtension())) continue;
        char path[kLibraryPathSize] = {0};
        std::snprintf(path, sizeof path, "%s%s", folder, entry->d_name);
        AddEffect(path);
    }
    ::closedir(dir);
}

void CEffectRegistry::AddEffect(const char* path) {
    CEffect* effect = new CEffect(this, path);
    if (effect->getStatus() != 0) {
        delete effect;
        return;
    }
    int tag = effect->getExtensionTag();
    if (tag == kTagService) {
        delete effect;
        CServiceProvider* provider = new CServiceProvider(this, path);
        if (provider->getStatus() != 0) {
            delete provider;
            return;
        }
        provider->readServiceName();
        provider->readServicePtr();
        provider->getReferenceList();
        services.insert(services.begin(), provider);
        return;
    }
    if (tag == kTagSource)
        sources.push_front(effect);
    else if (tag == kTagFileIO)
        files.push_front(effect);
    else
        effects.push_front(effect);
}

CEffectRegistry::~CEffectRegistry() {
    for (std::list<CEffect*>* list : {&effects, &files, &sources}) {
        for (CEffect* effect : *list) delete effect;
        list->clear();
    }
    for (CServiceProvider* provider : services) delete provider;
    services.clear();
    if (gZandrelData.registry == this) gZandrelData.registry = nullptr;
}

void CEffectRegistry::startServices() {
    if (services.empty()) return;
    CServiceProvider::sortByReference(services);
    for (CServiceProvider* provider : services) provider->initServiceProvider(ComInitService);
}

CServiceProvider* CEffectRegistry::getServiceProvider(int code) const {
    for (CServiceProvider* provider : services) {
        if (provider->getServiceCode() == code && provider->getServiceTable()) return provider;
    }
    return nullptr;
}

void* CEffectRegistry::getService(int code) const {
    CServiceProvider* provider = getServiceProvider(code);
    return provider ? provider->getServiceTable() : nullptr;
}

CEffectRegistry* Init_EffectsRegistry(const char* folder) {
    CEffectRegistry* registry = new CEffectRegistry(folder);
    gZandrelData.registry = registry;
    return registry;
}
