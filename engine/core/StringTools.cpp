#include "core/StringTools.h"

#include <cstdio>
#include <cstdlib>

bool StringTools::hasEnding(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

std::string StringTools::cutUtf8(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // A character takes at most four bytes: the first byte left out is at
    // most its fourth.
    size_t end = maxBytes;
    for (int back = 0; back < 3 && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80; ++back) --end;
    return text.substr(0, end);
}

int StringTools::getElementPosition(const std::vector<std::string>& list, const std::string& item) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == item) return static_cast<int>(i);
    }
    return -1;
}

std::string StringTools::getNextName(const std::vector<std::string>& taken, const std::string& base) {
    for (int n = 1; n <= 32766; ++n) {
        char number[16];
        std::snprintf(number, sizeof number, " %03d", n);
        std::string name = base + number;
        if (getElementPosition(taken, name) < 0) return name;
    }
    return "";
}

long long StringTools::atoll(const std::string& text) {
    if (text.size() < 10) return std::atoll(text.c_str());
    // Long text in pieces of nine digits, so no piece overflows on its own.
    // Unsigned arithmetic: ids are written with "%llu" and wrap instead of overflowing.
    unsigned long long value = 0;
    size_t at = 0;
    while (text.size() - at > 9) {
        value = value * 1000000000ULL + static_cast<unsigned long long>(std::atoll(text.substr(at, 9).c_str()));
        at += 9;
    }
    std::string rest = text.substr(at);
    for (size_t i = 0; i < rest.size(); ++i) value *= 10;
    return static_cast<long long>(value + static_cast<unsigned long long>(std::atoll(rest.c_str())));
}

std::string StringTools::DeviceTypeToString(int type) {
    switch (type) {
    case 0:
        return "TrellNet";
    case 1:
        return "ArtNet";
    default:
        return "";
    }
}

std::string StringTools::getPatternName(unsigned int index) {
    switch (index) {
    case 1:
        return ":/Images/Images/ColourBars.png";
    case 2:
        return ":/Images/Images/RGBSystem.png";
    default:
        return ":/Images/Images/ZandrelDemoPicture.png";
    }
}
