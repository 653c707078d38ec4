// Canvases, bitmaps and pictures: what a device context fetched from a canvas holds, the limits of
// bitmap sizes, and reading Windows bitmap files.
#include "tests/support/FormsFixture.h"

#include "platform/vcl/graphics/Bitmap.h"
#include "platform/vcl/graphics/Picture.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

class GraphicsTest : public FormsFixture {};

// The picture of the bitmap-file tests, 3 x 2 in 16 colours: top row 1 2 1, bottom row 4 5 0.
constexpr int PictureWidth = 3;
constexpr int PictureHeight = 2;
// Palette indices, not colours. The rows differ, so a picture read upside down fails the
// comparison.
const std::uint8_t TopRow[] = {1, 2, 1};
const std::uint8_t BottomRow[] = {4, 5, 0};
// Palette entries as the file holds them (0x00RRGGBB), and as a canvas reads them back.
std::uint32_t PaletteEntry(int i) {
    // Entry 4 is 0x0040B004: red 0x40, green 0xB0, blue 0x04. Within 0 to 15 each part fits a byte
    // and each entry is a different colour, so a wrong index or swapped channels show up.
    return std::uint32_t(i * 0x10) << 16 | std::uint32_t(0xF0 - i * 0x10) << 8 | std::uint32_t(i);
}
// A COLORREF has red in the low byte, the reverse of the file's order: entry 4 reads back as
// 0x0004B040.
COLORREF PaletteColour(int i) {
    std::uint32_t e = PaletteEntry(i);
    return RGB(int(e >> 16) & 0xFF, int(e >> 8) & 0xFF, int(e) & 0xFF);
}

// BottomUp and TopDown are uncompressed and differ in row order and the sign of the height; Rle4
// is run-length coded from the bottom row up.
enum class Coding { BottomUp, TopDown, Rle4 };

// Writes the low byte first, as bitmap files want it. The vector must already reach past the
// position; nothing here makes it grow.
void Put16(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x) {
    v[at] = std::uint8_t(x);
    v[at + 1] = std::uint8_t(x >> 8);
}
void Put32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x) {
    Put16(v, at, x & 0xFFFF);
    Put16(v, at + 2, x >> 16);
}

// A 4-bit Windows bitmap file of the test picture.
std::vector<std::uint8_t> FourBitFile(Coding coding) {
    std::vector<std::uint8_t> pixels;
    // The left pixel goes into the high half of a byte: 4 5 0 becomes 0x45 0x00, followed by two
    // bytes of padding.
    auto packedRow = [](const std::uint8_t* row) {
        // 3 pixels of 4 bits, padded to 4 bytes.
        return std::vector<std::uint8_t>{std::uint8_t(row[0] << 4 | row[1]),
                                         std::uint8_t(row[2] << 4), 0, 0};
    };
    // The absolute run's three pixels take two bytes, already an even number, so no filler byte
    // follows them. In the repeated pair, 3 and 0x12 alternate the two halves and give 1 2 1.
    if (coding == Coding::Rle4) {
        // Bottom row first: 4 5 0 as an absolute run, end of line; 1 2 1 as a repeated pair,
        // end of line; end of bitmap.
        pixels = {0, 3, 0x45, 0x00, 0, 0, 3, 0x12, 0, 0, 0, 1};
    } else {
        auto first = packedRow(coding == Coding::TopDown ? TopRow : BottomRow);
        auto second = packedRow(coding == Coding::TopDown ? BottomRow : TopRow);
        pixels.insert(pixels.end(), first.begin(), first.end());
        pixels.insert(pixels.end(), second.begin(), second.end());
    }
    // File header, info header and sixteen palette entries of 4 bytes: the pixels begin at 118.
    const std::size_t offset = 14 + 40 + 16 * 4;
    std::vector<std::uint8_t> file(offset, 0);
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 10, std::uint32_t(offset));
    Put32(file, 14, 40);
    Put32(file, 18, PictureWidth);
    // A negative height marks rows stored from the top; -2 is written as 0xFFFFFFFE.
    Put32(file, 22, coding == Coding::TopDown ? std::uint32_t(-PictureHeight) : PictureHeight);
    Put16(file, 26, 1);
    Put16(file, 28, 4);
    // 2 is the format's code for 4-bit run-length coding, 0 for no compression.
    Put32(file, 30, coding == Coding::Rle4 ? 2 : 0);
    Put32(file, 34, std::uint32_t(pixels.size()));
    for (int i = 0; i < 16; ++i)
        Put32(file, 54 + std::size_t(i) * 4, PaletteEntry(i));
    file.insert(file.end(), pixels.begin(), pixels.end());
    // Written last, since the total size is known only once the pixels are in.
    Put32(file, 2, std::uint32_t(file.size()));
    return file;
}

