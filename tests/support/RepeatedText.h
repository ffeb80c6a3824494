#pragma once

// A text made of one part over and over, for the large and deeply nested
// inputs the tests build.

#include <cstddef>
#include <string>

inline std::string repeated(const std::string& part, std::size_t times) {
    std::string text;
    text.reserve(part.size() * times);
    for (std::size_t k = 0; k < times; ++k) text += part;
    return text;
}
