#pragma once

#include <string>

// Unpacks one of the zip archives the program ships (videos, controller
// templates) into the user's data folder.
//
// The archive is read whole into a temporary folder beside the destination
// and only then moved into place, so a broken archive never leaves half its
// files behind. Entries that would land outside the destination (absolute
// names, "..") and links are refused, and so is an archive too large to be
// ours (entry count, unpacked bytes). A file in the way that differs from the
// shipped one is kept beside it ("NAME (changed).EXT") before the shipped file
// is renamed over it, and the log says where each is.
class ResourcesDeployer {
public:
    static constexpr unsigned long long MaxEntries = 4096;
    static constexpr unsigned long long MaxTotalBytes = 1ULL << 30;
    static constexpr const char* TemporaryPrefix = ".unpacking-";

    // True only when every entry of the archive was unpacked into folder and
    // the archive holds at least one file. On false the destination is as it
    // was before and a log line says why.
    bool deploy(const std::string& archive, const std::string& folder);
};
