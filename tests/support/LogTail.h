#pragma once

// The end of a helper process's log file, for a failure message: a daemon in
// trouble can write hundreds of megabytes, and the last lines tell why. Only
// the end of the file is read, and at most kLogTailBytes of it.

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <string>

inline constexpr std::size_t kLogTailBytes = 8192;

// The last `lines` lines of the file (all of a shorter file), at most
// kLogTailBytes; empty when there is no such file.
inline std::string logTail(const std::string& path, std::size_t lines = 20) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in || lines == 0) return std::string();
    const std::streamoff size = in.tellg();
    if (size <= 0) return std::string();
    const std::streamoff start = size - std::min<std::streamoff>(size, kLogTailBytes);
    std::string text(static_cast<std::size_t>(size - start), '\0');
    in.seekg(start);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    // The newline that ends the file ends the last line; it does not start another.
    std::size_t begin = text.size();
    if (begin > 0 && text[begin - 1] == '\n') --begin;
    bool all = false;
    for (std::size_t n = 0; n < lines; ++n) {
        const std::size_t newline = begin == 0 ? std::string::npos : text.rfind('\n', begin - 1);
        if (newline == std::string::npos) {
            all = true;
            break;
        }
        begin = newline;
    }
    if (!all) return text.substr(begin + 1);
    // What was read starts inside a line that began further back.
    return start > 0 ? "..." + text : text;
}
