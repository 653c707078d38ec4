// Fonts from the installed faces: fontconfig chooses the file, FreeType renders it in one bit
// per pixel, so text is as crisp as the platform's bitmap fonts.
#include "platform/raster/FixedFont.h"
#include "platform/raster/Font.h"
#include "platform/raster/FontFileStream.h"
#include "platform/raster/FontconfigLibrary.h"
#include "platform/raster/FreeTypeLibrary.h"
#include "platform/raster/GlyphMarks.h"
#include "platform/raster/PrerenderedFaces.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace raster {

namespace {

using Library = std::shared_ptr<FT_LibraryRec_>;

constexpr int DefaultEmPixels = 13;
// Glyph bitmaps grow with the square of the size; beyond this a request draws at this size.
constexpr int MaxEmPixels = 2048;

// One installed face file that may serve a request.
struct FaceFile {
    std::string Path;
    int Index = 0;
    bool Embolden = false; // the file is lighter than asked: thicken the outlines
    bool Oblique = false;  // the file is upright but italic was asked: slant the outlines
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The platform's own face names exist nowhere else; they stand for its proportional sans serif.
bool IsPlatformFaceName(std::string_view face) {
    return face.empty() || EqualsIgnoringCase(face, "System") ||
           EqualsIgnoringCase(face, "MS Sans Serif");
}

// The platform's sans face comes in fixed sizes, as its raster fonts did: em heights in pixels.
// The smallest is the size of the main window's figures; nothing is drawn smaller.
constexpr int RasterSizes[] = {11, 12, 13, 14, 15, 16, 18, 20, 22, 24, 26,
                               28, 32, 36, 40, 44, 48, 56, 64, 72, 80, 96};

// The family fontconfig is asked for first when the platform's face is not at its place.
constexpr const char* PlatformFamily = "DejaVu Sans Condensed";

// Weight 600 and more asks for the bold face.
bool IsBold(const FontRequest& request) {
    return request.Weight >= 600;
}

// Design-unit vertical metrics, preferring the ones Windows itself uses (OS/2 win values), so
// that cell heights come out as the platform's do.
struct DesignMetrics {
    double Ascent = 0;
    double Descent = 0;
    double LineGap = 0;
};

DesignMetrics ReadDesignMetrics(FT_Face face) {
    DesignMetrics m;
    m.Ascent = face->ascender;
    m.Descent = -face->descender;
    m.LineGap = std::max(0.0, double(face->height) - (m.Ascent + m.Descent));
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        const double hheaExtent = m.Ascent + m.Descent;
        m.Ascent = os2->usWinAscent;
        m.Descent = os2->usWinDescent;
        m.LineGap = std::max(0.0, m.LineGap - ((m.Ascent + m.Descent) - hheaExtent));
    }
    return m;
}

// One opened face file, shared by the fonts of every size made from it: opening it reads its tables
// into memory, which a second size need not do again. FreeType lets one thread at a time use a
// face, with the size of the font at hand made active.
struct SharedFace {
    SharedFace(Library library, FT_Face face) : Lib(std::move(library)), Face(face) {}
    ~SharedFace() { FT_Done_Face(Face); }
    SharedFace(const SharedFace&) = delete;
    SharedFace& operator=(const SharedFace&) = delete;

