#include "support/XmlFileText.h"

#include <cstdio>

namespace {

// Room after the text for the readers that step over a character by the
// length its lead byte gives.
constexpr size_t kTerminators = 8;

}  // namespace

XmlFileRead readXmlFileText(const std::string& path, size_t maxBytes, std::vector<char>& text, size_t& length) {
    text.clear();
    length = 0;
    FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return XmlFileRead::NotOpened;
    char chunk[65536];
    size_t n = 0;
    while (text.size() <= maxBytes && (n = std::fread(chunk, 1, sizeof chunk, in)) > 0)
        text.insert(text.end(), chunk, chunk + n);
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) return XmlFileRead::Unreadable;
    if (text.size() > maxBytes) return XmlFileRead::TooLarge;
    length = text.size();
    text.resize(length + kTerminators, 0);
    return XmlFileRead::Read;
}
