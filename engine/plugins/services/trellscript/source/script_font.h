#pragma once

// The installed font families (fontconfig), sorted by name so that an index
// means the same family from one run to the next.

#include <string>

// Number of families; 0 when the system lists none.
int GetNumberOfFonts();
// The family of an index, or "not found"; valid for the life of the process.
const char* GetFontFamillyNameCStr(int index);
// Script GetFontFamillyName: the same as a script string.
std::string GetFontFamillyName(int index);
// First index whose name equals name ignoring case, -1 when none.
int findFont(const char* name);
