/*
 * Decodes UTF-8 and breaks it into lines of positioned glyphs. LayoutText resolves the access-key
 * prefixes into Marked characters, then feeds them one paragraph at a time to a LineBuilder, which
 * places each character and files finished lines in the caller's vector. Glyph storage circulates
 * through a spare list: the caller's old lines go in first, FreshLine takes from it, and the
 * builder gives back its unfinished line when destroyed.
 */
#include "platform/win/gdi/TextLayout.h"

#include <utility>

namespace win {

std::u32string DecodeText(const char* text, std::size_t bytes) {
    std::u32string out;
    DecodeText(text, bytes, out);
    return out;
}

void DecodeText(const char* text, std::size_t bytes, std::u32string& out) {
    out.clear();
    if (!text || bytes == 0)
        return;
    // Drop a lead byte whose sequence the count cut off.
    std::size_t end = bytes;
    std::size_t i = end;
    std::size_t continuation = 0;
    // Steps back over at most three continuation bytes (10xxxxxx), the most that one character can
    // have.
    while (i > 0 && continuation < 3 && (static_cast<unsigned char>(text[i - 1]) & 0xC0) == 0x80) {
        --i;
        ++continuation;
    }
    if (i > 0) {
        auto lead = static_cast<unsigned char>(text[i - 1]);
        // For "a" followed by E2 82, the lead E2 needs two continuation bytes but has one, so
        // `end` becomes 1 and only "a" is decoded.
        std::size_t need = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        if (lead >= 0xC0 && continuation < need)
            end = i - 1;
    }
    raster::DecodeUtf8(std::string_view(text, end), out);
}

namespace {

struct Marked {
    char32_t Code;
    bool Underline;
};

// With `prefix` set, "&Save && exit" becomes "Save & exit" with the S marked; otherwise the
// characters pass through unmarked.
void ApplyPrefixes(std::u32string_view text, bool prefix, std::vector<Marked>& out) {
    out.clear();
    out.reserve(text.size());
    bool underlineNext = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (prefix && c == U'&' && !underlineNext) {
            if (i + 1 < text.size() && text[i + 1] == U'&') {
                out.push_back({U'&', false});
                ++i;
            } else {
                underlineNext = true; // a trailing "&" so marks nothing
            }
            continue;
        }
        out.push_back({c, underlineNext});
        underlineNext = false;
    }
}

bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\t';
}

// Builds one line at a time in FLine, with FX as the position of the next glyph. It keeps
// references to the font, options and both vectors, which must outlive it.
class LineBuilder {
public:
    // `spare` holds lines whose glyph storage may be reused.
    LineBuilder(raster::Font& font, const LayoutOptions& options, std::vector<LaidLine>& out,
                std::vector<LaidLine>& spare)
        : FFont(font), FOptions(options), FOut(out), FSpare(spare), FLine(FreshLine()) {}
    ~LineBuilder() { FSpare.push_back(std::move(FLine)); }
    LineBuilder(const LineBuilder&) = delete;
    LineBuilder& operator=(const LineBuilder&) = delete;

    // An empty range still files a line, which is how two breaks in a row give a blank one.
    void Paragraph(const std::vector<Marked>& chars, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            Add(chars[i]);
        Finish(false);
    }

private:
    LaidLine FreshLine() {
        if (FSpare.empty())
            return {};
        LaidLine line = std::move(FSpare.back());
        FSpare.pop_back();
        line.Glyphs.clear();
        line.Width = 0;
        return line;
    }

    int AdvanceAt(char32_t c, int x) {
        if (c == U'\t' && FOptions.ExpandTabs) {
            if (FOptions.TabWidth <= 0)
                return 0;
            // Goes to the next stop strictly after `x`: with stops every 32 pixels, x = 20
            // advances 12 and x = 32 advances 32.
            return (x / FOptions.TabWidth + 1) * FOptions.TabWidth - x;
        }
        if (!IsDrawn(c))
            return 0;
        return FFont.GlyphFor(c).Advance;
    }

    void Add(const Marked& m) {
        int advance = AdvanceAt(m.Code, FX);
        // Blanks never cause a wrap; they may run past MaxWidth and are trimmed when the line
        // wraps. HasInk ensures that a character wider than MaxWidth is still placed on an
        // otherwise empty line.
        if (FOptions.WordBreak && !IsBlank(m.Code) && advance > 0 &&
            FX + advance > FOptions.MaxWidth && HasInk())
            Wrap();
        FLine.Glyphs.push_back({m.Code, FX, AdvanceAt(m.Code, FX), m.Underline});
        FX += FLine.Glyphs.back().Advance;
    }

