/*
 * Holds a picture as a 32-bit GDI bitmap and reads it from BMP data. Loading, resizing and
 * assigning build an array of 0xRRGGBB pixels, top row first, and end in Replace, which swaps
 * handle and size together. The canvas is a memory device context made on demand with the bitmap
 * selected into it, so Replace and the destructor must free the bitmap from that context before
 * they delete it. Bad data raises EInvalidGraphic before Replace changes anything, so a failed
 * load leaves the old picture.
 */
#include "platform/vcl/Bitmap.h"

#include "platform/vcl/Exceptions.h"

#include <algorithm>
#include <fstream>
#include <iterator>

// A memory context on the owner's bitmap. FOldBitmap is the stock bitmap that the first selection
// pushed out, and it is set just while a bitmap of the owner is selected.
class TBitmap::TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap* bitmap) : FBitmap(bitmap) {}
    ~TBitmapCanvas() override { Release(); }

    // Puts the bitmap's current GDI bitmap into the context, if there is one.
    void BitmapChanged() {
        // Without a context there is nothing to update; CreateHandle calls this again once it has
        // made one.
        if (!FDC)
            return;
        if (FBitmap->FHandle) {
            HGDIOBJ old = SelectObject(FDC, FBitmap->FHandle);
            // Kept from the first selection alone: on a later swap SelectObject returns the
            // owner's previous bitmap, which Replace is about to delete.
            if (!FOldBitmap)
                FOldBitmap = old;
        } else if (FOldBitmap) {
            // The picture became empty, so the stock bitmap goes back in and the old one is free
            // to be deleted.
            SelectObject(FDC, FOldBitmap);
            FOldBitmap = nullptr;
        }
    }

    void Release() {
        if (!FDC)
            return;
        DeselectHandle();
        if (FOldBitmap)
            SelectObject(FDC, FOldBitmap);
        DeleteDC(FDC);
        FDC = nullptr;
        FOldBitmap = nullptr;
    }

protected:
    void CreateHandle() override {
        FDC = CreateCompatibleDC(nullptr);
        if (!FDC)
            return;
        // The context starts with a 1 x 1 stock bitmap; it is put back before the context goes.
        BitmapChanged();
        SetHandle(FDC);
    }

private:
    TBitmap* FBitmap;
    HDC FDC = nullptr;
    HGDIOBJ FOldBitmap = nullptr;
};

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
    // The canvas goes first, because GDI does not delete a bitmap that is still selected into a
    // context.
    FCanvas.reset();
    if (FHandle)
        DeleteObject(FHandle);
}

// Copies the pixels into a new GDI bitmap, so the two objects never share a handle. An empty
// source makes this one empty; a source of another class goes to the base.
void TBitmap::Assign(TPersistent* source) {
    if (auto* other = dynamic_cast<TBitmap*>(source)) {
        if (other == this)
            return;
        std::vector<std::uint32_t> pixels(std::size_t(std::max(other->FWidth, 0)) *
                                          std::size_t(std::max(other->FHeight, 0)));
        if (other->FHandle && !pixels.empty())
            GetBitmapBits(other->FHandle, LONG(pixels.size() * 4), pixels.data());
        Replace(other->FWidth, other->FHeight, pixels.empty() ? nullptr : pixels.data());
        return;
    }
    TGraphic::Assign(source);
}

void TBitmap::SetWidth(int width) {
    SetSize(width, FHeight);
}
void TBitmap::SetHeight(int height) {
    SetSize(FWidth, height);
}

// A bitmap with one side still 0 has no handle but remembers the other side: SetWidth(16) and then
// SetHeight(16) on an empty bitmap gives 16 x 16. Negative sizes count as 0.
void TBitmap::SetSize(int width, int height) {
    if (width == FWidth && height == FHeight)
        return;
    if (width > MaxSize || height > MaxSize)
        throw EInvalidGraphic("Bitmap ist zu groß");
    width = std::max(width, 0);
    height = std::max(height, 0);
    std::vector<std::uint32_t> pixels;
    if (FHandle && width > 0 && height > 0) {
        // Keep what the old and the new size share.
        std::vector<std::uint32_t> old(std::size_t(FWidth) * std::size_t(FHeight));
        GetBitmapBits(FHandle, LONG(old.size() * 4), old.data());
        // Pixels that the old size did not have become 0, which is black.
        pixels.assign(std::size_t(width) * std::size_t(height), 0);
        int w = std::min(width, FWidth), h = std::min(height, FHeight);
        // From 4 x 4 to 6 x 2, w is 4 and h is 2; row 1 is copied from old index 4 to new index 6.
        for (int y = 0; y < h; ++y)
            std::copy_n(old.begin() + std::ptrdiff_t(y) * FWidth, w,
                        pixels.begin() + std::ptrdiff_t(y) * width);
    }
    Replace(width, height, pixels.empty() ? nullptr : pixels.data());
}

