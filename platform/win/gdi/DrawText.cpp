#include "platform/win/gdi/GdiText.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

using win::DeviceContext;

namespace {

// Rectangles may hold any coordinates; the arithmetic on them must not overflow.
int Saturated(std::int64_t v) {
    return int(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX));
}

// Left end of a line of `width` in [left, right) for the alignment flags; the centre rounds
// towards the left, also for lines wider than the rectangle.
int AlignedX(UINT format, std::int64_t left, std::int64_t right, int width) {
    if (format & DT_CENTER) {
        std::int64_t spare = right - left - width;
        return Saturated(left + (spare >= 0 ? spare / 2 : -((-spare + 1) / 2)));
    }
    if (format & DT_RIGHT)
        return Saturated(right - width);
    return Saturated(left);
}

} // namespace

int DrawText(HDC hdc, LPCSTR text, int count, RECT* r, UINT format) {
    DeviceContext* dc = win::FindDc(hdc);
    if (!dc || !r || !text)
        return 0;
    std::size_t bytes = count < 0 ? std::strlen(text) : std::size_t(count);
    // With DT_TABSTOP the high byte holds the characters per tab stop instead of flags; it is
    // taken off first, so that a tab width of 4 (the bit of DT_CALCRECT) is no measuring.
    int tabChars = 8;
    if (format & DT_TABSTOP) {
        int given = int((format >> 8) & 0xFF);
        tabChars = given > 0 ? given : 8;
        format &= ~UINT(0xFF00);
    }
    if (bytes == 0) {
        if (format & DT_CALCRECT) {
            r->right = r->left;
            r->bottom = r->top;
        }
        return 0;
    }
    win::GdiObject* f = win::SelectedFont(*dc);
    if (!f)
        return 0;
    raster::Font& font = win::OpenedFont(*f);
    const raster::FontMetrics& m = font.Metrics();

    win::LayoutOptions options;
    options.Prefix = !(format & DT_NOPREFIX);
    options.SingleLine = (format & DT_SINGLELINE) != 0;
    options.WordBreak = (format & DT_WORDBREAK) && !options.SingleLine;
    options.ExpandTabs = (format & DT_EXPANDTABS) != 0;
    options.TabWidth = tabChars * m.AveCharWidth;
    options.MaxWidth = Saturated(std::int64_t(r->right) - r->left);
    // Captions are drawn again and again: the decoded text and its lines keep their storage.
    thread_local std::u32string chars;
    thread_local std::vector<win::LaidLine> lines;
    win::DecodeText(text, bytes, chars);
    win::LayoutText(chars, font, options, lines);

    int lineHeight = m.Height + ((format & DT_EXTERNALLEADING) ? m.ExternalLeading : 0);
    int textHeight = int(lines.size()) * lineHeight;
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const win::LaidLine& line : lines)
            widest = std::max(widest, line.Width);
        r->right = Saturated(std::int64_t(r->left) + widest);
        r->bottom = Saturated(std::int64_t(r->top) + textHeight);
        return textHeight;
    }

    std::int64_t top = r->top;
    if (options.SingleLine && (format & DT_BOTTOM))
        top = std::int64_t(r->bottom) - lineHeight;
    else if (options.SingleLine && (format & DT_VCENTER))
        top = r->top + (std::int64_t(r->bottom) - r->top - lineHeight) / 2;

    raster::Region clip = dc->EffectiveClip();
    if (!(format & DT_NOCLIP))
        clip.Intersect(dc->ToSurface(*r));
    std::int64_t y = top;
    for (const win::LaidLine& line : lines) {
        int x = AlignedX(format, r->left, r->right, line.Width);
        win::PaintLine(*dc, *f, line, dc->ToSurface(x, Saturated(y)), lineHeight, clip);
        y += lineHeight;
    }
    // The platform reports how far down from the rectangle's top the text reaches.
    if (options.SingleLine && (format & (DT_BOTTOM | DT_VCENTER)))
        return Saturated(top - r->top + lineHeight);
    return textHeight;
}
