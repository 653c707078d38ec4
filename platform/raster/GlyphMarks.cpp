/*
 * Finds the gap between a letter and its mark in the outline, then makes the bitmap show it.
 * FindMarkSplit compares contour extents, and SeparateMark uses the resulting BodyHigh to find the
 * letter's first bitmap row. Both measure in 26.6 pixels above the baseline, so split and glyph
 * must share one size.
 */
#include "platform/raster/GlyphMarks.h"

#include <algorithm>

namespace raster {

bool HasSeparateMark(char32_t c) {
    switch (c) {
    case U'i':
    case U'j':
    case U'ä':
    case U'ë':
    case U'ï':
    case U'ö':
    case U'ü':
    case U'ÿ':
    case U'Ä':
    case U'Ë':
    case U'Ï':
    case U'Ö':
    case U'Ü':
        return true;
    default:
        return false;
    }
}

std::optional<MarkSplit> FindMarkSplit(std::span<const ContourSpan> contours) {
    std::optional<MarkSplit> best;
    for (const ContourSpan& candidate : contours) {
        const long line = candidate.Low;
        bool above = false, below = false, straddles = false;
        long bodyHigh = 0;
        for (const ContourSpan& c : contours) {
            if (c.Low >= line) {
                above = true;
            } else if (c.High < line) {
                bodyHigh = below ? std::max(bodyHigh, c.High) : c.High;
                below = true;
            } else {
                straddles = true;
            }
        }
        if (above && below && !straddles && (!best || line > best->MarkLow))
            best = MarkSplit{line, bodyHigh};
    }
    return best;
}

namespace {

bool RowInked(const Glyph& g, int y) {
    const auto row = g.Bits.begin() + std::ptrdiff_t(y) * g.Width;
    return std::any_of(row, row + g.Width, [](std::uint8_t bit) { return bit != 0; });
}

// A row's centre in 26.6 pixels above the baseline.
long RowCentre(const Glyph& g, int y) {
    // With BearingY 10, row 0 spans 576 to 640, centre 608.
    return long(g.BearingY - y) * 64 - 32;
}

} // namespace

void SeparateMark(Glyph& g, const MarkSplit& split, int ascent) {
    // The letter's highest inked row: the first, from the top, whose centre is inside it.
    int bodyTop = -1;
    for (int y = 0; y < g.Height; ++y)
        if (RowCentre(g, y) <= split.BodyHigh && RowInked(g, y)) {
            bodyTop = y;
            break;
        }
    if (bodyTop <= 0 || !RowInked(g, bodyTop - 1))
        return; // no mark drawn above, or a blank row already
    const auto at = g.Bits.begin() + std::ptrdiff_t(bodyTop) * g.Width;
    // A one-row mark would vanish if blanked, so it is lifted even past the ascent.
    if (g.BearingY >= ascent && bodyTop >= 2 && RowInked(g, bodyTop - 2)) {
        std::fill(at - g.Width, at, 0);
        return;
    }
    // The letter's rows move down one index while BearingY grows by one, so they keep their height
    // above the baseline.
    g.Bits.insert(at, std::size_t(g.Width), 0);
    ++g.Height;
    ++g.BearingY;
}

} // namespace raster
