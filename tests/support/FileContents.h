#pragma once

// A whole file read back, for the tests of what was unpacked or written, or
// of a refused file left alone. Free of Qt, for tests whose own names clash
// with its keywords.

#include <fstream>
#include <sstream>
#include <string>

// The file's bytes; empty when it cannot be read.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
