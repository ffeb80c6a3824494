/*
 * Table-driven checks of the StringTools helpers: suffix matching, byte-limited UTF-8 cutting that
 * never splits a multi-byte sequence, first-position lookup in a list, numbered-name generation,
 * decimal parsing into 64 bits, and the fixed display names for device types and test patterns.
 */
#include <gtest/gtest.h>

#include "core/StringTools.h"

namespace {

TEST(StringTools, Endings) {
    EXPECT_FALSE(StringTools::hasEnding("abc", "abcd"));
    // An empty suffix matches any text, and a suffix longer than the text never matches.
    EXPECT_TRUE(StringTools::hasEnding("abc", ""));
    EXPECT_TRUE(StringTools::hasEnding("Show.sxml", ".sxml"));
}

TEST(StringTools, CutUtf8KeepsWholeCharacters) {
    struct Case {
        const char* what;
        std::string text;
        size_t maxBytes;
        std::string expected;
    } cases[] = {
        {"within", "abc", 3, "abc"},
        {"ASCII over", "abcd", 3, "abc"},
        {"before a two-byte character", "ab\xc3\xa9", 3, "ab"},
        {"after a two-byte character", "a\xc3\xa9z", 3, "a\xc3\xa9"},
        {"inside a three-byte character", "a\xe6\x9d\xb1", 3, "a"},
        {"before a four-byte character's last byte", "\xf0\x9f\x8e\xb5", 3, ""},
        {"a run of continuation bytes is no text", "a\x80\x80\x80\x80\x80", 5, "a\x80"},
        {"nothing", "abc", 0, ""},
    };
    // Each case's label is streamed into the failure message, so a failing row names itself. With
    // a limit of 5, the run of continuation bytes keeps only "a" and one continuation byte.
    for (const Case& c : cases) EXPECT_EQ(StringTools::cutUtf8(c.text, c.maxBytes), c.expected) << c.what;
}

TEST(StringTools, Positions) {
    std::vector<std::string> list = {"a", "b", "a"};
    // For duplicates, the first index is returned. A missing element gives -1.
    EXPECT_EQ(StringTools::getElementPosition(list, "a"), 0);
    EXPECT_EQ(StringTools::getElementPosition(list, "z"), -1);
}

TEST(StringTools, NextName) {
    EXPECT_EQ(StringTools::getNextName({}, "Sequence"), "Sequence 001");
    // Numbers are padded to three digits, and the lowest free number fills a gap: 001 and 003
    // taken gives 002.
    EXPECT_EQ(StringTools::getNextName({"Sequence 001", "Sequence 003"}, "Sequence"), "Sequence 002");
    std::vector<std::string> taken;
    // All 999 three-digit names are taken, so the next number is 1000. Padding is only a minimum
    // width, so 1000 is written in full.
    for (int i = 1; i <= 999; ++i) {
        char n[32];
        std::snprintf(n, sizeof n, "S %03d", i);
        taken.push_back(n);
    }
    EXPECT_EQ(StringTools::getNextName(taken, "S"), "S 1000");
}

TEST(StringTools, DecimalToInt64) {
    struct Case {
        const char* text;
        long long value;
    } cases[] = {
        {"0", 0}, {"123456789", 123456789}, {"1234567890", 1234567890LL},
        {"9223372036854775807", 9223372036854775807LL}, {"18446744073709551615", -1}, {"  -42", -42},
        {"1000000000000", 1000000000000LL},
    };
    // Leading spaces are skipped and the sign is kept. The largest signed 64-bit value parses
    // exactly, and the largest unsigned 64-bit value is expected as -1, the same bits read as
    // signed.
    for (const Case& c : cases) EXPECT_EQ(StringTools::atoll(c.text), c.value) << c.text;
}

TEST(StringTools, DisplayNames) {
    EXPECT_EQ(StringTools::DeviceTypeToString(0), "TrellNet");
    EXPECT_EQ(StringTools::DeviceTypeToString(1), "ArtNet");
    // Only types 0 and 1 have names. Any other type gives an empty string.
    EXPECT_EQ(StringTools::DeviceTypeToString(2), "");
    EXPECT_EQ(StringTools::getPatternName(1), ":/Images/Images/ColourBars.png");
    EXPECT_EQ(StringTools::getPatternName(2), ":/Images/Images/RGBSystem.png");
    // Patterns 1 and 2 have their own images, while 0 and 7 both give the same demo picture.
    EXPECT_EQ(StringTools::getPatternName(0), ":/Images/Images/ZandrelDemoPicture.png");
    EXPECT_EQ(StringTools::getPatternName(7), ":/Images/Images/ZandrelDemoPicture.png");
}

}  // namespace
