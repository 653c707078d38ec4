#pragma once
// Faces and glyphs. A Font is one face at one size; a FontEngine finds and opens them.
#include "platform/raster/Surface.h"
#include "platform/raster/Utf8.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace raster {

struct FontRequest {
    std::string Face; // "System", "MS Sans Serif", "DejaVu Sans", ...: matched to an installed face
    int Height = 0;   // < 0: em height in pixels; > 0: cell height (ascent + descent); 0: default
    int Weight = 400; // 400 normal, 700 bold
    bool Italic = false;
    friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

// Metrics in the platform's sense.
struct FontMetrics {
    int Height = 0; // Ascent + Descent
    int Ascent = 0;
    int Descent = 0;
    int InternalLeading = 0; // Height - em height
    int ExternalLeading = 0;
    int AveCharWidth = 0;
    int MaxCharWidth = 0;
    int UnderlinePosition = 1; // pixels below the baseline
    int UnderlineThickness = 1;
};

// A rendered glyph: 1-bit coverage, one byte per pixel (0 or 1).
struct Glyph {
    int Width = 0;
    int Height = 0;
    int BearingX = 0; // from the pen to the bitmap's left column
    int BearingY = 0; // from the baseline up to the bitmap's top row
    int Advance = 0;
    std::vector<std::uint8_t> Bits;
};

class Font {
public:
    virtual ~Font() = default;
    virtual const FontMetrics& Metrics() const = 0;
    // Cached; the reference stays valid for the font's lifetime.
    virtual const Glyph& GlyphFor(char32_t c) = 0;
    virtual std::string FamilyName() const = 0;
    int TextWidth(std::u32string_view text);
};

class FontEngine {
public:
    virtual ~FontEngine() = default;
    // Never fails: falls back to any installed face, or to a built-in one when none exists.
    virtual std::shared_ptr<Font> Open(const FontRequest& request) = 0;
};

// FreeType + fontconfig, monochrome rendering. "System", "MS Sans Serif", an empty name and any
// name not installed land on the installed sans serif; Weight >= 600 is bold. Fonts stay open
// (and cached per request) for the engine's lifetime; a font may outlive its engine. When no
// installed face can be loaded the font is the fixed engine's default face. A font that
// `prerenderedFaces` (PrerenderedFaces.h) holds for the chosen file, unchanged since, is drawn
// from that table; the bytes must outlive the engine and its fonts.
std::unique_ptr<FontEngine> CreateFreeTypeEngine(std::string_view prerenderedFaces = {});

// A synthetic engine for tests: every face has these exact metrics and every glyph is a
// solid box of Advance x (Ascent) pixels with a one-pixel gap on its right, whatever the request.
// The request is ignored entirely (face, weight, slant and Height): these values fix everything,
// Height = Ascent + Descent and AveCharWidth = MaxCharWidth = Advance. The box sits on the
// baseline (BearingX 0, BearingY Ascent); the space is blank with the same advance.
struct FixedFaceSpec {
    int Ascent = 12;
    int Descent = 3;
    int InternalLeading = 0;
    int ExternalLeading = 0;
    int Advance = 7;
};
std::unique_ptr<FontEngine> CreateFixedEngine(FixedFaceSpec face = {});

} // namespace raster