// A failed ASSERT here leaves only this helper, not the calling test; it keeps the loop from
// reading pixels of a bitmap with the wrong size.
void ExpectTestPicture(TBitmap* bitmap) {
    ASSERT_EQ(bitmap->Width(), PictureWidth);
    ASSERT_EQ(bitmap->Height(), PictureHeight);
    for (int x = 0; x < PictureWidth; ++x) {
        EXPECT_EQ(COLORREF(bitmap->Canvas()->Pixels(x, 0)), PaletteColour(TopRow[x])) << x;
        EXPECT_EQ(COLORREF(bitmap->Canvas()->Pixels(x, 1)), PaletteColour(BottomRow[x])) << x;
    }
}

TEST_F(GraphicsTest, FetchingTheContextSelectsTheFontAndSetsTextColourAndBackgroundMode) {
    struct Case {
        TColor FontColor;
        TBrushStyle BrushStyle;
        COLORREF TextColour;
        int BkMode;
    } cases[] = {
        {clWindowText, bsSolid, RGB(0, 0, 0), OPAQUE},
        {clHighlight, bsClear, RGB(0, 0, 0x80), TRANSPARENT}, // navy: a system colour as RGB
        {clGrayText, bsSolid, RGB(0x80, 0x80, 0x80), OPAQUE},
        {clRed, bsClear, RGB(0xFF, 0, 0), TRANSPARENT},
    };
    TBitmap bitmap;
    bitmap.SetSize(8, 8);
    TCanvas* canvas = bitmap.Canvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.FontColor);
        canvas->Font()->SetColor(c.FontColor);
        // OPAQUE is 2 and TRANSPARENT 1, so the heights alternate between -13 and -12 and no two
        // neighbouring cases share a font.
        canvas->Font()->SetHeight(-11 - int(c.BkMode)); // a new font each case
        canvas->Brush()->SetStyle(c.BrushStyle);
        HDC dc = canvas->Handle();
        ASSERT_NE(dc, nullptr);
        // Other code drawing on the context changes its state; the next fetch sets it again.
        SetTextColor(dc, RGB(1, 2, 3));
        // Sets the opposite mode, so the check below passes only if the second fetch really
        // restored it.
        SetBkMode(dc, c.BkMode == OPAQUE ? TRANSPARENT : OPAQUE);
        dc = canvas->Handle();
        EXPECT_EQ(GetTextColor(dc), c.TextColour);
        EXPECT_EQ(GetBkMode(dc), c.BkMode);
        // SelectObject returns what was selected before, so swapping in a stock font reveals the
        // context's current one. It is put back afterwards to leave the canvas as it was.
        HGDIOBJ selected = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        EXPECT_EQ(selected, canvas->Font()->Handle());
        SelectObject(dc, selected);
    }
}

