// A synthetic face with exactly the metrics it is given, so that layout tests elsewhere can
// compute expected pixels without depending on the installed fonts.
#include "platform/raster/FixedFont.h"

#include <algorithm>

namespace raster {

namespace {

class FixedFont final : public Font {
public:
    explicit FixedFont(const FixedFaceSpec& spec) : FBox(MakeBox(spec)), FBlank(FBox) {
        FMetrics.Ascent = spec.Ascent;
        FMetrics.Descent = spec.Descent;
        FMetrics.Height = spec.Ascent + spec.Descent;
        FMetrics.InternalLeading = spec.InternalLeading;
        FMetrics.ExternalLeading = spec.ExternalLeading;
        FMetrics.AveCharWidth = spec.Advance;
        FMetrics.MaxCharWidth = spec.Advance;
        FBlank.Width = 0;
        FBlank.Height = 0;
        FBlank.Bits.clear();
    }

    const FontMetrics& Metrics() const override { return FMetrics; }
    // Every glyph but the space is the same box, so two glyphs are all a font needs.
    const Glyph& GlyphFor(char32_t c) override { return c == U' ' ? FBlank : FBox; }
    std::string FamilyName() const override { return "Fixed"; }

private:
    static Glyph MakeBox(const FixedFaceSpec& spec) {
        Glyph g;
        g.Width = std::max(0, spec.Advance - 1);
        g.Height = std::max(0, spec.Ascent);
        g.BearingX = 0;
        g.BearingY = g.Height;
        g.Advance = spec.Advance;
        g.Bits.assign(static_cast<std::size_t>(g.Width) * g.Height, 1);
        return g;
    }

    FontMetrics FMetrics;
    Glyph FBox;
    Glyph FBlank;
};

class FixedEngine final : public FontEngine {
public:
    explicit FixedEngine(const FixedFaceSpec& spec) : FFont(std::make_shared<FixedFont>(spec)) {}
    // One font serves every request: its fixed metrics hold whatever face, height, weight
    // or slant is asked for.
    std::shared_ptr<Font> Open(const FontRequest&) override { return FFont; }

private:
    std::shared_ptr<FixedFont> FFont;
};

} // namespace

std::shared_ptr<Font> CreateFixedFont(const FixedFaceSpec& spec) {
    return std::make_shared<FixedFont>(spec);
}

std::unique_ptr<FontEngine> CreateFixedEngine(FixedFaceSpec spec) {
    return std::make_unique<FixedEngine>(spec);
}

} // namespace raster
