#pragma once

// The descriptors this process holds on the files of a folder, for the tests
// that check what media files stay open.

#include <filesystem>
#include <string>

inline int descriptorsOpenUnder(const std::string& folder) {
    int count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::error_code ignored;
        if (std::filesystem::read_symlink(entry.path(), ignored).string().rfind(folder, 0) == 0) ++count;
    }
    return count;
}