TEST_F(GraphicsTest, ChangingTheFontOfAContextInUseLeavesNoGdiObjectBehind) {
    // Taken outside the inner block, so that the bitmap and its canvas are destroyed before the
    // figures are compared again.
    THeapFigures start = THeapFigures::Now();
    {
        TBitmap bitmap;
        bitmap.SetSize(20, 10);
        TCanvas* canvas = bitmap.Canvas();
        for (int height : {-8, -11, -13, 14}) {
            canvas->Font()->SetHeight(height);
            canvas->Brush()->SetColor(TColor(height & 0xFF));
            // Drawing puts the new font and brush to use in the context; setting the properties
            // alone would not test replacing objects that are selected.
            canvas->TextOut(0, 0, "Ab");
        }
        // Shows that the figures do react to GDI objects; otherwise the equality below would prove
        // nothing.
        EXPECT_NE(THeapFigures::Now(), start);
    }
    EXPECT_EQ(THeapFigures::Now(), start);
}

TEST_F(GraphicsTest, ACanvasSwitchingBetweenFewBrushColoursMakesNoNewBrushes) {
    THeapFigures start = THeapFigures::Now();
    {
        TBitmap bitmap;
        bitmap.SetSize(10, 10);
        TCanvas* canvas = bitmap.Canvas();
        TColor colours[] = {clBtnHighlight, clBtnShadow, clBtnFace};
        canvas->FillRect(Rect(0, 0, 1, 1)); // the context and the first brush
        for (TColor c : colours) {
            canvas->Brush()->SetColor(c);
            canvas->FillRect(Rect(0, 0, 10, 10));
        }
        // By now each of the three colours has been used once, so the rounds that follow must find
        // their brushes ready and leave the figures unchanged.
        THeapFigures warm = THeapFigures::Now();
        std::map<TColor, HBRUSH> brushes;
        for (int round = 0; round < 5; ++round)
            for (TColor c : colours) {
                canvas->Brush()->SetColor(c);
                canvas->FillRect(Rect(0, 0, 10, 10));
                EXPECT_EQ(COLORREF(canvas->Pixels(5, 5)), COLORREF(ColorToRGB(c)));
                // The same GDI brush each time (a brush made anew would have a new handle).
                auto [at, added] = brushes.emplace(c, canvas->Brush()->Handle());
                // emplace stores a handle only the first time a colour comes up, so later rounds
                // compare with the handle from the first.
                EXPECT_EQ(at->second, canvas->Brush()->Handle());
            }
        EXPECT_EQ(THeapFigures::Now(), warm);
        // More colours than are kept: the oldest go, so the count stays bounded.
        auto useColours = [&](int first, int count) {
            for (int i = first; i < first + count; ++i) {
                canvas->Brush()->SetColor(TColor(i * 0x010203));
                canvas->FillRect(Rect(0, 0, 10, 10));
            }
        };
        // Uses as many colours as the brush keeps, which brings the store to its full size.
        useColours(1, int(TBrush::KeptColours));
        THeapFigures full = THeapFigures::Now();
        // Twenty more colours must push out as many old ones, leaving the figures where they were.
        useColours(100, 20);
        EXPECT_EQ(THeapFigures::Now(), full);
    }
    EXPECT_EQ(THeapFigures::Now(), start);
}

TEST_F(GraphicsTest, BitmapSizesOutsideTheLimitsAreRefusedAndEmptySizesAllocateNothing) {
    // 32767 is the largest side allowed. A refused size leaves the bitmap at 2 x 2, and a negative
    // side counts as 0. With one side 0 the other is still remembered, as in 0 x 40.
    struct Case {
        int Width, Height;
        bool Refused;
        int ExpectWidth, ExpectHeight;
    } cases[] = {
        {32767, 1, false, 32767, 1}, {1, 32767, false, 1, 32767}, {32768, 2, true, 2, 2},
        {2, 32768, true, 2, 2},      {40000, 40000, true, 2, 2},  {0, 40, false, 0, 40},
        {40, 0, false, 40, 0},       {-3, 5, false, 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << " x " << c.Height);
        TBitmap bitmap;
        bitmap.SetSize(2, 2);
        // A marked pixel, so a refused size can be shown to keep the contents and not just the
        // dimensions.
        bitmap.Canvas()->SetPixels(1, 1, clRed);
        HBITMAP handle = bitmap.Handle();
        if (c.Refused) {
            EXPECT_THROW(bitmap.SetSize(c.Width, c.Height), EInvalidGraphic);
            EXPECT_EQ(bitmap.Handle(), handle);
            EXPECT_EQ(bitmap.Canvas()->Pixels(1, 1), clRed);
        } else {
            bitmap.SetSize(c.Width, c.Height);
        }
        EXPECT_EQ(bitmap.Width(), c.ExpectWidth);
        EXPECT_EQ(bitmap.Height(), c.ExpectHeight);
        // Compares two conditions, so it checks both directions: no handle when a side is 0, and a
        // handle whenever neither is.
        EXPECT_EQ(bitmap.Handle() == nullptr, c.ExpectWidth == 0 || c.ExpectHeight == 0);
        EXPECT_EQ(bitmap.Empty(), bitmap.Handle() == nullptr);
    }
}