void TBitmap::Replace(int width, int height, const std::uint32_t* pixels) {
    HBITMAP handle = nullptr;
    if (width > 0 && height > 0) {
        // Made before a field changes, so a failure here leaves the bitmap as it was.
        handle = CreateBitmap(width, height, 1, 32, pixels);
        if (!handle)
            throw EInvalidGraphic("Bitmap kann nicht angelegt werden");
    }
    HBITMAP old = FHandle;
    FHandle = handle;
    FWidth = width;
    FHeight = height;
    // The context must take the new bitmap before the old one is deleted below.
    if (FCanvas)
        FCanvas->BitmapChanged();
    if (old)
        DeleteObject(old);
}

TCanvas* TBitmap::Canvas() {
    if (!FCanvas)
        FCanvas = std::make_unique<TBitmapCanvas>(this);
    return FCanvas.get();
}

// Copies pixel for pixel when the rectangle has the bitmap's size and stretches otherwise. The
// source is the bitmap's own canvas, whose context is made here if need be.
void TBitmap::Draw(TCanvas* canvas, const TRect& r) {
    if (Empty() || !canvas)
        return;
    HDC dc = canvas->Handle();
    HDC src = Canvas()->Handle();
    if (!dc || !src)
        return;
    int w = r.right - r.left, h = r.bottom - r.top;
    if (w == FWidth && h == FHeight)
        BitBlt(dc, r.left, r.top, w, h, src, 0, 0, SRCCOPY);
    else
        StretchBlt(dc, r.left, r.top, w, h, src, 0, 0, FWidth, FHeight, SRCCOPY);
}

namespace {

// Reads little-endian numbers and checks the bounds on each read, so truncated data ends in an
// exception. The bytes 34 12 read as 0x1234.
struct ByteReader {
    const std::vector<std::uint8_t>& Data;
    std::uint32_t U16(std::size_t at) const {
        if (at + 2 > Data.size())
            throw EInvalidGraphic("Bitmap ist ungültig");
        return Data[at] | (Data[at + 1] << 8);
    }
    std::uint32_t U32(std::size_t at) const { return U16(at) | (U16(at + 2) << 16); }
    std::uint8_t U8(std::size_t at) const {
        if (at >= Data.size())
            throw EInvalidGraphic("Bitmap ist ungültig");
        return Data[at];
    }
};

constexpr std::uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2;

// Decodes run-length coded rows into one palette index a pixel (bottom row first).
void DecodeRle(const ByteReader& in, std::size_t at, int width, int height, int bits,
               std::vector<std::uint8_t>& indices) {
    int x = 0, y = 0;
    // Pixels outside the picture are dropped, but x still moves on, so an overlong run does not
    // spill into the next row.
    auto put = [&](std::uint8_t index) {
        if (x < width && y < height)
            indices[std::size_t(y) * width + x] = index;
        ++x;
    };
    while (y < height) {
        std::uint8_t count = in.U8(at++), value = in.U8(at++);
        if (count > 0) {
            // A run of count pixels. With 4 bits the two halves of value alternate, high half
            // first: count 5 and value 0x1A give 1, 10, 1, 10, 1.
            for (int i = 0; i < count; ++i)
                put(bits == 8 ? value : (i % 2 == 0 ? value >> 4 : value & 15));
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            // End of the picture; pixels not reached keep index 0.
            return;
        } else if (value == 2) {
            // Moves the position right and up; the pixels skipped keep index 0.
            x += in.U8(at++);
            y += in.U8(at++);
        } else {
            // Literal pixels follow, padded to an even number of bytes. With 4 bits and value 5
            // they fill 3 bytes, and at moves on by 4.
            std::size_t bytes = bits == 8 ? value : (value + 1) / 2;
            for (int i = 0; i < value; ++i) {
                std::uint8_t b = in.U8(at + (bits == 8 ? i : i / 2));
                put(bits == 8 ? b : (i % 2 == 0 ? b >> 4 : b & 15));
            }
            at += (bytes + 1) & ~std::size_t(1);
        }
    }
}

} // namespace

