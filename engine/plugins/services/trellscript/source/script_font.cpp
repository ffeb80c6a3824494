#include "script_font.h"

#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <vector>

#include "script_system.h"

namespace {

constexpr const char* kNotFound = "not found";
constexpr size_t kMaxNameBytes = 1023;

// Made once; afterwards only read, so no lock is needed to use it.
const std::vector<std::string>& gFontFamilies() {
    static const std::vector<std::string> families = [] {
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
                if (name.size() > kMaxNameBytes) name.resize(kMaxNameBytes);
                if (!name.empty()) names.insert(name);
            }
            if (fonts) FcFontSetDestroy(fonts);
            if (objects) FcObjectSetDestroy(objects);
            if (pattern) FcPatternDestroy(pattern);
            FcConfigDestroy(config);
        }
        return std::vector<std::string>(names.begin(), names.end());
    }();
    return families;
}

std::string gLatestFontName;

}  // namespace

int GetNumberOfFonts() { return static_cast<int>(gFontFamilies().size()); }

const char* GetFontFamillyNameCStr(int index) {
    const std::vector<std::string>& families = gFontFamilies();
    if (index < 0 || index >= static_cast<int>(families.size())) return kNotFound;
    return families[static_cast<size_t>(index)].c_str();
}

std::string GetFontFamillyName(int index) {
    std::string name = GetFontFamillyNameCStr(index);
    ScriptLock lock;
    gLatestFontName = name;
    return name;
}

int findFont(const char* name) {
    if (!name) return -1;
    const std::vector<std::string>& families = gFontFamilies();
    for (size_t i = 0; i < families.size(); ++i)
        if (strcasecmp(families[i].c_str(), name) == 0) return static_cast<int>(i);
    return -1;
}
