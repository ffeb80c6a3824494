#pragma once

// Every file under a folder with what it holds, to show that nothing in it
// changed, appeared or went.

#include <filesystem>
#include <map>
#include <string>

#include "FileContents.h"

// By path relative to the folder; empty when there is no such folder.
inline std::map<std::string, std::string> fileContentsUnder(const std::string& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        files[std::filesystem::relative(it->path(), folder).string()] = readFile(it->path().string());
    }
    return files;
}