void TBitmap::LoadFromBytes(const std::vector<std::uint8_t>& data) {
    ByteReader in{data};
    // 54 is the 14-byte file header plus the 40-byte info header, so the fixed fields below can be
    // read.
    if (data.size() < 54 || data[0] != 'B' || data[1] != 'M')
        throw EInvalidGraphic("Bitmap ist ungültig");
    std::uint32_t offset = in.U32(10);
    std::uint32_t headerSize = in.U32(14);
    if (headerSize < 40)
        throw EInvalidGraphic("Bitmap ist ungültig");
    int width = std::int32_t(in.U32(18));
    int rawHeight = std::int32_t(in.U32(22));
    int bits = int(in.U16(28));
    std::uint32_t compression = in.U32(30);
    std::uint32_t colours = in.U32(46);
    // A negative height marks rows stored from the top down: -16 means 16 rows, first row at the
    // top.
    bool topDown = rawHeight < 0;
    int height = topDown ? -rawHeight : rawHeight;
    if (width <= 0 || height <= 0 || width > MaxSize || height > MaxSize)
        throw EInvalidGraphic("Bitmap ist ungültig");
    bool paletted = bits == 1 || bits == 4 || bits == 8;
    if (!paletted && bits != 24 && bits != 32)
        throw EInvalidGraphic("Bitmap ist ungültig");
    if (!(compression == BI_RGB || (compression == BI_RLE8 && bits == 8) ||
          (compression == BI_RLE4 && bits == 4)))
        throw EInvalidGraphic("Bitmap ist ungültig");

    std::vector<std::uint32_t> palette;
    if (paletted) {
        // A colour count of 0 means the full palette, 16 entries for 4 bits.
        std::uint32_t count = colours ? colours : (1u << bits);
        if (count > 256)
            throw EInvalidGraphic("Bitmap ist ungültig");
        // The palette follows the info header, whose size may be more than 40. Entries are stored
        // blue, green, red, unused: 10 20 30 00 becomes 0x302010.
        std::size_t at = 14 + headerSize;
        for (std::uint32_t i = 0; i < count; ++i, at += 4)
            palette.push_back((std::uint32_t(in.U8(at + 2)) << 16) |
                              (std::uint32_t(in.U8(at + 1)) << 8) | in.U8(at));
    }
    // An index beyond the palette gives black.
    auto colourOf = [&](std::uint32_t index) {
        return index < palette.size() ? palette[index] : 0u;
    };

    std::vector<std::uint32_t> pixels(std::size_t(width) * height);
    if (compression != BI_RGB) {
        std::vector<std::uint8_t> indices(std::size_t(width) * height, 0);
        DecodeRle(in, offset, width, height, bits, indices);
        // Decoded rows start at the bottom, so with height 3 row 0 lands in pixel row 2.
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < width; ++x)
                pixels[std::size_t(height - 1 - row) * width + x] =
                    colourOf(indices[std::size_t(row) * width + x]);
    } else {
        // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 is 4, so
        // the stride is 16 bytes.
        std::size_t stride = ((std::size_t(width) * bits + 31) / 32) * 4;
        for (int row = 0; row < height; ++row) {
            std::size_t line = offset + std::size_t(row) * stride;
            int y = topDown ? row : height - 1 - row;
            for (int x = 0; x < width; ++x) {
                std::uint32_t p;
                switch (bits) {
                case 1:
                    // The leftmost pixel is in the highest bit of the byte.
                    p = colourOf((in.U8(line + x / 8) >> (7 - x % 8)) & 1);
                    break;
                case 4:
                    p = colourOf((in.U8(line + x / 2) >> (x % 2 ? 0 : 4)) & 15);
                    break;
                case 8:
                    p = colourOf(in.U8(line + x));
                    break;
                case 24:
                    p = (std::uint32_t(in.U8(line + x * 3 + 2)) << 16) |
                        (std::uint32_t(in.U8(line + x * 3 + 1)) << 8) | in.U8(line + x * 3);
                    break;
                default:
                    // The fourth byte is dropped, so no transparency is kept.
                    p = in.U32(line + std::size_t(x) * 4) & 0xFFFFFF;
                    break;
                }
                pixels[std::size_t(y) * width + x] = p;
            }
        }
    }
    Replace(width, height, pixels.data());
}

void TBitmap::LoadFromFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw EInvalidGraphic("Bitmap-Datei kann nicht geöffnet werden");
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
    LoadFromBytes(data);
}