    Library Lib; // outlives the face, whoever lets go of the engine first
    FT_Face Face;
    std::mutex Mutex;
};

class FreeTypeFont final : public Font {
public:
    // `raster`: the request is for the platform's face, drawn at its fixed sizes only.
    FreeTypeFont(std::shared_ptr<SharedFace> shared, int height, const FaceFile& file, bool raster)
        : FShared(std::move(shared)), FEmbolden(file.Embolden), FOblique(file.Oblique) {
        std::unique_lock lock(FShared->Mutex);
        FT_Face face = FShared->Face;
        FT_New_Size(face, &FSize);
        FT_Activate_Size(FSize);
        const DesignMetrics design = ReadDesignMetrics(face);
        const double upem = face->units_per_EM > 0 ? face->units_per_EM : 1000;
        auto cellAt = [&](int em) {
            return int(std::lround(design.Ascent * em / upem)) +
                   int(std::lround(design.Descent * em / upem));
        };
        int em = DefaultEmPixels;
        if (raster)
            em = RasterSize(height, cellAt);
        else if (height < 0) {
            em = int(std::min<std::int64_t>(-std::int64_t(height), MaxEmPixels));
        } else if (height > 0) {
            // The largest size whose cell still fits; the cell grows with the size, so scan down.
            const int target = std::min(height, 2 * MaxEmPixels);
            em = 1;
            for (int candidate = std::min(2 * target, MaxEmPixels); candidate >= 1; --candidate)
                if (cellAt(candidate) <= target) {
                    em = candidate;
                    break;
                }
        }
        FT_Set_Pixel_Sizes(face, 0, FT_UInt(em));
        // At the smallest fixed size the face's own hinting drops strokes (the bars of "[" at 11
        // pixels) and runs accents together (the bold acute and circumflex over a capital become
        // one bar); FreeType's autohinter keeps them apart. The regular face takes its light
        // form, which moves nothing sideways; the bold face its full form, which alone keeps the
        // strokes bold, with the design's advances kept.
        if (raster && em == RasterSizes[0]) {
            if ((face->style_flags & FT_STYLE_FLAG_BOLD) == 0) {
                FLoadFlags = FT_LOAD_TARGET_LIGHT | FT_LOAD_FORCE_AUTOHINT;
            } else {
                FLoadFlags = FT_LOAD_TARGET_NORMAL | FT_LOAD_FORCE_AUTOHINT;
                FDesignAdvances = true;
            }
        }

        const double scale = em / upem;
        FMetrics.Ascent = int(std::lround(design.Ascent * scale));
        FMetrics.Descent = int(std::lround(design.Descent * scale));
        FMetrics.Height = FMetrics.Ascent + FMetrics.Descent;
        FMetrics.InternalLeading = std::max(0, FMetrics.Height - em);
        FMetrics.ExternalLeading = std::max(0, int(std::lround(design.LineGap * scale)));
        FMetrics.MaxCharWidth = int(std::ceil(face->max_advance_width * scale));
        FMetrics.UnderlinePosition =
            std::max(1, int(std::lround(-face->underline_position * scale)));
        FMetrics.UnderlineThickness =
            std::max(1, int(std::lround(face->underline_thickness * scale)));
        if (raster)
            FindTallAscenders();
        lock.unlock();
        if (FT_Get_Char_Index(face, 'x') != 0) {
            FMetrics.AveCharWidth = GlyphFor(U'x').Advance;
        } else {
            int sum = 0, count = 0;
            for (char32_t c = U'a'; c <= U'z'; ++c)
                if (FT_Get_Char_Index(face, c) != 0) {
                    sum += GlyphFor(c).Advance;
                    ++count;
                }
            FMetrics.AveCharWidth = count > 0 ? (sum + count / 2) / count : (em + 1) / 2;
        }
        if (FEmbolden)
            FMetrics.MaxCharWidth += std::max(1, em / 24);
        FMetrics.MaxCharWidth = std::max(FMetrics.MaxCharWidth, FMetrics.AveCharWidth);
    }

    ~FreeTypeFont() override {
        std::lock_guard lock(FShared->Mutex);
        FT_Done_Size(FSize);
    }
    FreeTypeFont(const FreeTypeFont&) = delete;
    FreeTypeFont& operator=(const FreeTypeFont&) = delete;

    const FontMetrics& Metrics() const override { return FMetrics; }

    const Glyph& GlyphFor(char32_t c) override {
        std::lock_guard lock(FShared->Mutex);
        auto found = FGlyphs.find(c);
        if (found != FGlyphs.end())
            return found->second;
        FT_Activate_Size(FSize);
        return FGlyphs.emplace(c, Render(c)).first->second;
    }

    std::string FamilyName() const override {
        const char* name = FShared->Face->family_name;
        return name != nullptr ? name : "";
    }

private:
    // The fixed size for a request: the largest that is not larger than asked (em height when
    // negative, cell height when positive), and the smallest when every size is larger.
    template <class CellAt> static int RasterSize(int height, const CellAt& cellAt) {
        int em = RasterSizes[0];
        if (height == 0)
            return DefaultEmPixels;
        for (int size : RasterSizes)
            if (height < 0 ? size <= -std::int64_t(height) : cellAt(size) <= height)
                em = size;
        return em;
    }

    // The top of a glyph's outline in design units, if it has one.
    std::optional<FT_Pos> DesignTop(char32_t c) const {
        FT_Face face = FShared->Face;
        const FT_UInt index = FT_Get_Char_Index(face, c);
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0)
            return std::nullopt;
        return face->glyph->metrics.horiBearingY;
    }