TEST_F(GraphicsTest, AnEmptyBitmapHoldsNoGdiBitmapUntilBothSidesAreSet) {
    TBitmap bitmap;
    THeapFigures start = THeapFigures::Now();
    // Only the width is known now, so the size is 153 x 0 and there is nothing to allocate.
    bitmap.SetWidth(153);
    EXPECT_EQ(bitmap.Handle(), nullptr);
    EXPECT_EQ(THeapFigures::Now(), start);
    bitmap.SetHeight(296);
    EXPECT_NE(bitmap.Handle(), nullptr);
    // Exactly one bitmap record is added: asking for the handle makes no context, font or brush.
    EXPECT_EQ(THeapFigures::Now().Gdi, start.Gdi + win::RecordSize(win::HeapRecord::Bitmap));
}

TEST_F(GraphicsTest, ResizingKeepsTheSharedPartAndBlackensTheNew) {
    TBitmap bitmap;
    bitmap.SetSize(4, 4);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Brush()->SetColor(clWhite);
    canvas->FillRect(Rect(0, 0, 4, 4));
    canvas->SetPixels(1, 1, clBlue);
    // From 4 x 4 to 2 x 8 the shared part is 2 wide and 4 high. (1, 1) and (0, 3) lie in it, (1,
    // 6) is in the new rows, and (2, 1) is cut off. The canvas pointer fetched before stays
    // usable.
    bitmap.SetSize(2, 8);
    EXPECT_EQ(canvas->Pixels(1, 1), clBlue);
    EXPECT_EQ(canvas->Pixels(0, 3), clWhite);
    EXPECT_EQ(canvas->Pixels(1, 6), clBlack);
    EXPECT_EQ(canvas->Pixels(2, 1), TColor(CLR_INVALID)); // outside now
}

TEST_F(GraphicsTest, AssigningABitmapCopiesItsPixelsWhetherItsCanvasIsInUseOrNot) {
    for (bool canvasInUse : {false, true}) {
        SCOPED_TRACE(canvasInUse ? "source canvas in use" : "source without canvas");
        TBitmap source;
        source.LoadFromBytes(FourBitFile(Coding::BottomUp));
        if (canvasInUse)
            source.Canvas()->Handle(); // the source bitmap is now selected into its context
        TBitmap copy;
        // GDI lets a bitmap be selected into only one context at a time, so copying must also work
        // while the source's own canvas holds it.
        copy.Assign(&source);
        ExpectTestPicture(&copy);
        ExpectTestPicture(&source);
        // Different handles show that the pixels were copied, not shared.
        EXPECT_NE(copy.Handle(), source.Handle());
    }
}

TEST_F(GraphicsTest, ReadsFourBitBitmapFilesStoredEachWay) {
    // The three files differ in their bytes but must all give the same picture.
    for (Coding coding : {Coding::BottomUp, Coding::TopDown, Coding::Rle4}) {
        SCOPED_TRACE(int(coding));
        TPicture picture;
        picture.LoadFromBytes(FourBitFile(coding));
        ExpectTestPicture(picture.Bitmap());
    }
}

