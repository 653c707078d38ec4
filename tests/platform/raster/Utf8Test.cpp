/*
 * Checks the conversion between UTF-32 text and UTF-8 bytes in both directions. Valid text must
 * survive a round trip, while malformed bytes and values that UTF-8 cannot hold turn into U+FFFD
 * instead of stopping the conversion.
 */
#include "platform/raster/Font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace raster {
namespace {

TEST(Utf8, RoundTripsEveryLength) {
    // The second literal sits on the length limits: 7F is the last one-byte value, 7FF the last of
    // two bytes, FFFF the last of three.
    const std::u32string text = U"Speicher frei: 12 KB \u00e4\u00f6\u00fc\u00df \u20ac \U0001F600 "
                                U"\u007f\u0080\u07ff\u0800\uffff\U00010000\U0010FFFF";
    const std::string bytes = EncodeUtf8(text);
    EXPECT_EQ(DecodeUtf8(bytes), text);
    EXPECT_EQ(EncodeUtf8(U"\u00e4"), "\xC3\xA4");
    EXPECT_EQ(EncodeUtf8(U"\u20ac"), "\xE2\x82\xAC");
    EXPECT_EQ(EncodeUtf8(U"\U0001F600"), "\xF0\x9F\x98\x80");
    // The explicit length 3 keeps the zero character, where a plain literal would end.
    EXPECT_EQ(DecodeUtf8(std::string("a\0b", 3)), std::u32string(U"a\0b", 3));
}

TEST(Utf8, InvalidInputBecomesReplacementCharacters) {
    struct Case {
        std::string Name;
        std::string Bytes;
        std::u32string Expected;
    };
    // A valid start that breaks off counts once, so E2 82 gives one replacement. In E0 80 AF, 80
    // may not follow E0, so each byte counts.
    const std::vector<Case> cases = {
        {"LoneContinuation", "a\x80z", U"a\uFFFDz"},
        {"InvalidLeadBytes", "\xC0\xC1\xF5\xFF", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"OverlongTwoByte", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"OverlongThreeByte", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
        {"Surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"AboveMaximum", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"TruncatedAtEnd", "ab\xE2\x82", U"ab\uFFFD"},
        {"TruncatedBeforeAscii", "\xF0\x9F\x98x", U"\uFFFDx"},
        {"TruncatedBeforeLead", "\xC3\xC3\xA4", U"\uFFFD\u00e4"},
        {"OnlyLead", "\xE2", U"\uFFFD"},
        {"Empty", "", U""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeUtf8(c.Bytes), c.Expected) << c.Name;
}

TEST(Utf8, EncodingNonCharactersGivesValidUtf8) {
    const std::u32string bad = {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000),
                                char32_t(0xFFFFFFFF)};
    const std::string bytes = EncodeUtf8(bad);
    EXPECT_EQ(DecodeUtf8(bytes), U"\uFFFD\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(bytes, EncodeUtf8(U"\uFFFD\uFFFD\uFFFD\uFFFD"));
}

} // namespace
} // namespace raster