    // Where the lowercase ascender (the top of "l") stands above the capitals (the top of "H") in
    // the design, but both round to one pixel row, "I" and "l" become one bar. Raster fonts drew
    // the ascenders a row taller than the capitals; so do these: glyphs whose outline ends at the
    // ascender, within half the distance to either side, and whose top lands on the capitals'
    // row get one row more above the x-height (Render).
    void FindTallAscenders() {
        const std::optional<FT_Pos> cap = DesignTop(U'H');
        const std::optional<FT_Pos> ascender = DesignTop(U'l');
        if (!cap || !ascender || *ascender <= *cap || FT_Get_Char_Index(FShared->Face, 'x') == 0)
            return;
        const Glyph capital = Render(U'H');
        const Glyph x = Render(U'x');
        FAscenderLow = (*cap + *ascender + 1) / 2;
        FAscenderHigh = *ascender + (*ascender - *cap) / 2;
        FCapitalRow = capital.BearingY;
        FXHeightRow = x.BearingY;
        FTallAscenders = FCapitalRow > FXHeightRow;
    }

    // One row more for a glyph that reaches the ascender but stands as high as the capitals: the
    // row just above the x-height is drawn twice, which lengthens the stems of "l", "b", "d" and
    // the like, keeps the hook of "f" as thin as it was and lifts the dots of "i" and "j".
    void GrowAscender(char32_t c, Glyph& g) const {
        if (!FTallAscenders || g.BearingY != FCapitalRow)
            return;
        const int row = g.BearingY - FXHeightRow - 1; // from the bitmap's top
        if (row < 0 || row >= g.Height)
            return;
        const std::optional<FT_Pos> top = DesignTop(c);
        if (!top || *top < FAscenderLow || *top > FAscenderHigh)
            return;
        const auto at = g.Bits.begin() + std::ptrdiff_t(row) * g.Width;
        const std::vector<std::uint8_t> copy(at, at + g.Width);
        g.Bits.insert(at, copy.begin(), copy.end());
        ++g.Height;
        ++g.BearingY;
    }

    Glyph Render(char32_t c) {
        Glyph g;
        FT_Face face = FShared->Face;
        const FT_UInt index = FT_Get_Char_Index(face, c);
        if (FT_Load_Glyph(face, index, FLoadFlags) != 0)
            return g;
        FT_GlyphSlot slot = face->glyph;
        if (FEmbolden)
            FT_GlyphSlot_Embolden(slot);
        if (FOblique)
            FT_GlyphSlot_Oblique(slot);
        const std::optional<MarkSplit> mark = HasSeparateMark(c) ? MarkOf(slot) : std::nullopt;
        if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
            FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0)
            return g;
        const FT_Bitmap& bm = slot->bitmap;
        // The advance the hinting gives, or the design's, rounded (16.16 pixels).
        g.Advance = FDesignAdvances ? int((slot->linearHoriAdvance + 0x8000) >> 16)
                                    : int((slot->advance.x + 32) >> 6);
        g.BearingX = slot->bitmap_left;
        g.BearingY = slot->bitmap_top;
        g.Width = int(bm.width);
        g.Height = int(bm.rows);
        g.Bits.assign(std::size_t(g.Width) * g.Height, 0);
        // A negative pitch means the rows are stored bottom-up.
        const unsigned char* top =
            bm.pitch >= 0 ? bm.buffer : bm.buffer - std::ptrdiff_t(bm.pitch) * (g.Height - 1);
        for (int y = 0; y < g.Height; ++y) {
            const unsigned char* row = top + std::ptrdiff_t(bm.pitch) * y;
            for (int x = 0; x < g.Width; ++x) {
                bool on = false;
                if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
                    on = (row[x >> 3] >> (7 - (x & 7))) & 1;
                else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
                    on = row[x] >= 128;
                g.Bits[std::size_t(y) * g.Width + x] = on ? 1 : 0;
            }
        }
        GrowAscender(c, g);
        if (mark)
            SeparateMark(g, *mark, FMetrics.Ascent);
        return g;
    }

    // Where the hinted outline's mark (the dot, the diaeresis) and its letter part.
    static std::optional<MarkSplit> MarkOf(FT_GlyphSlot slot) {
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
            return std::nullopt;
        const FT_Outline& outline = slot->outline;
        std::vector<ContourSpan> spans;
        int first = 0;
        for (int contour = 0; contour < outline.n_contours; ++contour) {
            const int last = outline.contours[contour];
            ContourSpan span{outline.points[first].y, outline.points[first].y};
            for (int p = first; p <= last && p < outline.n_points; ++p) {
                span.Low = std::min(span.Low, long(outline.points[p].y));
                span.High = std::max(span.High, long(outline.points[p].y));
            }
            spans.push_back(span);
            first = last + 1;
        }
        return FindMarkSplit(spans);
    }

    std::shared_ptr<SharedFace> FShared;
    FT_Size FSize = nullptr;
    FT_Int32 FLoadFlags = FT_LOAD_TARGET_MONO;
    bool FDesignAdvances = false; // the hinting's advances are not the face's own
    bool FTallAscenders = false;  // see FindTallAscenders
    FT_Pos FAscenderLow = 0;      // design units
    FT_Pos FAscenderHigh = 0;
    int FCapitalRow = 0; // pixels above the baseline
    int FXHeightRow = 0;
    bool FEmbolden;
    bool FOblique;
    FontMetrics FMetrics;
    std::unordered_map<char32_t, Glyph> FGlyphs; // under the face's mutex
};

