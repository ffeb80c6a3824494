#pragma once

// The installed font families (fontconfig), sorted by name so that an index
// means the same family from one run to the next, and the cache of the names
// handed out for them.

#include <atomic>
#include <string>
#include <vector>

// One family's place in the cache. The name is made when the family is first
// asked for and stays for the life of the process; engine threads may ask for
// the same family at once, so it is published with one atomic exchange.
struct FontCacheSlot {
    const std::string* family;  // the family's entry in the list
    std::atomic<char*> name;    // owned; null until asked for
};
static_assert(sizeof(FontCacheSlot) == 16, "one cache slot is 16 bytes");

// One slot per family, made by AllocFontCache; null while there is none.
extern FontCacheSlot* gFontCache;
extern int gFontCacheSize;

// The family list, fetched on first use; empty when the system lists none.
const std::vector<std::string>& GetCachedFontFamiles();
// Makes the cache on first use; null when there are no families.
FontCacheSlot* AllocFontCache();
// Number of families; 0 when the system lists none.
int GetNumberOfFonts();
// The family of an index, or "not found"; valid for the life of the process.
const char* GetFontFamillyNameCStr(int index);
// Script GetFontFamillyName: the same as a script string.
std::string GetFontFamillyName(int index);
// First index whose name equals name ignoring case, -1 when none.
int findFont(const char* name);
