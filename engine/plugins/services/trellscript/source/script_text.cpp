/*
 * Helpers that count, index, strip and check UTF-8 text held in null-terminated buffers or
 * std::string. Counting and indexing skip a leading byte-order mark, but offsets are still given
 * from the start of the original text. They treat each lead byte plus the continuation bytes after
 * it as one character without checking the bytes. utf8_check_validity checks byte shapes only,
 * while utf8_is_complete also checks the decoded code point values.
 */
#include "script_text.h"

#include <cstdint>
#include <cstring>

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Bytes a lead byte announces, counting itself; 0 for a byte that leads nothing.
int sequenceLength(unsigned char c) {
    // Also accepts the obsolete 5- and 6-byte lead forms; 0xFE and 0xFF lead nothing.
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) return 2;
    if ((c & 0xF0) == 0xE0) return 3;
    if ((c & 0xF8) == 0xF0) return 4;
    if ((c & 0xFC) == 0xF8) return 5;
    if ((c & 0xFE) == 0xFC) return 6;
    return 0;
}

const char* skipMark(const char* text, int* skipped) {
    bool mark = utf8_is_bom_present(text) == 1;
    if (skipped) *skipped = mark ? 1 : 0;
    return mark ? text + 3 : text;
}

}  // namespace

int utf8_is_bom_present(const char* text) {
    if (!text || std::strlen(text) < 3) return 0;
    auto* b = reinterpret_cast<const unsigned char*>(text);
    return b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF ? 1 : 0;
}

int utf8_strlen(const char* text) {
    if (!text) return 0;
    int count = 0;
    // Example: "héllo" is the bytes 68 C3 A9 6C 6C 6F; only A9 is a continuation byte, so the
    // count is 5.
    for (auto* b = reinterpret_cast<const unsigned char*>(skipMark(text, nullptr)); *b; ++b)
        if (!isContinuation(*b)) ++count;
    return count;
}

signed char utf8_get_nth_char(const char* text, char* buffer, size_t* offset, int* markSkipped, int n,
                              size_t bufferSize) {
    if (!text) return 0;
    const char* start = skipMark(text, markSkipped);
    // n counts from 1; the mark is still reported for an n of 0 or less.
    if (n <= 0) return 0;
    auto* b = reinterpret_cast<const unsigned char*>(start);
    int index = 0;
    while (*b) {
        // A character is its lead byte and the continuation bytes after it.
        const unsigned char* first = b;
        ++b;
        while (*b && isContinuation(*b)) ++b;
        // Stray continuation bytes with no lead byte are passed over without being counted.
        if (isContinuation(*first)) continue;
        ++index;
        size_t length = static_cast<size_t>(b - first);
        if (index != n) continue;
        // A multi-byte lead byte with no continuation bytes after it returns -1; a buffer too
        // small for the character and its terminator returns -2.
        if (*first >= 0xC0 && length == 1) return -1;
        if (buffer) {
            if (bufferSize < length + 1) return -2;
            std::memcpy(buffer, first, length);
            buffer[length] = 0;
        }
        if (offset) *offset = static_cast<size_t>(reinterpret_cast<const char*>(first) - text);
        return 1;
    }
    return 0;
}

int utf8_strip_bom(const char* text, char* buffer, size_t bufferSize) {
    if (!text || !buffer) return -2;
    const char* start = skipMark(text, nullptr);
    size_t length = std::strlen(start);
    if (bufferSize < length + 1) return -2;
    std::memcpy(buffer, start, length + 1);
    return 1;
}

int utf8_check_validity(const char* text) {
    if (!text) return 1;
    auto* b = reinterpret_cast<const unsigned char*>(text);
    while (*b) {
        if (*b == 0xFE || *b == 0xFF || isContinuation(*b)) return -1;
        int length = sequenceLength(*b);
        ++b;
        for (int i = 1; i < length; ++i, ++b) {
            // A sequence cut short by the terminator is accepted.
            if (!*b) return 1;
            if (!isContinuation(*b)) return -1;
        }
    }
    return 1;
}

bool utf8_is_complete(const std::string& text) {
    auto* b = reinterpret_cast<const unsigned char*>(text.data());
    size_t size = text.size();
    for (size_t i = 0; i < size;) {
        int length = sequenceLength(b[i]);
        // cairo takes code points up to U+10FFFF in their shortest form, no surrogates.
        if (length == 0 || length > 4 || b[i] == 0 || i + static_cast<size_t>(length) > size) return false;
        // 0x7F >> length keeps the lead byte's payload bits: 0x1F for 2 bytes, 0x0F for 3, 0x07
        // for 4.
        uint32_t value = length == 1 ? b[i] : (b[i] & (0x7Fu >> length));
        for (int k = 1; k < length; ++k) {
            unsigned char c = b[i + static_cast<size_t>(k)];
            if (!isContinuation(c)) return false;
            value = (value << 6) | (c & 0x3Fu);
        }
        static const uint32_t kShortest[5] = {0, 0, 0x80, 0x800, 0x10000};
        // Example: C0 80 decodes to 0, below 0x80, and is refused as overlong; ED A0 80 gives
        // 0xD800 and is refused as a surrogate.
        if (value < kShortest[length] || value > 0x10FFFF || (value & 0xFFFFF800u) == 0xD800u) return false;
        i += static_cast<size_t>(length);
    }
    return true;
}

int StringLength(const std::string& text) { return utf8_strlen(text.c_str()); }

std::string StringGetChar(const std::string& text, int n) {
    char buffer[15];
    // The 15-byte buffer holds sequences of up to 14 bytes; any failure gives an empty string.
    if (utf8_get_nth_char(text.c_str(), buffer, nullptr, nullptr, n, sizeof buffer) != 1) return std::string();
    return buffer;
}