// FreeType's library, made when the first face opens: making it starts every module, which
// brings their code into memory, and a program whose text all comes from prerendered faces
// never needs it.
class LazyLibrary {
public:
    // Empty when FreeType cannot start.
    Library Get() {
        std::lock_guard lock(FMutex);
        if (!FMade) {
            FMade = true;
            if (FT_Library library = NewFreeTypeLibrary())
                FLibrary = Library(library, DoneFreeTypeLibrary);
        }
        return FLibrary;
    }

private:
    std::mutex FMutex;
    bool FMade = false;
    Library FLibrary;
};

// The file's face, when it opens as a scalable one.
std::shared_ptr<SharedFace> OpenScalableFace(LazyLibrary& lazy, const FaceFile& file) {
    const Library library = lazy.Get();
    FT_Face face = nullptr;
    if (!library || OpenFaceFile(library.get(), file.Path.c_str(), file.Index, &face) != 0)
        return nullptr;
    if (!FT_IS_SCALABLE(face)) {
        FT_Done_Face(face);
        return nullptr;
    }
    return std::make_shared<SharedFace>(library, face);
}

// The font of one file at one height, with a face of its own.
std::shared_ptr<Font> OpenFreeTypeFont(LazyLibrary& library, const FaceFile& file, int height,
                                       bool raster) {
    std::shared_ptr<SharedFace> face = OpenScalableFace(library, file);
    return face ? std::make_shared<FreeTypeFont>(std::move(face), height, file, raster) : nullptr;
}

class FreeTypeEngine final : public FontEngine {
public:
    explicit FreeTypeEngine(std::string_view prerendered = {}) : FAhead(prerendered) {}

    ~FreeTypeEngine() override {
        if (FConfig != nullptr)
            FFc->FcConfigDestroy(FConfig);
    }
    FreeTypeEngine(const FreeTypeEngine&) = delete;
    FreeTypeEngine& operator=(const FreeTypeEngine&) = delete;

    std::shared_ptr<Font> Open(const FontRequest& request) override {
        std::lock_guard lock(FMutex);
        const bool bold = IsBold(request);
        const auto key = std::make_tuple(request.Face, request.Height, bold, request.Italic);
        auto cached = FFonts.find(key);
        if (cached != FFonts.end())
            return cached->second;
        std::shared_ptr<Font> font =
            OpenUncached(request.Face, request.Height, bold, request.Italic);
        FFonts.emplace(key, font);
        return font;
    }

    // The request rendered from the file it lands on, whatever the table holds; nothing when it
    // lands on no installed file or asks for a face by name, which a table does not serve.
    std::optional<RenderedFace> RenderAhead(const FontRequest& request) {
        if (!IsPlatformFaceName(request.Face))
            return std::nullopt;
        std::lock_guard lock(FMutex);
        const bool bold = IsBold(request);
        FaceFile chosen;
        std::shared_ptr<Font> font =
            OpenUncached(request.Face, request.Height, bold, request.Italic, &chosen);
        if (chosen.Path.empty())
            return std::nullopt;
        std::optional<FaceFingerprint> fingerprint = ReadFaceFingerprint(chosen.Path);
        if (!fingerprint || chosen.Index != 0)
            return std::nullopt;
        RenderedFace face;
        face.Path = chosen.Path;
        face.Embolden = chosen.Embolden;
        face.Oblique = chosen.Oblique;
        face.Height = request.Height;
        face.Fingerprint = *fingerprint;
        face.Family = font->FamilyName();
        face.Metrics = font->Metrics();
        for (char32_t c : PrerenderedCharacters())
            face.Glyphs.emplace_back(c, font->GlyphFor(c));
        return face;
    }

private:
    // `chosen`, when given, learns the file that serves the font (left empty for the built-in
    // face); the file's table entry is then passed over, so that FreeType renders it.
    std::shared_ptr<Font> OpenUncached(const std::string& face, int height, bool bold, bool italic,
                                       FaceFile* chosen = nullptr) {
        const bool raster = IsPlatformFaceName(face);
        const std::string family = raster ? std::string() : face;
        const auto key = std::make_tuple(family, bold, italic);
        auto known = FFiles.find(key);
        if (known == FFiles.end()) {
            std::vector<FaceFile> files;
            if (family.empty())
                files = DependencyFiles(bold, italic);
            if (files.empty())
                files = FindFiles(family, bold, italic);
            known = FFiles.emplace(key, std::move(files)).first;
        }
        for (const FaceFile& file : known->second)
            if (auto font = TryOpen(file, height, raster, chosen))
                return font;
        for (const FaceFile& file : AnyInstalledFiles())
            if (auto font = TryOpen(file, height, raster, chosen))
                return font;
        return CreateFixedFont(FixedFaceSpec{});
    }

