/*
 * Holds a picture as a 32-bit GDI bitmap, resizes, copies and draws it, and converts it from and
 * to Windows bitmap files. Assign, SetSize and LoadFromBytes build the new GDI bitmap first and
 * then hand it to Replace, which alone swaps the handle, so an EInvalidGraphic on the way leaves
 * the old picture in place. The canvas is made on first use and keeps the picture selected in its
 * memory context. As GDI allows a bitmap in only one context at a time, copies borrow that context
 * when it exists.
 */
#include "platform/vcl/graphics/Bitmap.h"

#include "platform/vcl/classes/Exceptions.h"
#include "platform/vcl/classes/TypeInfo.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>

// Owns a memory context that follows the bitmap's current handle. FOldBitmap is the bitmap the
// context was created with; it is held while a picture is selected and goes back before the
// context is deleted.
class TBitmap::TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(TBitmap* bitmap) : FBitmap(bitmap) {}
    ~TBitmapCanvas() override { Release(); }

    // Puts the bitmap's current GDI bitmap into the context, if there is one; an empty bitmap
    // gives the context its start-up bitmap back.
    void BitmapChanged() {
        if (!FDC)
            return;
        if (FBitmap->FHandle) {
            HGDIOBJ old = SelectObject(FDC, FBitmap->FHandle);
            // Only the first swap returns the start-up bitmap. Later ones return the former
            // picture, which Replace is about to delete, so it must not be stored.
            if (!FOldBitmap)
                FOldBitmap = old;
        } else if (FOldBitmap) {
            SelectObject(FDC, FOldBitmap);
            FOldBitmap = nullptr;
        }
    }

    // The context, if the canvas has made one (the bitmap is selected into it).
    HDC Context() const { return FDC; }

    // A second call finds FDC null and does nothing. Putting the start-up bitmap back frees the
    // picture for the DeleteObject in TBitmap's destructor.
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
        // FDC is already set because BitmapChanged does nothing without it; the picture is thus
        // selected before SetHandle receives the context.
        BitmapChanged();
        SetHandle(FDC);
    }

private:
    TBitmap* FBitmap;
    HDC FDC = nullptr;
    HGDIOBJ FOldBitmap = nullptr;
};

namespace {

// A context with a GDI bitmap selected, for one copy: the bitmap canvas's own context when it
// has one (a bitmap is in one context at a time), else a short-lived memory context.
class TSelection {
public:
    // With a borrowed context FOwn stays null, so the destructor leaves that context alone. If
    // selecting into the own context fails, DC() is null and the callers skip the copy.
    TSelection(HBITMAP bitmap, HDC existing) {
        if (existing) {
            FDC = existing;
            return;
        }
        FOwn = CreateCompatibleDC(nullptr);
        if (FOwn)
            FOld = SelectObject(FOwn, bitmap);
        FDC = FOld ? FOwn : nullptr;
    }
    ~TSelection() {
        if (!FOwn)
            return;
        if (FOld)
            SelectObject(FOwn, FOld);
        DeleteDC(FOwn);
    }
    TSelection(const TSelection&) = delete;
    TSelection& operator=(const TSelection&) = delete;
    HDC DC() const { return FDC; }

private:
    HDC FDC = nullptr;
    HDC FOwn = nullptr;
    HGDIOBJ FOld = nullptr;
};

// A new black GDI bitmap of a size the caller has checked, or EInvalidGraphic.
HBITMAP NewBitmap(int width, int height, const std::uint32_t* pixels = nullptr) {
    HBITMAP handle = CreateBitmap(width, height, 1, 32, pixels);
    if (!handle)
        throw EInvalidGraphic("Bitmap kann nicht angelegt werden");
    return handle;
}

// Checks the upper limit only: SetSize turns negative sizes into 0, and LoadFromBytes refuses
// sizes below 1 itself.
void CheckSize(int width, int height) {
    if (width > TBitmap::MaxSize || height > TBitmap::MaxSize)
        throw EInvalidGraphic("Bitmap ist zu groß");
}

} // namespace

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() {
    // The canvas must go first, since GDI does not delete a bitmap that is still selected into a
    // context.
    FCanvas.reset();
    if (FHandle)
        DeleteObject(FHandle);
}

