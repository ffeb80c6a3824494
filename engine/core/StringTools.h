#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Stateless string helpers.
class StringTools {
public:
    StringTools() {}
    ~StringTools() {}

    static bool hasEnding(const std::string& text, const std::string& ending);
    // The longest start of text of at most maxBytes that does not end inside
    // a UTF-8 character (text that is no UTF-8 is cut at most three bytes
    // short of maxBytes).
    static std::string cutUtf8(const std::string& text, size_t maxBytes);
    static int getElementPosition(const std::vector<std::string>& list, const std::string& item);
    // The first "base NNN" (001, 002, ...) not in taken; "" when 1..32766 are all taken.
    static std::string getNextName(const std::vector<std::string>& taken, const std::string& base);
    static long long atoll(const std::string& text);
    static std::string DeviceTypeToString(int type);
    static std::string getPatternName(unsigned int index);
};
