#pragma once

#include <dirent.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "RecordingLogger.h"

// A temporary plug-ins folder holding copies of the fake plug-ins under chosen names.
class PluginFolder {
public:
    PluginFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumivane-plugins-XXXXXX").string();
        path = mkdtemp(pattern.data());
        path += "/";
    }
    ~PluginFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    // Copies fake plug-in `fake` (e.g. "fake_a") into the folder as `name`.
    void add(const std::string& fake, const std::string& name) {
        std::filesystem::copy_file(std::string(FAKE_PLUGIN_DIR) + fake + ".so", path + name);
    }
    // The library names in the order the directory lists them.
    std::vector<std::string> listed(const std::string& suffix = ".so") const {
        std::vector<std::string> names;
        DIR* dir = opendir(path.c_str());
        while (struct dirent* e = readdir(dir)) {
            std::string n = e->d_name;
            if (n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
                names.push_back(n);
        }
        closedir(dir);
        return names;
    }
    std::string path;  // ends with the separator
};

