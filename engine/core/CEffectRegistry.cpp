/*
 * Scans one folder for shared libraries and loads each distinct regular file once, then sorts the
 * loaded plug-ins by extension tag into effects, file I/O, sources and service providers.
 * startServices must run after construction: it orders the providers so that each comes after
 * those it references, starts them in that order and logs codes offered twice. The registry owns
 * every loaded object and deletes it on destruction.
 */
#include "core/CEffectRegistry.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "core/HostFunctions.h"
#include "core/PluginHostTools.h"
#include "core/T_StaticSingleton.h"
#include "core/Trace.h"

namespace {

void report(const char* what, int error) { std::fprintf(stderr, "%s: %s\n", what, std::strerror(error)); }

Trace& trace() { return T_StaticSingleton<Trace>::Instance(); }

// Renders a 32-bit code as its four bytes, most significant first, and shows any unprintable byte
// as '?'; for example, 0x41420A43 gives "AB?C".
std::string codeText(int code) {
    char text[5];
    for (int i = 0; i < 4; ++i) {
        char c = static_cast<char>((static_cast<unsigned>(code) >> (24 - 8 * i)) & 0xFF);
        text[i] = (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    text[4] = '\0';
    return text;
}

}  // namespace

CEffectRegistry::CEffectRegistry(const char* folder) {
    clock.reset();
    // With no folder nothing is loaded, but the registry stays usable and every lookup answers
    // null.
    if (!folder || !*folder) {
        report("Error opening file", EINVAL);
        trace().UserError("No plug-ins folder given: no plug-in is loaded.");
        return;
    }
    DIR* dir = ::opendir(folder);
    if (!dir) {
        int error = errno;
        report("Error opening file", error);
        trace().UserError("Plug-ins folder %s cannot be opened: %s", folder, std::strerror(error));
        return;
    }
    std::string base(folder);
    if (base.back() != '/') base += '/';
    // Two names for one file (a link beside its target) load it once.
    std::set<std::pair<dev_t, ino_t>> loaded;
    // readdir returns null both at the end and on failure, and it sets errno only on failure.
    // errno is therefore cleared before each call and tested after the loop.
    errno = 0;
    while (struct dirent* entry = ::readdir(dir)) {
        if (!FileIsExtension(entry->d_name, libraryExtension())) {
            errno = 0;
            continue;
        }
        std::string path = base + entry->d_name;
        // One entry that cannot be read (a dangling link, a name too long for
        // the system) is passed over; the rest of the folder still loads.
        struct stat status;
        // stat follows links, so a link is loaded through its target and a dangling link fails
        // here.
        if (::stat(path.c_str(), &status) != 0) {
            int error = errno;
            report("Error getting file", error);
            trace().UserError("Plug-in %s skipped: %s", path.c_str(), std::strerror(error));
        } else if (!S_ISREG(status.st_mode)) {
            trace().UserError("Plug-in %s skipped: not a file", path.c_str());
        } else if (!loaded.insert({status.st_dev, status.st_ino}).second) {
            trace().UserLog("Plug-in %s skipped: the same library is loaded under another name", path.c_str());
        } else {
            AddEffect(path.c_str());
        }
        errno = 0;
    }
    if (errno != 0) trace().UserError("Plug-ins folder %s could not be read to its end: %s", folder, std::strerror(errno));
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
        // The provider takes over the library already open.
        CServiceProvider* provider = new CServiceProvider(this, *effect);
        // The effect was marked as handed over, so deleting it neither closes the library nor logs
        // its release.
        delete effect;
        // Code, table and reference list are read now because sortByReference compares the
        // providers' codes with their reference lists.
        provider->readServiceName();
        provider->readServicePtr();
        provider->getReferenceList();
        // Inserting at the front, like push_front below, leaves each list in the reverse of the
        // folder's read order.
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
    // The host data block is cleared only while it still points to this registry.
    if (gZandrelData.registry == this) gZandrelData.registry = nullptr;
}

void CEffectRegistry::startServices() {
    if (services.empty()) return;
    // sortByReference sets unplaced only on failure; the providers from that position on are the
    // ones it could not order, and all of them are named.
    size_t unplaced = services.size();
    if (!CServiceProvider::sortByReference(services, &unplaced)) {
        std::string cycle;
        for (size_t i = unplaced; i < services.size(); ++i) {
            if (!cycle.empty()) cycle += ", ";
            cycle += "'" + codeText(services[i]->getServiceCode()) + "' (" + services[i]->getPath() + ")";
        }
        trace().UserError("Plug-in services %s reference each other in a cycle: they start in the order found.",
                          cycle.c_str());
    }
    // Every provider is started even after a failed sort; one that refuses or whose table fails
    // its check is left with no code and no table.
    for (CServiceProvider* provider : services) provider->initServiceProvider(ComInitService);
    reportDuplicates();
}

void CEffectRegistry::reportDuplicates() const {
    for (size_t i = 0; i < services.size(); ++i) {
        CServiceProvider* later = services[i];
        if (!later->getServiceTable()) continue;
        for (size_t j = 0; j < i; ++j) {
            CServiceProvider* bound = services[j];
            // Breaking at the first earlier match gives one message per later provider: if A, B
            // and C all offer one code, B and C are each reported against A.
            if (bound->getServiceTable() && bound->getServiceCode() == later->getServiceCode()) {
                trace().UserError("Service '%s' is offered twice: %s is bound, %s is left out.",
                                  codeText(later->getServiceCode()).c_str(), bound->getPath().c_str(),
                                  later->getPath().c_str());
                break;
            }
        }
    }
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
