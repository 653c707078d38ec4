// vantrel-glyph-sheet OUTPUT.png ZOOM LINE...: draws lines of text with the installed faces, black
// on white, each pixel as a ZOOM x ZOOM square, to judge small sizes by eye. A LINE is
// NAME:HEIGHT:WEIGHT:TEXT, the font as a form gives it ("MS Sans Serif:-8:400:Wxz äöüß").
#include "platform/raster/Font.h"
#include "platform/raster/Painter.h"
#include "platform/raster/Png.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Line {
    raster::FontRequest Request;
    std::u32string Text;
};

// Accepts only a complete integer: from_chars must succeed and must stop at the end of the text.
// "-8" passes, while "", "+8" and "12x" fail. "12x" still leaves 12 in value, so the result has to
// be tested before value is used.
bool ParseNumber(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end;
}

bool ParseLine(std::string_view text, Line& line) {
    const std::size_t first = text.find(':');
    // A search runs only when the one before it found a colon, since npos + 1 wraps to 0 and would
    // start again from the front.
    const std::size_t second = first == text.npos ? text.npos : text.find(':', first + 1);
    const std::size_t third = second == text.npos ? text.npos : text.find(':', second + 1);
    if (third == text.npos)
        return false;
    line.Request.Face = std::string(text.substr(0, first));
    // Only the first three colons separate fields, so the text may hold colons of its own, but the
    // face name may not.
    line.Text = raster::DecodeUtf8(text.substr(third + 1));
    // For "Arial:-8:400:x" the colons are at 5, 8 and 12, which gives "-8" from 6 and "400" from
    // 9.
    return ParseNumber(text.substr(first + 1, second - first - 1), line.Request.Height) &&
           ParseNumber(text.substr(second + 1, third - second - 1), line.Request.Weight);
}

} // namespace

int main(int argc, char** argv) {
    int zoom = 0;
    if (argc < 4 || !ParseNumber(argv[2], zoom) || zoom < 1 || zoom > 16) {
        std::fprintf(stderr,
                     "usage: vantrel-glyph-sheet OUTPUT.png ZOOM NAME:HEIGHT:WEIGHT:TEXT...\n");
        return 2;
    }
    std::unique_ptr<raster::FontEngine> engine = raster::CreateFreeTypeEngine();
    std::vector<Line> lines;
    std::vector<std::shared_ptr<raster::Font>> fonts;
    int width = 0, height = 0;
    constexpr int Margin = 2;
    // All lines are measured before any is drawn, as the sheet needs its final size when it is
    // made. lines[i] and fonts[i] belong together.
    for (int i = 3; i < argc; ++i) {
        Line line;
        if (!ParseLine(argv[i], line)) {
            std::fprintf(stderr, "vantrel-glyph-sheet: not NAME:HEIGHT:WEIGHT:TEXT: %s\n", argv[i]);
            return 2;
        }
        fonts.push_back(engine->Open(line.Request));
        width = std::max(width, fonts.back()->TextWidth(line.Text));
        height += fonts.back()->Metrics().Height + Margin;
        lines.push_back(std::move(line));
    }
    // The height already holds a margin below each line, so only the top one is added. Fonts 13
    // and 16 high give 33 + 2 = 35 rows, with the lines starting at 2 and 17.
    raster::Surface sheet(width + 2 * Margin, height + Margin, 0x00FFFFFF);
    raster::Painter painter(sheet);
    int top = Margin;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The vertical position passed is the baseline, so the ascent is added to the top of the
        // line.
        painter.DrawGlyphs(*fonts[i], Margin, top + fonts[i]->Metrics().Ascent, lines[i].Text,
                           0x00000000);
        top += fonts[i]->Metrics().Height + Margin;
    }
    raster::Surface zoomed(sheet.Width() * zoom, sheet.Height() * zoom, 0x00FFFFFF);
    raster::Painter(zoomed).StretchBlit(zoomed.Bounds(), sheet, sheet.Bounds());
    if (!raster::WritePng(zoomed, argv[1])) {
        std::fprintf(stderr, "vantrel-glyph-sheet: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
