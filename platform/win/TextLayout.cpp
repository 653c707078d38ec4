/*
 * Turns text into lines of positioned glyphs. LayoutText first resolves the & prefixes, so that
 * they take up no width, then splits the characters at line breaks and hands each stretch to a
 * LineBuilder. The builder gives every glyph an x position counted from the start of its line,
 * wraps where asked, and appends finished lines to the result.
 */
#include "platform/win/TextLayout.h"

namespace win {

std::u32string DecodeText(const char* text, std::size_t bytes) {
    if (!text || bytes == 0)
        return {};
    // Drop a lead byte whose sequence the count cut off.
    std::size_t end = bytes;
    std::size_t i = end;
    std::size_t continuation = 0;
    // Steps back over at most three continuation bytes, as many as a UTF-8 character can have.
    while (i > 0 && continuation < 3 && (static_cast<unsigned char>(text[i - 1]) & 0xC0) == 0x80) {
        --i;
        ++continuation;
    }
    if (i > 0) {
        auto lead = static_cast<unsigned char>(text[i - 1]);
        // The number of continuation bytes the lead calls for. With "a" E2 82, one is present but
        // two are needed, so only "a" is decoded.
        std::size_t need = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        if (lead >= 0xC0 && continuation < need)
            end = i - 1;
    }
    return raster::DecodeUtf8(std::string_view(text, end));
}

namespace {

struct Marked {
    char32_t Code;
    bool Underline;
};

std::vector<Marked> ApplyPrefixes(std::u32string_view text, bool prefix) {
    std::vector<Marked> out;
    out.reserve(text.size());
    bool underlineNext = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // "&&" yields a plain &, while "&File" drops the & and underlines the F.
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
    return out;
}

bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\t';
}

// Builds one line at a time in FLine, with FX as the place of the next glyph. It keeps references
// to the font, options and output, which must outlive it.
class LineBuilder {
public:
    LineBuilder(raster::Font& font, const LayoutOptions& options, std::vector<LaidLine>& out)
        : FFont(font), FOptions(options), FOut(out) {}

    // Lays out the characters from from up to, but not including, to. An empty range still files a
    // line, which is how blank lines survive.
    void Paragraph(const std::vector<Marked>& chars, std::size_t from, std::size_t to) {
        FLine = {};
        FX = 0;
        for (std::size_t i = from; i < to; ++i)
            Add(chars[i]);
        Finish(false);
    }

private:
    int AdvanceAt(char32_t c, int x) {
        if (c == U'\t' && FOptions.ExpandTabs) {
            // A tab width of zero would divide by zero below. Otherwise the tab runs to the next
            // stop: at x 50 with width 40 it advances 30, and exactly on a stop a full 40.
            if (FOptions.TabWidth <= 0)
                return 0;
            return (x / FOptions.TabWidth + 1) * FOptions.TabWidth - x;
        }
        if (!IsDrawn(c))
            return 0;
        return FFont.GlyphFor(c).Advance;
    }

    void Add(const Marked& m) {
        int advance = AdvanceAt(m.Code, FX);
        // Blanks may hang over the edge without causing a wrap. HasInk lets the first glyph stay
        // on its line even if it is wider than MaxWidth, instead of filing an empty line before
        // it.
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
        // Searches backwards for the last word and the blanks before it. With "one two" on the
        // line, the word starts at 4 and the blanks at 3, so "one" is filed and "two" moves down.
        std::size_t n = FLine.Glyphs.size();
        std::size_t wordStart = n;
        while (wordStart > 0 && !IsBlank(FLine.Glyphs[wordStart - 1].Code))
            --wordStart;
        std::size_t blanksStart = wordStart;
        while (blanksStart > 0 && IsBlank(FLine.Glyphs[blanksStart - 1].Code))
            --blanksStart;
        if (wordStart == 0 || blanksStart == 0) {
            Finish(true);
            return;
        }
        std::vector<LaidGlyph> word(FLine.Glyphs.begin() + std::ptrdiff_t(wordStart),
                                    FLine.Glyphs.end());
        FLine.Glyphs.resize(wordStart);
        Finish(true);
        // The moved word keeps its spacing but starts at 0. It is empty when the line ended in a
        // blank, and then the new line starts empty.
        int shift = word.empty() ? 0 : word.front().X;
        for (LaidGlyph& g : word) {
            g.X -= shift;
            FLine.Glyphs.push_back(g);
        }
        FX = word.empty() ? 0 : word.back().X + word.back().Advance;
    }

    // Files the line; at a wrap the blanks it ends with do not count.
    void Finish(bool wrapped) {
        if (wrapped)
            while (!FLine.Glyphs.empty() && IsBlank(FLine.Glyphs.back().Code))
                FLine.Glyphs.pop_back();
        // Blanks at the end of a line that was not wrapped do count in its width.
        FLine.Width =
            FLine.Glyphs.empty() ? 0 : FLine.Glyphs.back().X + FLine.Glyphs.back().Advance;
        FOut.push_back(std::move(FLine));
        // The line was moved from, so it is reset before the next one is built.
        FLine = {};
        FX = 0;
    }

    raster::Font& FFont;
    const LayoutOptions& FOptions;
    std::vector<LaidLine>& FOut;
    LaidLine FLine;
    int FX = 0;
};

} // namespace

std::vector<LaidLine> LayoutText(std::u32string_view text, raster::Font& font,
                                 const LayoutOptions& options) {
    std::vector<LaidLine> lines;
    if (text.empty())
        return lines;
    std::vector<Marked> chars = ApplyPrefixes(text, options.Prefix);
    LineBuilder builder(font, options, lines);
    // Line break characters get no special treatment here and stay in the one line.
    if (options.SingleLine) {
        builder.Paragraph(chars, 0, chars.size());
        return lines;
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        char32_t c = chars[i].Code;
        if (c != U'\r' && c != U'\n')
            continue;
        builder.Paragraph(chars, start, i);
        // CR followed by LF counts as one break.
        if (c == U'\r' && i + 1 < chars.size() && chars[i + 1].Code == U'\n')
            ++i;
        start = i + 1;
    }
    // A break at the very end opens no further line, so "a" with a final LF gives one line. A text
    // that is only "&" leaves no characters but still gets one empty line.
    if (start < chars.size() || lines.empty())
        builder.Paragraph(chars, start, chars.size());
    return lines;
}

} // namespace win