void TBitmap::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TBitmap*>(source);
    if (!other) {
        TGraphic::Assign(source);
        return;
    }
    if (other == this)
        return;
    HBITMAP handle = nullptr;
    if (!other->Empty()) {
        handle = NewBitmap(other->FWidth, other->FHeight);
        // If the source's canvas has a context, the source bitmap is already selected there, and
        // selecting it into a second one would fail.
        TSelection from(other->FHandle, other->FCanvas ? other->FCanvas->Context() : nullptr);
        TSelection to(handle, nullptr);
        if (from.DC() && to.DC())
            BitBlt(to.DC(), 0, 0, other->FWidth, other->FHeight, from.DC(), 0, 0, SRCCOPY);
    }
    Replace(handle, std::max(other->FWidth, 0), std::max(other->FHeight, 0));
}

void TBitmap::SetWidth(int width) {
    SetSize(width, FHeight);
}
void TBitmap::SetHeight(int height) {
    SetSize(FWidth, height);
}

// Both figures are kept even when one is 0: SetWidth(5) on a new bitmap stores the width without a
// handle, and a later SetHeight(4) makes the 5 x 4 bitmap. An unchanged size returns without
// OnChange.
void TBitmap::SetSize(int width, int height) {
    CheckSize(width, height);
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == FWidth && height == FHeight)
        return;
    HBITMAP handle = nullptr;
    if (width > 0 && height > 0) {
        handle = NewBitmap(width, height);
        if (FHandle) {
            // Keep what the old and the new size share.
            TSelection from(FHandle, FCanvas ? FCanvas->Context() : nullptr);
            TSelection to(handle, nullptr);
            if (from.DC() && to.DC())
                BitBlt(to.DC(), 0, 0, std::min(width, FWidth), std::min(height, FHeight), from.DC(),
                       0, 0, SRCCOPY);
        }
    }
    Replace(handle, width, height);
}

// Takes ownership of the handle. The fields are set before BitmapChanged, which reads FHandle, and
// OnChange comes last so that its handler sees the finished state.
void TBitmap::Replace(HBITMAP handle, int width, int height) {
    HBITMAP old = FHandle;
    FHandle = handle;
    FWidth = width;
    FHeight = height;
    // The canvas lets go of the old bitmap before it is deleted.
    if (FCanvas)
        FCanvas->BitmapChanged();
    if (old)
        DeleteObject(old);
    Changed();
}

void TBitmap::Changed() {
    if (OnChange.Assigned())
        OnChange(this);
}

TCanvas* TBitmap::Canvas() {
    if (!FCanvas)
        FCanvas = std::make_unique<TBitmapCanvas>(this);
    return FCanvas.get();
}

void TBitmap::Draw(TCanvas* canvas, const TRect& r) {
    if (Empty() || !canvas)
        return;
    HDC dc = canvas->Handle();
    // Asking the bitmap's own canvas for its handle makes the source context if there is none yet.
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

[[noreturn]] void BadBitmap() {
    throw EInvalidGraphic("Bitmap ist ungültig");
}

// Each byte is checked against the end of the data, so a truncated file ends in EInvalidGraphic.
// Numbers are little-endian: bytes 34 12 read as 0x1234. Data is a reference, so the vector must
// outlive the reader.
struct TByteReader {
    const std::vector<std::uint8_t>& Data;
    std::uint8_t U8(std::size_t at) const {
        if (at >= Data.size())
            BadBitmap();
        return Data[at];
    }
    std::uint32_t U16(std::size_t at) const { return U8(at) | (std::uint32_t(U8(at + 1)) << 8); }
    std::uint32_t U32(std::size_t at) const { return U16(at) | (U16(at + 2) << 16); }
};

constexpr std::uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_RLE4 = 2;
constexpr std::size_t FileHeaderSize = 14, InfoHeaderSize = 40;

// Decodes run-length coded rows (bottom row first) into pixels (top row first) through
// colourOf; pixels that the runs leave out stay as they are, and runs past the edges are cut.
template <typename F>
void DecodeRle(const TByteReader& in, std::size_t at, int width, int height, int bits, F colourOf,
               std::vector<std::uint32_t>& pixels) {
    int x = 0, row = 0;
    // The pixels of the current row from x on, and how many of them are inside the picture.
    auto span = [&](int wanted, int& room) {
        room = std::max(0, std::min(wanted, width - x));
        return pixels.data() + std::size_t(height - 1 - row) * std::size_t(width) +
               std::size_t(std::min(x, width));
    };
    auto nibble = [bits](std::uint8_t byte, int i) -> std::uint32_t {
        return bits == 8 ? byte : (i % 2 == 0 ? byte >> 4 : byte & 15);
    };
    while (row < height) {
        std::uint8_t count = in.U8(at), value = in.U8(at + 1);
        at += 2;
        if (count > 0) { // a run of one colour, or of two alternating ones
            // With 4 bits the high half of the byte comes first: bytes 05 12 give the indices 1,
            // 2, 1, 2, 1. With 8 bits both entries are the same colour.
            std::uint32_t colours[2] = {colourOf(nibble(value, 0)), colourOf(nibble(value, 1))};
            int room = 0;
            std::uint32_t* out = span(count, room);
            for (int i = 0; i < room; ++i)
                out[i] = colours[i % 2];
            x += room;
        } else if (value == 0) { // end of line
            x = 0;
            ++row;
        } else if (value == 1) { // end of bitmap
            return;
        } else if (value == 2) { // delta
            x += in.U8(at);
            row += in.U8(at + 1);
            at += 2;
        } else { // absolute run of `value` pixels, padded to a word
            std::size_t bytes = bits == 8 ? value : (std::size_t(value) + 1) / 2;
            int room = 0;
            std::uint32_t* out = span(value, room);
            for (int i = 0; i < room; ++i)
                out[i] = colourOf(nibble(in.U8(at + std::size_t(bits == 8 ? i : i / 2)), i));
            // Counts the cut pixels too; once x is past the width, span gives no room until an end
            // of line resets it.
            x += value;
            // Rounds up to an even number of bytes: five 4-bit pixels take 3 bytes, and 4 are
            // skipped.
            at += (bytes + 1) & ~std::size_t(1);
        }
    }
}

void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = std::uint8_t(v);
    out[at + 1] = std::uint8_t(v >> 8);
}
void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    PutU16(out, at, v & 0xFFFF);
    PutU16(out, at + 2, v >> 16);
}

} // namespace

