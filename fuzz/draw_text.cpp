// Arbitrary flags, rectangles and texts into DrawText on a memory context of a small bitmap.
// The context is clipped to the bitmap's middle, so the border around it is a guard: DrawText
// must never change a pixel outside the clip, nor outside its rectangle unless DT_NOCLIP, nor
// any at all when it only measures or the text is empty; what it draws fits what it measures. Its
// result is never negative (but for the offset of a single line in a rectangle upside down).
//
// Input: 4 bytes format (little-endian, every bit as given), 1 byte of options, the rectangle
// (4 signed bytes around the bitmap, or 4 little-endian 32-bit values with option "wide"), the
// viewport origin (2 signed bytes, with option "viewport"), then the text.
#include "platform/win/Windows.h"
#include "testing/HeadlessSystem.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int Width = 80;
constexpr int Height = 60;
// The clip, in device coordinates: a 16-pixel guard on the left and right, 12 above and below.
constexpr RECT Clip{16, 12, 64, 48};

constexpr std::uint8_t OptOpaque = 0x01;
constexpr std::uint8_t OptWide = 0x02;
constexpr std::uint8_t OptTerminated = 0x04; // count -1: the text ends at its first zero byte
constexpr std::uint8_t OptViewport = 0x08;

constexpr COLORREF Guard = RGB(255, 255, 255);

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : FData(data), FSize(size) {}
    std::uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }
    std::uint32_t Word32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(Byte()) << (8 * i);
        return v;
    }
    std::vector<char> Rest() {
        std::size_t from = std::min(FPos, FSize);
        FPos = FSize;
        return std::vector<char>(FData + from, FData + FSize);
    }

private:
    const std::uint8_t* FData;
    std::size_t FSize;
    std::size_t FPos = 0;
};

struct Flags {
    UINT Format;
    std::uint8_t Options;
};

[[noreturn]] void Fail(const char* what, const Flags& flags, const RECT& r, const POINT& origin,
                       int x = -1, int y = -1) {
    std::fprintf(stderr,
                 "draw_text: %s (format %#x, options %#x, rect %d,%d,%d,%d, viewport %d,%d, "
                 "pixel %d,%d)\n",
                 what, flags.Format, flags.Options, int(r.left), int(r.top), int(r.right),
                 int(r.bottom), int(origin.x), int(origin.y), x, y);
    std::abort();
}

std::vector<std::uint32_t> Pixels(HBITMAP bitmap) {
    std::vector<std::uint32_t> pixels(Width * Height);
    LONG bytes = LONG(pixels.size() * sizeof(std::uint32_t));
    if (GetBitmapBits(bitmap, bytes, pixels.data()) != bytes) {
        std::fprintf(stderr, "draw_text: cannot read the bitmap back\n");
        std::abort();
    }
    return pixels;
}

