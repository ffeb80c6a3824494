#pragma once

#include <string>

// A zone's name longer than the program keeps (from another program, or from
// before names were bounded) is read cut to whole characters. The project file
// and the sequence files each hold the whole name, and each is read on its
// own, so both readers must arrive at the same zone from it: two names that
// share their first bytes are told apart by a mark drawn from the whole name,
// which every reader draws alike, whichever of the files has been saved since.
class ZoneNameCut {
public:
    // The name cut to fit, as far as whole characters go.
    static std::string plain(const std::string& name);
    // The name cut shorter, followed by a mark of the whole name.
    static std::string marked(const std::string& name);
    static bool overlong(const std::string& name);
};
