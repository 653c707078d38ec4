#pragma once
// An off-screen picture with a canvas of its own.
#include "platform/vcl/graphics/Canvas.h"
#include "platform/vcl/graphics/Graphic.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TBitmap : public TGraphic {
public:
    // Width and height are the platform's 16-bit figures.
    static constexpr int MaxSize = 32767;

    TBitmap();
    ~TBitmap() override;

    void Assign(TPersistent* source) override;

    int Width() const override { return FWidth; }
    int Height() const override { return FHeight; }
    bool Empty() const override { return FWidth <= 0 || FHeight <= 0; }
    // A size above MaxSize, or one the GDI cannot make, raises EInvalidGraphic and leaves the
    // bitmap as it was. A bitmap 0 wide or high holds no GDI bitmap at all; negative sizes count
    // as 0. The content is kept where the old and new sizes overlap; new parts are black.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetSize(int width, int height);

    // Drawing on the bitmap; the canvas's context has the bitmap selected.
    TCanvas* Canvas();
    // The GDI bitmap; NULL while the bitmap is empty.
    HBITMAP Handle() const { return FHandle; }

    void Draw(TCanvas* canvas, const TRect& r) override;

    // Reads a Windows bitmap file (1, 4, 8, 24 or 32 bits a pixel, uncompressed, or RLE-coded
    // 4 and 8 bits); anything else, a file shorter than its pixels, or a size above MaxSize
    // raises EInvalidGraphic and leaves the bitmap as it was.
    void LoadFromBytes(const std::vector<std::uint8_t>& data);
    void LoadFromFile(const std::string& path);
    // The bitmap as a Windows bitmap file, 24 bits a pixel; empty for an empty bitmap.
    std::vector<std::uint8_t> SaveToBytes() const;

    TNotifyEvent OnChange;

private:
    class TBitmapCanvas;
    // Takes a new GDI bitmap of that size (NULL for an empty one) in place of the old.
    void Replace(HBITMAP handle, int width, int height);
    void Changed();

    int FWidth = 0;
    int FHeight = 0;
    HBITMAP FHandle = nullptr;
    std::unique_ptr<TBitmapCanvas> FCanvas;
};
