/*
 * Measures text by summing each glyph's advance, with no kerning between neighbours.
 */
#include "platform/raster/Font.h"

namespace raster {

int Font::TextWidth(std::u32string_view text) {
    int width = 0;
    for (char32_t c : text)
        width += GlyphFor(c).Advance;
    return width;
}

} // namespace raster