    // The table holds the platform's face at its sizes: a face asked for by name is rendered.
    std::shared_ptr<Font> TryOpen(const FaceFile& file, int height, bool raster, FaceFile* chosen) {
        if (raster && chosen == nullptr && file.Index == 0) {
            const PrerenderedFaces::Face* ahead =
                FAhead.Find(file.Path, file.Embolden, file.Oblique, height);
            if (ahead != nullptr && FingerprintOf(file.Path) == ahead->Fingerprint) {
                // A character outside the table opens the face on its own: by then the engine
                // may be gone, and the font only needs the library.
                return MakePrerenderedFont(*ahead, [library = FLibrary, file, height] {
                    return OpenFreeTypeFont(*library, file, height, true);
                });
            }
        }
        const auto key = std::make_pair(file.Path, file.Index);
        auto opened = FFaces.find(key);
        if (opened == FFaces.end()) {
            std::shared_ptr<SharedFace> face = OpenScalableFace(*FLibrary, file);
            if (!face)
                return nullptr;
            opened = FFaces.emplace(key, std::move(face)).first;
        }
        if (chosen != nullptr)
            *chosen = file;
        return std::make_shared<FreeTypeFont>(opened->second, height, file, raster);
    }

    const std::optional<FaceFingerprint>& FingerprintOf(const std::string& path) {
        auto known = FFingerprints.find(path);
        if (known == FFingerprints.end())
            known = FFingerprints.emplace(path, ReadFaceFingerprint(path)).first;
        return known->second;
    }

    // The platform's faces land on DejaVu Sans Condensed, whose advances keep the forms' designed
    // widths, at the place its package puts it; DejaVu Sans of the core package serves when that
    // is missing. Taking the files from there spares starting fontconfig, which is most of the
    // program's start-up and a good part of its memory. An explicit fontconfig configuration
    // (FONTCONFIG_FILE) and a system without those files go through fontconfig instead.
    static std::vector<FaceFile> DependencyFiles(bool bold, bool italic) {
        if (std::getenv("FONTCONFIG_FILE") != nullptr)
            return {};
        static constexpr const char* Folder = "/usr/share/fonts/truetype/dejavu/";
        static constexpr const char* Families[] = {"DejaVuSansCondensed", "DejaVuSans"};
        const char* styles[2][2] = {{".ttf", "-Oblique.ttf"}, {"-Bold.ttf", "-BoldOblique.ttf"}};
        std::vector<FaceFile> files;
        auto add = [&](const char* family, const char* style, bool embolden, bool oblique) {
            FaceFile file;
            file.Path = std::string(Folder) + family + style;
            file.Embolden = embolden;
            file.Oblique = oblique;
            if (access(file.Path.c_str(), R_OK) == 0)
                files.push_back(file);
        };
        for (const char* family : Families) {
            add(family, styles[bold][italic], false, false);
            if (italic)
                add(family, styles[bold][0], false, true); // the upright file, slanted
            if (bold)
                add(family, styles[0][italic], true, false); // the normal file, thickened
        }
        return files;
    }

    FcConfig* Config() {
        if (FConfig == nullptr && (FFc = LoadFontconfig()) != nullptr)
            FConfig = FFc->FcInitLoadConfigAndFonts();
        return FConfig;
    }

