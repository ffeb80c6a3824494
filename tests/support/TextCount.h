#pragma once

// How often a part stands in a text, for the tests that count log lines.

#include <cstddef>
#include <string>

// Counted from every place the part starts, overlaps included.
inline std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}