    bool HasInk() const {
        for (const LaidGlyph& g : FLine.Glyphs)
            if (g.Advance > 0 || IsDrawn(g.Code))
                return true;
        return false;
    }

    // Ends the line before the word being built (at its last blank run), or, when the line holds
    // a single word, right here: a word longer than the line is broken at the line's end.
    void Wrap() {
        // With 10-pixel glyphs and MaxWidth 50, "ab cdef" wraps when "e" arrives: wordStart is 3
        // and blanksStart 2, so "ab" is filed with width 20, "cd" moves to positions 0 and 10, and
        // "e" follows at 20.
        std::size_t n = FLine.Glyphs.size();
        std::size_t wordStart = n;
        while (wordStart > 0 && !IsBlank(FLine.Glyphs[wordStart - 1].Code))
            --wordStart;
        std::size_t blanksStart = wordStart;
        while (blanksStart > 0 && IsBlank(FLine.Glyphs[blanksStart - 1].Code))
            --blanksStart;
        // With no earlier word to end the line at, the break falls before the current character.
        if (wordStart == 0 || blanksStart == 0) {
            Finish(true);
            return;
        }
        // The word moves to the next line.
        LaidLine next = FreshLine();
        const int shift = wordStart < n ? FLine.Glyphs[wordStart].X : 0;
        for (std::size_t k = wordStart; k < n; ++k) {
            LaidGlyph g = FLine.Glyphs[k];
            g.X -= shift;
            next.Glyphs.push_back(g);
        }
        FLine.Glyphs.resize(wordStart);
        Finish(true);
        // Finish has left an empty line in FLine and set FX to 0, so the moved word is swapped in
        // and FX worked out again from its last glyph.
        std::swap(FLine, next);
        FSpare.push_back(std::move(next));
        FX = FLine.Glyphs.empty() ? 0 : FLine.Glyphs.back().X + FLine.Glyphs.back().Advance;
    }

    // Files the line; at a wrap the blanks it ends with do not count.
    void Finish(bool wrapped) {
        if (wrapped)
            while (!FLine.Glyphs.empty() && IsBlank(FLine.Glyphs.back().Code))
                FLine.Glyphs.pop_back();
        FLine.Width =
            FLine.Glyphs.empty() ? 0 : FLine.Glyphs.back().X + FLine.Glyphs.back().Advance;
        // The moved-from line must be replaced before anything else is added.
        FOut.push_back(std::move(FLine));
        FLine = FreshLine();
        FX = 0;
    }

    raster::Font& FFont;
    const LayoutOptions& FOptions;
    std::vector<LaidLine>& FOut;
    // Must stay declared before FLine, whose initialiser calls FreshLine and so uses this list.
    std::vector<LaidLine>& FSpare;
    LaidLine FLine;
    int FX = 0;
};

} // namespace

std::vector<LaidLine> LayoutText(std::u32string_view text, raster::Font& font,
                                 const LayoutOptions& options) {
    std::vector<LaidLine> lines;
    LayoutText(text, font, options, lines);
    return lines;
}

void LayoutText(std::u32string_view text, raster::Font& font, const LayoutOptions& options,
                std::vector<LaidLine>& lines) {
    // Text is laid out at every paint of a caption, so the working storage is kept per thread.
    thread_local std::vector<Marked> chars;
    thread_local std::vector<LaidLine> spare;
    for (LaidLine& line : lines)
        spare.push_back(std::move(line));
    lines.clear();
    // Tested after the old lines are cleared, so empty text leaves `lines` empty.
    if (text.empty())
        return;
    ApplyPrefixes(text, options.Prefix, chars);
    LineBuilder builder(font, options, lines, spare);
    if (options.SingleLine) {
        builder.Paragraph(chars, 0, chars.size());
        return;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        char32_t c = chars[i].Code;
        if (c != U'\r' && c != U'\n')
            continue;
        builder.Paragraph(chars, start, i);
        // CR LF counts as one break, so "a\r\nb" gives two lines.
        if (c == U'\r' && i + 1 < chars.size() && chars[i + 1].Code == U'\n')
            ++i;
        start = i + 1;
    }
    // "a\n" ends with `start` at the end and a line already filed, so no other is added. Text that
    // leaves no characters, such as a lone "&" prefix, still gets one empty line.
    if (start < chars.size() || lines.empty())
        builder.Paragraph(chars, start, chars.size());
}

} // namespace win
