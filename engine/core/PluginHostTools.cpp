/*
 * Sets and reads single bits in an array of ints, and matches a file name's last extension.
 */
#include "core/PluginHostTools.h"

#include <strings.h>

#include <cstring>

void SetBitField(int* words, int bit, int on) {
    // Bit 37 falls in words[1] under mask 1<<5.
    unsigned mask = 1u << (static_cast<unsigned>(bit) % 32u);
    unsigned& word = reinterpret_cast<unsigned&>(words[bit / 32]);
    if (on)
        word |= mask;
    else
        word &= ~mask;
}

int GetBitField(const int* words, int bit) {
    return (static_cast<unsigned>(words[bit / 32]) >> (static_cast<unsigned>(bit) % 32u)) & 1u;
}

bool FileIsExtension(const char* name, const char* extension) {
    if (!name || !extension) return false;
    const char* dot = std::strrchr(name, '.');
    if (!dot) return false;
    // The comparison includes the dot, so extension is given as ".avi".
    return strcasecmp(dot, extension) == 0;
}
