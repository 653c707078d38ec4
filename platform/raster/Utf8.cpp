// UTF-8 conversion. Malformed input never stops decoding: each maximal ill-formed subsequence
// becomes one U+FFFD, the way text editors and the Unicode standard's recommendation treat it.
#include "platform/raster/Utf8.h"

namespace raster {

namespace {

constexpr char32_t Replacement = 0xFFFD;

bool IsContinuation(unsigned char b) {
    // The top two bits must be 10, which is the range 0x80 to 0xBF.
    return (b & 0xC0) == 0x80;
}

} // namespace

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    DecodeUtf8(s, out);
    return out;
}

void DecodeUtf8(std::string_view s, std::u32string& out) {
    out.clear();
    // Each byte yields at most one code point, so the loop below never has to grow the string.
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        int need = 0;
        char32_t cp = 0;
        // The allowed range of the second byte excludes overlong forms, surrogates and code
        // points above U+10FFFF.
        unsigned char lo = 0x80, hi = 0xBF;
        // Leads 0xC0 and 0xC1 could only start overlong forms of ASCII, so they fall to the last
        // branch, as do stray continuation bytes and 0xF5 to 0xFF.
        if (lead >= 0xC2 && lead <= 0xDF) {
            need = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            need = 2;
            cp = lead & 0x0F;
            // E0 9F BF would be U+07FF, which fits in two bytes; ED A0 80 would be the surrogate
            // U+D800.
            if (lead == 0xE0)
                lo = 0xA0;
            if (lead == 0xED)
                hi = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            need = 3;
            cp = lead & 0x07;
            // F0 8F BF BF would be U+FFFF, which fits in three bytes; F4 90 80 80 would be
            // U+110000.
            if (lead == 0xF0)
                lo = 0x90;
            if (lead == 0xF4)
                hi = 0x8F;
        } else {
            out.push_back(Replacement);
            ++i;
            continue;
        }
        ++i;
        int got = 0;
        while (got < need && i < s.size()) {
            const unsigned char b = static_cast<unsigned char>(s[i]);
            // The byte that breaks the sequence is not consumed, so the outer loop reads it as a
            // new lead: E2 82 41 gives U+FFFD and then 'A'.
            if (got == 0 ? (b < lo || b > hi) : !IsContinuation(b))
                break;
            // For E2 82 AC, cp goes from 0x2 to 0x82 to 0x20AC, the euro sign.
            cp = (cp << 6) | (b & 0x3F);
            ++got;
            ++i;
        }
        out.push_back(got == need ? cp : Replacement);
    }
}

std::string EncodeUtf8(std::u32string_view s) {
    std::string out;
    // Exact for ASCII only; other characters take two to four bytes and may make the string grow.
    out.reserve(s.size());
    for (char32_t c : s) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = Replacement; // not a character; encoding it would give invalid UTF-8
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Works on the bytes without decoding and returns a view into `s`, so the caller's text must
// outlive the result. With two characters asked of "a€b", it steps over 1 and then 3 bytes and
// returns the first 4.
std::string_view Utf8Prefix(std::string_view s, std::size_t characters) {
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        // Tested before a character is stepped over, so 0 gives an empty view; a text with no more
        // than `characters` characters leaves the loop and is returned whole.
        if (count == characters)
            return s.substr(0, i);
        unsigned char lead = static_cast<unsigned char>(s[i]);
        std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // A character is its lead byte and the continuation bytes that follow it.
        std::size_t end = i + 1;
        while (end < s.size() && end < i + length &&
               (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80)
            ++end;
        i = end;
        ++count;
    }
    return s;
}

} // namespace raster
