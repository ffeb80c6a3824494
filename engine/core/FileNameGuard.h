#pragma once

#include <string>

// Project, sequence and template names become file and folder names. Every name
// that is typed or read from a file passes here before a path is built from it,
// and every path built from one is checked to stay inside its folder.
class FileNameGuard {
public:
    // One plain path part that, with the extension, fits a file name.
    static bool isNameAllowed(const std::string& name, const std::string& extension = "");
    // folder + name + extension, or empty (with a log line naming what) when the
    // name is refused or the result would leave the folder.
    static std::string pathInFolder(const std::string& folder, const std::string& name, const std::string& extension,
                                    const char* what);
    static bool isInsideFolder(const std::string& path, const std::string& folder);
};
