#pragma once

#include <string>

// Where the sources named in sequence files are read from. Names come from
// files the user may have been handed, so none may lead out of its folder.
class PlaybackPaths {
public:
    // The built-in video of that name inside the videos folder; empty, with a
    // log line when logging, for a name that leads elsewhere.
    static std::string internalVideoPath(const std::string& name, bool log = true);
    // A video or picture the user chose by its full path: it must be an
    // absolute path to a regular file.
    static std::string systemVideoPath(const std::string& path, bool log = true);
    // True when the pattern script of that name lies inside the patterns folder.
    static bool isPatternNameAllowed(const std::string& name, bool log = true);
    // The pattern script of that name in the patterns folder; empty for a
    // name that leads elsewhere.
    static std::string patternPath(const std::string& name);
    // True when that pattern script is a file inside the patterns folder.
    static bool isPatternPresent(const std::string& name);
};