void TBitmap::LoadFromBytes(const std::vector<std::uint8_t>& data) {
    TByteReader in{data};
    if (data.size() < FileHeaderSize + InfoHeaderSize || data[0] != 'B' || data[1] != 'M')
        BadBitmap();
    std::uint32_t offset = in.U32(10);
    std::uint32_t headerSize = in.U32(14);
    if (headerSize < InfoHeaderSize)
        BadBitmap();
    // Held in 64 bits so that negating the lowest 32-bit height cannot overflow.
    std::int64_t width = std::int32_t(in.U32(18));
    std::int64_t rawHeight = std::int32_t(in.U32(22)); // negative: rows stored top row first
    int bits = int(in.U16(28));
    std::uint32_t compression = in.U32(30);
    std::uint32_t colours = in.U32(46);
    bool topDown = rawHeight < 0;
    std::int64_t height = topDown ? -rawHeight : rawHeight;
    if (width <= 0 || height <= 0)
        BadBitmap();
    // Capping at MaxSize + 1 makes the figures fit an int and still fail the check: a height of
    // 2147483648 becomes 32768 and is refused.
    CheckSize(int(std::min<std::int64_t>(width, MaxSize + 1)),
              int(std::min<std::int64_t>(height, MaxSize + 1)));
    bool paletted = bits == 1 || bits == 4 || bits == 8;
    if (!paletted && bits != 24 && bits != 32)
        BadBitmap();
    bool rle = compression == BI_RLE8 || compression == BI_RLE4;
    if (!(compression == BI_RGB || (compression == BI_RLE8 && bits == 8) ||
          (compression == BI_RLE4 && bits == 4)) ||
        (rle && topDown))
        BadBitmap();

    // Indices beyond the file's colours show black.
    std::array<std::uint32_t, 256> palette{};
    if (paletted) {
        // A count of 0 stands for the depth's full palette, 16 entries at 4 bits. Entries are four
        // bytes: blue, green, red and one that is not read.
        std::uint32_t count = colours ? colours : (1u << bits);
        if (count > 256)
            BadBitmap();
        std::size_t at = FileHeaderSize + headerSize;
        for (std::uint32_t i = 0; i < count; ++i, at += 4)
            palette[i] = (std::uint32_t(in.U8(at + 2)) << 16) |
                         (std::uint32_t(in.U8(at + 1)) << 8) | in.U8(at);
    }
    auto colourOf = [&](std::uint32_t index) { return palette[index & 0xFF]; };

    std::size_t w = std::size_t(width), h = std::size_t(height);
    // Rows are padded to whole 32-bit words: 3 pixels of 24 bits make 72 bits, (72 + 31) / 32 = 3
    // words, 12 bytes.
    std::size_t stride = ((w * std::size_t(bits) + 31) / 32) * 4;
    // Uncompressed pixels must all be there before anything is allocated for them.
    if (!rle && (offset > data.size() || (data.size() - offset) / stride < h))
        BadBitmap();
    std::vector<std::uint32_t> pixels(w * h, 0);
    if (rle) {
        DecodeRle(in, offset, int(w), int(h), bits, colourOf, pixels);
    } else {
        for (std::size_t row = 0; row < h; ++row) {
            const std::uint8_t* line = data.data() + offset + row * stride;
            std::uint32_t* out = pixels.data() + (topDown ? row : h - 1 - row) * w;
            // One loop per depth: the picture of the info window is decoded at every start.
            switch (bits) {
            case 1:
                // The leftmost pixel is the highest bit: x = 0 shifts by 7, x = 7 by 0.
                for (std::size_t x = 0; x < w; ++x)
                    out[x] = palette[(line[x / 8] >> (7 - x % 8)) & 1];
                break;
            case 4:
                for (std::size_t x = 0; x < w; ++x)
                    out[x] = palette[(line[x / 2] >> (x % 2 ? 0 : 4)) & 15];
                break;
            case 8:
                for (std::size_t x = 0; x < w; ++x)
                    out[x] = palette[line[x]];
                break;
            default: {
                // 24 and 32 bits share this loop, as both store blue, green, red in that order;
                // the step passes over the fourth byte of a 32-bit pixel.
                std::size_t step = std::size_t(bits / 8);
                for (std::size_t x = 0; x < w; ++x, line += step)
                    out[x] =
                        (std::uint32_t(line[2]) << 16) | (std::uint32_t(line[1]) << 8) | line[0];
                break;
            }
            }
        }
    }
    Replace(NewBitmap(int(w), int(h), pixels.data()), int(w), int(h));
}

