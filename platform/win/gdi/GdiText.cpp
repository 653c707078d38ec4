/*
 * Paints and measures text with the font selected into a device context. The public calls share
 * one path: find the context, take its font object, then open the face. TextOut and
 * GetTextExtentPoint both decode the bytes and lay them out as a single line with the same
 * options, so the measured width is the width that is painted. PaintLine turns such a line into
 * pixels and finally reports the area it touched to the context.
 */
#include "platform/win/gdi/GdiText.h"

#include "platform/win/gdi/DeviceContext.h"

#include <algorithm>

namespace win {

// A font handle that no longer resolves also falls back to the system font. The result can still
// be nullptr when that is absent too, so callers test it.
GdiObject* SelectedFont(DeviceContext& dc) {
    if (GdiObject* f = FindGdiObject(dc.State.Font, GdiKind::Font))
        return f;
    return FindGdiObject(GetStockObject(SYSTEM_FONT), GdiKind::Font);
}

void PaintLine(DeviceContext& dc, GdiObject& fontObject, const LaidLine& line,
               raster::Point topLeft, int lineHeight, const raster::Region& clip) {
    raster::Font& font = OpenedFont(fontObject);
    const raster::FontMetrics& m = font.Metrics();
    raster::Rect cell = raster::Rect::FromSize(topLeft.X, topLeft.Y, line.Width, lineHeight);
    // Glyphs may reach a little beyond their cells (overhangs, accents).
    int margin = std::max(m.MaxCharWidth, lineHeight);
    // With a line height of 16 and a widest character of 14 the margin is 16, so a cell (0, 0,
    // 100, 16) gives the limit (-16, -16, 116, 32).
    raster::Rect limit{cell.Left - margin, cell.Top - margin, cell.Right + margin,
                       cell.Bottom + margin};
    // The background goes down before any ink, or it would cover the glyphs. A line of zero width
    // has an empty cell and gets none.
    if (dc.State.BkMode == OPAQUE && !cell.IsEmpty())
        if (auto painter = dc.PainterFor(cell, clip))
            painter->FillRect(cell, ToPixel(dc.State.BkColor));
    auto painter = dc.PainterFor(limit, clip, false);
    if (!painter)
        return;
    raster::Rect drawn;
    raster::Pixel ink = ToPixel(dc.State.TextColor);
    int baseline = topLeft.Y + m.Ascent;
    int thickness = std::max(1, m.UnderlineThickness);
    // Keeps the line inside the cell: with top 0, height 16, ascent 13, position 4 and thickness
    // 1, it lies at min(17, 15) = 15.
    int underlineTop = std::min(baseline + m.UnderlinePosition, topLeft.Y + lineHeight - thickness);
    for (const LaidGlyph& g : line.Glyphs) {
        int x = topLeft.X + g.X;
        if (IsDrawn(g.Code)) {
            const raster::Glyph& shape = font.GlyphFor(g.Code);
            painter->DrawGlyphs(font, x, baseline, std::u32string_view(&g.Code, 1), ink);
            // Uses the glyph's ink box, not its advance, because ink may reach outside the cell.
            drawn = drawn.Union(raster::Rect::FromSize(
                x + shape.BearingX, baseline - shape.BearingY, shape.Width, shape.Height));
        }
        if (g.Underline && g.Advance > 0) {
            raster::Rect mark = raster::Rect::FromSize(x, underlineTop, g.Advance, thickness);
            painter->FillRect(mark, ink);
            drawn = drawn.Union(mark);
        }
    }
    if (line.Width > 0 && fontObject.LogFont.lfUnderline) {
        raster::Rect mark = raster::Rect::FromSize(topLeft.X, underlineTop, line.Width, thickness);
        painter->FillRect(mark, ink);
        drawn = drawn.Union(mark);
    }
    if (line.Width > 0 && fontObject.LogFont.lfStrikeOut) {
        // The strike-out sits a third of the em height above the baseline: ascent 13 less internal
        // leading 3 gives 10, so 3 pixels up at thickness 1.
        int emHeight = m.Ascent - m.InternalLeading;
        raster::Rect mark = raster::Rect::FromSize(
            topLeft.X, baseline - emHeight / 3 - thickness / 2, line.Width, thickness);
        painter->FillRect(mark, ink);
        drawn = drawn.Union(mark);
    }
    dc.RecordDamage(drawn, *painter);
}

} // namespace win

using win::DeviceContext;

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
    DeviceContext* dc = win::FindDc(hdc);
    if (!dc || !tm)
        return FALSE;
    win::GdiObject* f = win::SelectedFont(*dc);
    if (!f)
        return FALSE;
    const raster::FontMetrics& m = win::OpenedFont(*f).Metrics();
    *tm = TEXTMETRIC{};
    tm->tmHeight = m.Height;
    tm->tmAscent = m.Ascent;
    tm->tmDescent = m.Descent;
    tm->tmInternalLeading = m.InternalLeading;
    tm->tmExternalLeading = m.ExternalLeading;
    tm->tmAveCharWidth = m.AveCharWidth;
    tm->tmMaxCharWidth = m.MaxCharWidth;
    // Weight and style flags repeat what the LOGFONT asked for; the sizes above come from the
    // opened face.
    tm->tmWeight = f->LogFont.lfWeight;
    tm->tmItalic = f->LogFont.lfItalic ? 1 : 0;
    tm->tmUnderlined = f->LogFont.lfUnderline ? 1 : 0;
    tm->tmStruckOut = f->LogFont.lfStrikeOut ? 1 : 0;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = '?';
    tm->tmBreakChar = ' ';
    tm->tmPitchAndFamily = 0x21; // variable pitch, a Swiss (sans-serif) family
    tm->tmCharSet = 0;
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
    DeviceContext* dc = win::FindDc(hdc);
    // Null text is accepted with a count of 0: nothing is drawn and the call succeeds.
    if (!dc || count < 0 || (!text && count > 0))
        return FALSE;
    win::GdiObject* f = win::SelectedFont(*dc);
    if (!f)
        return FALSE;
    raster::Font& font = win::OpenedFont(*f);
    win::LayoutOptions options;
    // Yields at most one line, which is why taking the front one is enough.
    options.SingleLine = true;
    auto lines = win::LayoutText(win::DecodeText(text, std::size_t(count)), font, options);
    if (!lines.empty())
        win::PaintLine(*dc, *f, lines.front(), dc->ToSurface(x, y), font.Metrics().Height,
                       dc->EffectiveClip());
    return TRUE;
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, SIZE* size) {
    DeviceContext* dc = win::FindDc(hdc);
    if (!dc || !size || count < 0 || (!text && count > 0))
        return FALSE;
    win::GdiObject* f = win::SelectedFont(*dc);
    if (!f)
        return FALSE;
    raster::Font& font = win::OpenedFont(*f);
    win::LayoutOptions options;
    options.SingleLine = true;
    auto lines = win::LayoutText(win::DecodeText(text, std::size_t(count)), font, options);
    // Empty text has no line and so no width, but still reports the font's height.
    size->cx = lines.empty() ? 0 : lines.front().Width;
    size->cy = font.Metrics().Height;
    return TRUE;
}
