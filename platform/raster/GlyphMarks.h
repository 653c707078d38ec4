#pragma once
// The marks above a letter: the dots of "i" and "j" and the diaeresis of the umlauts. At some
// sizes the hinted outline leaves no pixel row between the mark and the letter, and "i" reads as
// "l"; raster fonts always kept a background row there, and so do these glyphs.
#include "platform/raster/Font.h"

#include <optional>
#include <span>

namespace raster {

// Whether the character is a letter with a mark above it that must stand apart.
bool HasSeparateMark(char32_t c);

// One contour's extent from bottom to top, in 26.6 pixels above the baseline.
struct ContourSpan {
    long Low = 0;
    long High = 0;
};

// Where the mark and the letter part: the highest line with every contour wholly above or wholly
// below it and some on each side. MarkLow is the lowest point of the contours above (the mark),
// BodyHigh the highest of those below (the letter).
struct MarkSplit {
    long MarkLow = 0;
    long BodyHigh = 0;
};
std::optional<MarkSplit> FindMarkSplit(std::span<const ContourSpan> contours);

// Opens a blank row between the mark's lowest inked row and the letter's highest, where the
// rendering left none: lifts the mark one row, or, where that would reach above the font's
// ascent (a capital's diaeresis) and the mark is more than one row high, blanks its lowest row.
void SeparateMark(Glyph& glyph, const MarkSplit& split, int ascent);

} // namespace raster
