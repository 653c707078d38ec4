// A synthetic face with exactly the metrics it is given, so that layout tests elsewhere can
// compute expected pixels without depending on the installed fonts.
#include "platform/raster/FixedFont.h"

#include <algorithm>

namespace raster {

namespace {

class FixedFont final : public Font {
public:
    explicit FixedFont(const FixedFaceSpec& face) : FBox(MakeBox(face)), FBlank(FBox) {
        FMetrics.Ascent = face.Ascent;
        FMetrics.Descent = face.Descent;
        FMetrics.Height = face.Ascent + face.Descent;
        FMetrics.InternalLeading = face.InternalLeading;
        FMetrics.ExternalLeading = face.ExternalLeading;
        FMetrics.AveCharWidth = face.Advance;
        FMetrics.MaxCharWidth = face.Advance;
        FBlank.Width = 0;
        FBlank.Height = 0;
        FBlank.Bits.clear();
    }

    const FontMetrics& Metrics() const override { return FMetrics; }
    // Every glyph but the space is the same box, so two glyphs are all a font needs.
    const Glyph& GlyphFor(char32_t c) override { return c == U' ' ? FBlank : FBox; }
    std::string FamilyName() const override { return "Fixed"; }

private:
    static Glyph MakeBox(const FixedFaceSpec& face) {
        Glyph g;
        g.Width = std::max(0, face.Advance - 1);
        g.Height = std::max(0, face.Ascent);
        g.BearingX = 0;
        g.BearingY = g.Height;
        g.Advance = face.Advance;
        g.Bits.assign(static_cast<std::size_t>(g.Width) * g.Height, 1);
        return g;
    }

    FontMetrics FMetrics;
    Glyph FBox;
    Glyph FBlank;
};

class FixedEngine final : public FontEngine {
public:
    explicit FixedEngine(const FixedFaceSpec& face) : FFont(std::make_shared<FixedFont>(face)) {}
    // One font serves every request: its fixed metrics hold whatever face, height, weight
    // or slant is asked for.
    std::shared_ptr<Font> Open(const FontRequest&) override { return FFont; }

private:
    std::shared_ptr<FixedFont> FFont;
};

} // namespace

std::shared_ptr<Font> CreateFixedFont(const FixedFaceSpec& face) {
    return std::make_shared<FixedFont>(face);
}

std::unique_ptr<FontEngine> CreateFixedEngine(FixedFaceSpec face) {
    return std::make_unique<FixedEngine>(face);
}

} // namespace raster
