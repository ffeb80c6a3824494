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
    // The pattern script of that name inside the patterns folder; empty, with
    // a log line when logging, for a name that leads elsewhere.
    static std::string patternPath(const std::string& name, bool log = true);
};