bool Inside(const RECT& r, std::int64_t x, std::int64_t y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // External leading of its own, so that DT_EXTERNALLEADING changes the line height. The
    // system runs until the process ends.
    [[maybe_unused]] static auto* system = new win::HeadlessSystem({.Face = {12, 3, 1, 2, 7}});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader in(data, size);
    const Flags flags{in.Word32(), in.Byte()};
    RECT r;
    if (flags.Options & OptWide) {
        r.left = LONG(in.Word32());
        r.top = LONG(in.Word32());
        r.right = LONG(in.Word32());
        r.bottom = LONG(in.Word32());
    } else {
        r.left = std::int8_t(in.Byte());
        r.top = std::int8_t(in.Byte());
        r.right = std::int8_t(in.Byte());
        r.bottom = std::int8_t(in.Byte());
    }
    POINT origin;
    if (flags.Options & OptViewport) {
        origin.x = std::int8_t(in.Byte());
        origin.y = std::int8_t(in.Byte());
    }
    std::vector<char> text = in.Rest();
    int count = int(text.size());
    if (flags.Options & OptTerminated) {
        text.push_back('\0');
        count = -1;
    }
    // A text of exactly `count` bytes with nothing after it, so a read past the count is seen.
    std::unique_ptr<char[]> buffer(new char[std::max<std::size_t>(text.size(), 1)]);
    if (!text.empty())
        std::memcpy(buffer.get(), text.data(), text.size());
    const std::size_t length = count < 0 ? std::strlen(buffer.get()) : std::size_t(count);

    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, Width, Height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH guard = CreateSolidBrush(Guard);
    RECT all{0, 0, Width, Height};
    FillRect(dc, &all, guard);
    DeleteObject(guard);
    IntersectClipRect(dc, Clip.left, Clip.top, Clip.right, Clip.bottom);
    SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkColor(dc, RGB(0, 0, 255));
    SetBkMode(dc, (flags.Options & OptOpaque) ? OPAQUE : TRANSPARENT);

    const std::vector<std::uint32_t> before = Pixels(bitmap);
    const RECT given = r;
    const int result = DrawText(dc, buffer.get(), count, &r, flags.Format);
    const std::vector<std::uint32_t> after = Pixels(bitmap);

    // DT_TABSTOP turns bits 8-15 into a tab width: DT_NOCLIP and DT_CALCRECT are among them.
    const UINT format = (flags.Format & DT_TABSTOP) ? flags.Format & ~UINT(0xFF00) : flags.Format;
    const bool measuring = (format & DT_CALCRECT) != 0;
    const bool noClip = (format & DT_NOCLIP) != 0;
    // A single line placed at the bottom or the middle reports how far below the rectangle's top
    // it ends, which lies above the top only for a rectangle turned upside down.
    const bool offset =
        (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)) && given.bottom < given.top;
    if (result < 0 && !offset)
        Fail("negative result", flags, given, origin);
    if (length == 0) {
        if (result != 0)
            Fail("an empty text gives a height", flags, given, origin);
        if (measuring && (r.right != r.left || r.bottom != r.top))
            Fail("an empty text measures an extent", flags, given, origin);
    }
    if (!measuring && (r.left != given.left || r.top != given.top || r.right != given.right ||
                       r.bottom != given.bottom))
        Fail("drawing changes the rectangle", flags, given, origin);
    if (measuring &&
        (r.left != given.left || r.top != given.top || r.right < r.left || r.bottom < r.top))
        Fail("measuring gives a rectangle turned inside out", flags, given, origin);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            if (before[y * Width + x] == after[y * Width + x])
                continue;
            if (measuring || length == 0)
                Fail("measuring or an empty text draws", flags, given, origin, x, y);
            if (!Inside(Clip, x, y))
                Fail("a pixel outside the clip changes", flags, given, origin, x, y);
            if (!noClip && !Inside(given, std::int64_t(x) - origin.x, std::int64_t(y) - origin.y))
                Fail("a pixel outside the rectangle changes", flags, given, origin, x, y);
        }

    // DT_CALCRECT measures the widest line and all lines, so text drawn unclipped from the same
    // rectangle's top left corner stays inside the measured extent. (With DT_TABSTOP the
    // measuring bit would be part of the tab width; wide rectangles may be cut at the
    // coordinates' limits; alignment other than top left places lines elsewhere.)
    const bool topLeft = !(format & (DT_CENTER | DT_RIGHT)) &&
                         !((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)));
    if (!measuring && topLeft && length > 0 && !(flags.Format & DT_TABSTOP) &&
        !(flags.Options & OptWide)) {
        RECT extent = given;
        DrawText(dc, buffer.get(), count, &extent, flags.Format | DT_CALCRECT);
        guard = CreateSolidBrush(Guard);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        FillRect(dc, &all, guard);
        DeleteObject(guard);
        SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
        const std::vector<std::uint32_t> clean = Pixels(bitmap);
        RECT same = given;
        DrawText(dc, buffer.get(), count, &same, flags.Format | DT_NOCLIP);
        const std::vector<std::uint32_t> drawn = Pixels(bitmap);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                if (clean[y * Width + x] != drawn[y * Width + x] &&
                    !Inside(extent, std::int64_t(x) - origin.x, std::int64_t(y) - origin.y))
                    Fail("text drawn outside its measured extent", flags, extent, origin, x, y);
    }

    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return 0;
}
