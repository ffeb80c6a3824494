/*
 * Lists the installed font families once through fontconfig and hands out C strings for them from
 * a lock-free cache. GetCachedFontFamiles and AllocFontCache each build their result once in a
 * function-local static; the cache slots point into the family list, which lives as long as the
 * process. GetFontFamillyNameCStr makes a slot's string on its first request and publishes it with
 * a compare-exchange, so racing threads end up with one string. findFont matches names without
 * regard to case.
 */
#include "script_font.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <set>

#include "script_system.h"

FontCacheSlot* gFontCache = nullptr;
int gFontCacheSize = 0;

namespace {

constexpr const char* kNotFound = "not found";
constexpr size_t kMaxNameBytes = 1023;

std::vector<std::string> fetchFontFamilies() {
    // The set drops duplicate families and orders them byte-wise; when fontconfig fails the list
    // is empty.
    std::set<std::string> names;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config) {
        FcPattern* pattern = FcPatternCreate();
        FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
        FcFontSet* fonts = (pattern && objects) ? FcFontList(config, pattern, objects) : nullptr;
        for (int i = 0; fonts && i < fonts->nfont; ++i) {
            FcChar8* family = nullptr;
            // The first name of a font is its family; later ones are localised or style names.
            if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch || !family) continue;
            std::string name(reinterpret_cast<const char*>(family));
            if (!name.empty()) names.insert(name);
        }
        if (fonts) FcFontSetDestroy(fonts);
        if (objects) FcObjectSetDestroy(objects);
        if (pattern) FcPatternDestroy(pattern);
        FcConfigDestroy(config);
    }
    return std::vector<std::string>(names.begin(), names.end());
}

// The name as cairo selects the face by it: fontconfig's UTF-8 bytes, at most
// 1023 of them and never cut inside a character.
char* makeCachedName(const std::string& family) {
    size_t length = family.size();
    if (length > kMaxNameBytes) {
        length = kMaxNameBytes;
        while (length > 0 && (static_cast<unsigned char>(family[length]) & 0xC0) == 0x80) --length;
    }
    char* name = static_cast<char*>(std::malloc(length + 1));
    if (!name) return nullptr;
    std::memcpy(name, family.data(), length);
    name[length] = 0;
    return name;
}

// Written under ScriptLock by GetFontFamillyName.
std::string gLatestFontName;

}  // namespace

const std::vector<std::string>& GetCachedFontFamiles() {
    // Fetched by whichever thread asks first; the others wait for it.
    static const std::vector<std::string> gFontFamilies = fetchFontFamilies();
    return gFontFamilies;
}

FontCacheSlot* AllocFontCache() {
    static FontCacheSlot* const cache = [] () -> FontCacheSlot* {
        const std::vector<std::string>& families = GetCachedFontFamiles();
        if (families.empty()) return nullptr;
        auto* slots = new (std::nothrow) FontCacheSlot[families.size()];
        if (!slots) return nullptr;
        for (size_t i = 0; i < families.size(); ++i) {
            slots[i].family = &families[i];
            slots[i].name.store(nullptr, std::memory_order_relaxed);
        }
        // The size is set before the cache pointer, so a reader that sees gFontCache also sees its
        // size.
        gFontCacheSize = static_cast<int>(families.size());
        gFontCache = slots;
        return slots;
    }();
    return cache;
}

int GetNumberOfFonts() { return static_cast<int>(GetCachedFontFamiles().size()); }

const char* GetFontFamillyNameCStr(int index) {
    FontCacheSlot* cache = AllocFontCache();
    // An index outside the list gets "not found" rather than an error.
    if (!cache || index < 0 || index >= gFontCacheSize) return kNotFound;
    FontCacheSlot& slot = cache[index];
    if (char* cached = slot.name.load(std::memory_order_acquire)) return cached;
    char* made = makeCachedName(*slot.family);
    if (!made) return kNotFound;
    char* cached = nullptr;
    if (slot.name.compare_exchange_strong(cached, made, std::memory_order_acq_rel, std::memory_order_acquire))
        return made;
    // Another thread filled the slot first: every caller gets the one string.
    std::free(made);
    return cached;
}

std::string GetFontFamillyName(int index) {
    std::string name = GetFontFamillyNameCStr(index);
    ScriptLock lock;
    gLatestFontName = name;
    return name;
}

// Returns the first family in sorted order that matches; null gives -1.
int findFont(const char* name) {
    if (!name) return -1;
    const std::vector<std::string>& families = GetCachedFontFamiles();
    for (size_t i = 0; i < families.size(); ++i)
        if (strcasecmp(families[i].c_str(), name) == 0) return static_cast<int>(i);
    return -1;
}