void TBitmap::LoadFromFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw EInvalidGraphic("Bitmap-Datei kann nicht geöffnet werden");
    // Without the extra parentheses this would declare a function instead of a vector.
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
    LoadFromBytes(data);
}

std::vector<std::uint8_t> TBitmap::SaveToBytes() const {
    if (Empty() || !FHandle)
        return {};
    std::size_t w = std::size_t(FWidth), h = std::size_t(FHeight);
    std::vector<std::uint32_t> pixels(w * h);
    // At 32 bits a pixel the rows carry no padding, so w * h * 4 bytes are the whole picture, top
    // row first.
    GetBitmapBits(FHandle, LONG(pixels.size() * 4), pixels.data());
    std::size_t stride = ((w * 24 + 31) / 32) * 4;
    std::size_t offset = FileHeaderSize + InfoHeaderSize;
    std::vector<std::uint8_t> out(offset + stride * h, 0);
    out[0] = 'B';
    out[1] = 'M';
    // Header fields not written here keep the 0 they were filled with, among them the compression
    // at 30, where 0 is BI_RGB.
    PutU32(out, 2, std::uint32_t(out.size()));
    PutU32(out, 10, std::uint32_t(offset));
    PutU32(out, 14, std::uint32_t(InfoHeaderSize));
    PutU32(out, 18, std::uint32_t(w));
    PutU32(out, 22, std::uint32_t(h));
    PutU16(out, 26, 1);
    PutU16(out, 28, 24);
    PutU32(out, 34, std::uint32_t(stride * h));
    for (std::size_t row = 0; row < h; ++row) {
        // The file wants the bottom row first. Padding stays 0: with a width of 3, 9 of the 12
        // bytes in a line are written.
        const std::uint32_t* in = pixels.data() + (h - 1 - row) * w;
        std::uint8_t* line = out.data() + offset + row * stride;
        for (std::size_t x = 0; x < w; ++x) {
            line[x * 3] = std::uint8_t(in[x]);
            line[x * 3 + 1] = std::uint8_t(in[x] >> 8);
            line[x * 3 + 2] = std::uint8_t(in[x] >> 16);
        }
    }
    return out;
}

namespace {
// Runs during static initialisation. The && fixes the order: TGraphic is registered before
// TBitmap, whose call names it, and a false result skips the second call.
[[maybe_unused]] const bool Registered = TClassInfo::Register<TGraphic, TPersistent>("TGraphic") &&
                                         TClassInfo::Register<TBitmap, TGraphic>("TBitmap");
} // namespace