    // The installed faces that best match, best first. An empty family asks for the platform's
    // condensed sans and then any sans serif.
    std::vector<FaceFile> FindFiles(const std::string& family, bool bold, bool italic) {
        std::vector<FaceFile> files;
        FcConfig* config = Config();
        if (config == nullptr)
            return files;
        const FontconfigLibrary& fc = *FFc;
        FcPattern* pattern = fc.FcPatternCreate();
        // The platform's face asks for the condensed sans first, as the direct path does.
        const std::string asked = family.empty() ? std::string(PlatformFamily) : family;
        fc.FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(asked.c_str()));
        // After the asked-for family, so that an unknown name lands on the sans serif too.
        fc.FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
        fc.FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        fc.FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        fc.FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        fc.FcConfigSubstitute(config, pattern, FcMatchPattern);
        fc.FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcFontSet* sorted = fc.FcFontSort(config, pattern, FcFalse, nullptr, &result);
        if (sorted != nullptr) {
            // A handful is plenty: the rest only matter if the best files are all unreadable,
            // and then any installed face will do.
            const int count = std::min(sorted->nfont, 8);
            for (int i = 0; i < count; ++i) {
                FcPattern* match = fc.FcFontRenderPrepare(config, pattern, sorted->fonts[i]);
                if (match == nullptr)
                    continue;
                if (auto file = Describe(fc, match, bold, italic))
                    files.push_back(*file);
                fc.FcPatternDestroy(match);
            }
            fc.FcFontSetDestroy(sorted);
        }
        fc.FcPatternDestroy(pattern);
        return files;
    }

    static std::optional<FaceFile> Describe(const FontconfigLibrary& fc, FcPattern* match,
                                            bool bold, bool italic) {
        FcChar8* path = nullptr;
        if (fc.FcPatternGetString(match, FC_FILE, 0, &path) != FcResultMatch || path == nullptr)
            return std::nullopt;
        FaceFile file;
        file.Path = reinterpret_cast<const char*>(path);
        int index = 0;
        if (fc.FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
            file.Index = index;
        int weight = FC_WEIGHT_REGULAR;
        fc.FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        int slant = FC_SLANT_ROMAN;
        fc.FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        file.Embolden = bold && weight < FC_WEIGHT_DEMIBOLD;
        file.Oblique = italic && slant == FC_SLANT_ROMAN;
        return file;
    }

    std::vector<FaceFile> AnyInstalledFiles() {
        std::vector<FaceFile> files;
        FcConfig* config = Config();
        if (config == nullptr)
            return files;
        const FontconfigLibrary& fc = *FFc;
        FcPattern* pattern = fc.FcPatternCreate();
        FcObjectSet* objects = fc.FcObjectSetBuild(FC_FILE, FC_INDEX, nullptr);
        FcFontSet* all = fc.FcFontList(config, pattern, objects);
        if (all != nullptr) {
            for (int i = 0; i < all->nfont; ++i)
                if (auto file = Describe(fc, all->fonts[i], false, false))
                    files.push_back(*file);
            fc.FcFontSetDestroy(all);
        }
        fc.FcObjectSetDestroy(objects);
        fc.FcPatternDestroy(pattern);
        return files;
    }

    std::mutex FMutex;
    std::shared_ptr<LazyLibrary> FLibrary = std::make_shared<LazyLibrary>();
    const FontconfigLibrary* FFc = nullptr; // loaded with the first configuration
    FcConfig* FConfig = nullptr;
    // Fonts stay open for the engine's lifetime: a program asks for a handful of them, again and
    // again, and reopening would mean reading the face file each time.
    std::map<std::tuple<std::string, int, bool, bool>, std::shared_ptr<Font>> FFonts;
    std::map<std::tuple<std::string, bool, bool>, std::vector<FaceFile>> FFiles;
    std::map<std::pair<std::string, int>, std::shared_ptr<SharedFace>> FFaces;
    PrerenderedFaces FAhead;
    std::map<std::string, std::optional<FaceFingerprint>> FFingerprints;
};

} // namespace

std::unique_ptr<FontEngine> CreateFreeTypeEngine(std::string_view prerenderedFaces) {
    return std::make_unique<FreeTypeEngine>(prerenderedFaces);
}

std::string RenderFacesAhead(const std::vector<FontRequest>& requests) {
    FreeTypeEngine engine;
    std::vector<RenderedFace> faces;
    for (const FontRequest& request : requests)
        if (std::optional<RenderedFace> face = engine.RenderAhead(request))
            faces.push_back(std::move(*face));
    return WritePrerenderedFaces(faces);
}

} // namespace raster