// The test picture's header with other run-length codes.
std::vector<std::uint8_t> Rle4FileWith(const std::vector<std::uint8_t>& codes) {
    std::vector<std::uint8_t> file = FourBitFile(Coding::Rle4);
    // Cuts the file back to headers and palette, 118 bytes, keeping the compression code. Both
    // size fields must then be written anew for the codes put in place of the old pixels.
    file.resize(14 + 40 + 16 * 4);
    file.insert(file.end(), codes.begin(), codes.end());
    Put32(file, 34, std::uint32_t(codes.size()));
    Put32(file, 2, std::uint32_t(file.size()));
    return file;
}

TEST_F(GraphicsTest, RunsPastTheRightEdgeAreCutAndSkippedPixelsStayBlack) {
    // Codes start with the bottom row. In the first case 5 and 0x12 mean 1 2 1 2 1, cut to 1 2 1.
    // In the second, the delta moves two pixels right, so only the first of four 3s fits. In the
    // third, the row is full after three pixels, yet the bytes 0x67 and 0x89 must still be stepped
    // over, or they would be read as the next code. In the last, 6 and 7 fit after the 5, while 8
    // and 9 fall away.
    struct Case {
        const char* What;
        std::vector<std::uint8_t> Codes;
        std::uint8_t Top[3], Bottom[3]; // palette indices; 0xFF: black, left untouched
    } cases[] = {
        {"repeated pair longer than the row", {5, 0x12, 0, 0, 3, 0x45, 0, 1}, {4, 5, 4}, {1, 2, 1}},
        {"delta, then a run cut at the edge",
         {0, 2, 2, 0, 4, 0x33, 0, 0, 0, 1},
         {0xFF, 0xFF, 0xFF},
         {0xFF, 0xFF, 3}},
        {"absolute run starting past the edge",
         {3, 0x11, 0, 4, 0x67, 0x89, 0, 0, 2, 0x22, 0, 1},
         {2, 2, 0xFF},
         {1, 1, 1}},
        {"absolute run crossing the edge",
         {1, 0x50, 0, 4, 0x67, 0x89, 0, 0, 0, 1},
         {0xFF, 0xFF, 0xFF},
         {5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TPicture picture;
        picture.LoadFromBytes(Rle4FileWith(c.Codes));
        TBitmap* bitmap = picture.Bitmap();
        ASSERT_EQ(bitmap->Width(), PictureWidth);
        for (int x = 0; x < PictureWidth; ++x) {
            // Untouched pixels are true black, which differs from palette entry 0, a green here;
            // filling with index 0 would therefore fail.
            auto expected = [](std::uint8_t i) {
                return i == 0xFF ? RGB(0, 0, 0) : PaletteColour(i);
            };
            EXPECT_EQ(COLORREF(bitmap->Canvas()->Pixels(x, 0)), expected(c.Top[x])) << x;
            EXPECT_EQ(COLORREF(bitmap->Canvas()->Pixels(x, 1)), expected(c.Bottom[x])) << x;
        }
    }
}

TEST_F(GraphicsTest, BadBitmapFilesAreRefusedAndThePictureKept) {
    // Each entry spoils one thing in a good file. Offset 18 holds the width, 22 the height, 28 the
    // bits per pixel and 46 the number of palette colours. The height 0x80000000 has no positive
    // counterpart in 32 bits, so it cannot be turned into a row count, and 30 bytes end inside the
    // info header.
    struct Case {
        const char* What;
        std::function<void(std::vector<std::uint8_t>&)> Spoil;
    } cases[] = {
        {"no BM", [](auto& f) { f[0] = 'X'; }},
        {"pixels cut short", [](auto& f) { f.resize(f.size() - 3); }},
        {"too wide", [](auto& f) { Put32(f, 18, 40000); }},
        {"most negative height", [](auto& f) { Put32(f, 22, 0x80000000u); }},
        {"zero width", [](auto& f) { Put32(f, 18, 0); }},
        {"16 bits a pixel", [](auto& f) { Put16(f, 28, 16); }},
        {"palette of 300", [](auto& f) { Put32(f, 46, 300); }},
        {"header cut short", [](auto& f) { f.resize(30); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TPicture picture;
        // Loads a good picture first, so the last check can tell that a failed load leaves the old
        // one in place.
        picture.LoadFromBytes(FourBitFile(Coding::BottomUp));
        std::vector<std::uint8_t> file = FourBitFile(Coding::BottomUp);
        c.Spoil(file);
        EXPECT_THROW(picture.LoadFromBytes(file), EInvalidGraphic);
        ExpectTestPicture(picture.Bitmap());
    }
}

TEST_F(GraphicsTest, ReadsABitmapFileFromDisk) {
    std::string path = testing::TempDir() + "vclforms_four_bit.bmp";
    {
        std::vector<std::uint8_t> bytes = FourBitFile(Coding::BottomUp);
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    TPicture picture;
    picture.LoadFromFile(path);
    ExpectTestPicture(picture.Bitmap());
    // With the file gone, the second load fails at opening. It raises the same exception as bad
    // contents and also keeps the picture.
    std::remove(path.c_str());
    EXPECT_THROW(picture.LoadFromFile(path), EInvalidGraphic);
    ExpectTestPicture(picture.Bitmap());
}

TEST_F(GraphicsTest, PictureDataReadsBackIntoTheSamePixels) {
    TPicture source;
    source.LoadFromBytes(FourBitFile(Coding::BottomUp));
    std::vector<std::uint8_t> data = source.Data();
    ASSERT_FALSE(data.empty());
    TPicture copy;
    copy.SetData(data);
    ExpectTestPicture(copy.Bitmap());
    // The 3 counts the letters after it; data that begins with such an unknown name is refused,
    // and the picture read before stays.
    EXPECT_THROW(copy.SetData({3, 'a', 'b', 'c', 0, 0, 0, 0}), EInvalidGraphic);
    ExpectTestPicture(copy.Bitmap());
    // Empty data is valid and means no picture: the graphic is removed, not replaced by an empty
    // bitmap.
    copy.SetData({});
    EXPECT_EQ(copy.Graphic(), nullptr);
}

} // namespace

#include "platform/vcl/classes/BinaryResources.h"
#include "platform/vcl/classes/TypeInfo.h"

namespace {

TEST_F(GraphicsTest, APictureFromACompiledInFileIsWrittenByItsName) {
    // Static, so the bytes outlive this test, as the registration may go on referring to them.
    static const std::vector<std::uint8_t> file = FourBitFile(Coding::BottomUp);
    RegisterBinaryResource("Test4.bmp", file.data(), file.size());
    const TPropInfo* data = TClassInfo::Of<TPicture>()->FindProperty("Data");
    const TPropInfo* resource = TClassInfo::Of<TPicture>()->FindProperty("Resource");
    ASSERT_NE(data, nullptr);
    ASSERT_NE(resource, nullptr);
    TPicture picture;
    picture.SetResource("Test4.bmp");
    ExpectTestPicture(picture.Bitmap());
    // Just one of the two properties is stored at a time: a picture set by name writes the name
    // and leaves its pixels out.
    EXPECT_FALSE(data->IsStored(picture));
    EXPECT_TRUE(resource->IsStored(picture));
    // An unknown name must change neither the name nor the picture already shown.
    EXPECT_THROW(picture.SetResource("Missing.bmp"), EInvalidGraphic);
    EXPECT_EQ(picture.Resource(), "Test4.bmp");
    ExpectTestPicture(picture.Bitmap());
    // Loaded otherwise, the picture is data again.
    picture.LoadFromBytes(file);
    // Loading from bytes clears the name; if it stayed, the old resource would be written in place
    // of the new pixels.
    EXPECT_EQ(picture.Resource(), "");
    EXPECT_TRUE(data->IsStored(picture));
}

} // namespace
