#pragma once
// Breaking a text into lines the way the platform's text calls do: access-key prefixes, tab
// stops, explicit line breaks and word wrapping. Positions are in pixels from the line's start.
#include "platform/raster/Font.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace win {

// The characters of a UTF-8 text of `bytes` bytes; a character cut off at the end is left out,
// so a byte count never splits a character.
std::u32string DecodeText(const char* text, std::size_t bytes);
// The same into `out`, whose storage is reused.
void DecodeText(const char* text, std::size_t bytes, std::u32string& out);

struct LaidGlyph {
    char32_t Code = 0;
    int X = 0;
    int Advance = 0;
    bool Underline = false; // marked by an access-key prefix
};

struct LaidLine {
    std::vector<LaidGlyph> Glyphs;
    int Width = 0;
};

struct LayoutOptions {
    bool Prefix = false;     // "&" underlines the next character, "&&" is one "&"
    bool SingleLine = false; // CR and LF do not break (they draw nothing)
    bool WordBreak = false;  // wrap at blanks to MaxWidth
    bool ExpandTabs = false; // tabs advance to the next stop; otherwise they draw nothing
    int TabWidth = 0;        // pixels between tab stops
    int MaxWidth = 0;
};

// Control characters other than an expanded tab have no width and draw nothing. A line break at
// the very end of the text does not start another line; an empty text gives no line at all.
std::vector<LaidLine> LayoutText(std::u32string_view text, raster::Font& font,
                                 const LayoutOptions& options);
// The same into `lines`: what they held before is replaced, and the storage of their glyphs is
// reused, so laying out text of the same size again allocates nothing.
void LayoutText(std::u32string_view text, raster::Font& font, const LayoutOptions& options,
                std::vector<LaidLine>& lines);

// Whether the glyph of `c` is drawn at all.
inline bool IsDrawn(char32_t c) {
    return c >= 0x20 && c != 0x7F;
}

} // namespace win
