/*
 * Tests glyphs rendered ahead of time, from the bytes of their table up to the fonts an engine
 * opens with it. Made-up faces are written to a table and read back, whole and damaged, and small
 * hand-built font files check the fingerprint that ties a table to a font file. The last tests
 * give a table to a FreeType engine and compare its fonts with those of an engine without one.
 * Those need an installed font and skip themselves where none can be rendered.
 */
#include "platform/raster/PrerenderedFaces.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace raster {
namespace {

// Compares field by field so that a failure shows which metric differs; the text in what tells
// which face or case it was.
void ExpectSameMetrics(const FontMetrics& a, const FontMetrics& b, const std::string& what) {
    EXPECT_EQ(a.Height, b.Height) << what;
    EXPECT_EQ(a.Ascent, b.Ascent) << what;
    EXPECT_EQ(a.Descent, b.Descent) << what;
    EXPECT_EQ(a.InternalLeading, b.InternalLeading) << what;
    EXPECT_EQ(a.ExternalLeading, b.ExternalLeading) << what;
    EXPECT_EQ(a.AveCharWidth, b.AveCharWidth) << what;
    EXPECT_EQ(a.MaxCharWidth, b.MaxCharWidth) << what;
    EXPECT_EQ(a.UnderlinePosition, b.UnderlinePosition) << what;
    EXPECT_EQ(a.UnderlineThickness, b.UnderlineThickness) << what;
}

// Returns a bool instead of checking by itself, so the caller can add the character or case to the
// message.
bool SameGlyph(const Glyph& a, const Glyph& b) {
    return a.Width == b.Width && a.Height == b.Height && a.BearingX == b.BearingX &&
           a.BearingY == b.BearingY && a.Advance == b.Advance && a.Bits == b.Bits;
}

// Bits gets one entry a pixel, each 0 or 1, row after row without padding. The formula gives 3, 0,
// 2, 4, 1 for i = 0 to 4, so the pattern 0 1 0 0 1 repeats. A glyph of size 0 by 0, like the space
// below, has no bits but still an advance.
Glyph MakeGlyph(int width, int height, int bearingX, int bearingY, int advance) {
    Glyph g{width, height, bearingX, bearingY, advance, {}};
    for (int i = 0; i < width * height; ++i)
        g.Bits.push_back(std::uint8_t((i * 7 + 3) % 5 < 2)); // a pattern no face draws
    return g;
}

// Embolden keeps its default, which the lookups rely on when they pass false for it. The glyphs
// are deliberately listed out of code point order, and a later test picks 'a' by its index 3, so
// adding or moving an entry here affects that test.
RenderedFace SyntheticFace(std::string path, int height) {
    RenderedFace face;
    face.Path = std::move(path);
    face.Oblique = true;
    face.Height = height;
    face.Fingerprint = {123456789012ull, 0xB1B0AFBAu};
    face.Family = "Testing Sans";
    face.Metrics = {17, 13, 4, 3, 1, 6, 15, 2, 1};
    face.Glyphs = {{U'b', MakeGlyph(5, 9, -1, 9, 6)},
                   {U' ', MakeGlyph(0, 0, 0, 0, 4)},
                   {U'\u20AC', MakeGlyph(7, 3, 0, 2, 8)}, // 21 pixels: a partly used last byte
                   {U'a', MakeGlyph(6, 6, 0, 6, 7)}};
    return face;
}

TEST(PrerenderedFaceTable, ReadsBackWhatWasWritten) {
    const std::vector<RenderedFace> faces = {SyntheticFace("/fonts/one.ttf", -11),
                                             SyntheticFace("/fonts/two.ttf", 16)};
    const std::string table = WritePrerenderedFaces(faces);
    const PrerenderedFaces read(table);
    ASSERT_EQ(read.Count(), 2u);
    // Embedded gets a bare pointer, so it has to take the length from the table's own bytes; the
    // result must cover the whole table, zero bytes included.
    EXPECT_EQ(PrerenderedFaces::Embedded(table.c_str()).size(), table.size());
    for (const RenderedFace& written : faces) {
        const PrerenderedFaces::Face* face =
            read.Find(written.Path, written.Embolden, written.Oblique, written.Height);
        ASSERT_NE(face, nullptr) << written.Path;
        EXPECT_EQ(face->Fingerprint, written.Fingerprint);
        EXPECT_EQ(face->Family, written.Family);
        ExpectSameMetrics(face->Metrics, written.Metrics, written.Path);
        for (const auto& [c, glyph] : written.Glyphs) {
            std::optional<Glyph> back = PrerenderedFaces::GlyphOf(*face, c);
            ASSERT_TRUE(back.has_value()) << std::uint32_t(c);
            EXPECT_TRUE(SameGlyph(*back, glyph)) << std::uint32_t(c);
        }
        // The face has 'a' and 'b' but not 'c', so the lookup must give no value instead of a
        // neighbouring glyph.
        EXPECT_FALSE(PrerenderedFaces::GlyphOf(*face, U'c').has_value());
    }
    // Each key part tells faces apart.
    EXPECT_EQ(read.Find("/fonts/one.ttf", false, true, 16), nullptr);
    EXPECT_EQ(read.Find("/fonts/one.ttf", true, true, -11), nullptr);
    EXPECT_EQ(read.Find("/fonts/one.ttf", false, false, -11), nullptr);
    EXPECT_EQ(read.Find("/fonts/three.ttf", false, true, -11), nullptr);
}

// A damaged table must never be read past its end, whichever byte it stops at or is wrong in.
TEST(PrerenderedFaceTable, ADamagedTableYieldsOnlyWholeFacesAndGlyphsThatFit) {
    const std::string table = WritePrerenderedFaces(
        {SyntheticFace("/fonts/one.ttf", -11), SyntheticFace("/fonts/two.ttf", 16)});
    // The results are dropped because damaged bytes may decode to anything; what counts is that
    // walking the faces and glyphs stays inside the string.
    const auto readAll = [](const PrerenderedFaces& faces) {
        for (std::size_t i = 0; i < faces.Count(); ++i)
            for (char32_t c : {U' ', U'a', U'b', U'\u20AC'})
                PrerenderedFaces::GlyphOf(faces.At(i), c);
    };
    for (std::size_t length = 0; length < table.size(); ++length) {
        // Cut short: the stated length no longer fits, so nothing is read.
        const std::string cut = table.substr(0, length);
        const PrerenderedFaces faces(cut);
        EXPECT_EQ(faces.Count(), 0u) << length;
        // Cut short with the length made to match: the faces before the cut are whole.
        std::string shortened = cut;
        // Bytes 4 to 7 hold the table's length, lowest byte first, so a cut below 8 bytes has no
        // whole field to patch. A cut at 300, which is 0x12C, stores 2C 01 00 00.
        if (shortened.size() >= 8) {
            for (int i = 0; i < 4; ++i)
                shortened[4 + std::size_t(i)] = char((length >> (8 * i)) & 0xFF);
            const PrerenderedFaces partial(shortened);
            // How many faces are left depends on where the cut falls, so only the number written
            // serves as a bound.
            EXPECT_LE(partial.Count(), 2u);
            readAll(partial);
        }
    }
    // Starts after the mark and the length so that both stay as written and the damage lies in the
    // body. One byte at a time has all its bits inverted, for example 0x0B to 0xF4, which turns
    // small counts and offsets into large ones.
    for (std::size_t at = 8; at < table.size(); ++at) {
        std::string damaged = table;
        damaged[at] = char(~damaged[at]);
        const PrerenderedFaces faces(damaged);
        readAll(faces);
    }
    // Only the four bytes of the mark differ here; the stated length still fits, yet no face may
    // be read.
    EXPECT_EQ(PrerenderedFaces(std::string("VPF0") + table.substr(4)).Count(), 0u);
    EXPECT_TRUE(PrerenderedFaces::Embedded("not a table").empty());
}

// Gives each test its own folder, named after the process and the test, so that tests run in
// parallel processes do not share files.
class FaceFiles : public testing::Test {
protected:
    void SetUp() override {
        FDir = std::filesystem::temp_directory_path() /
               ("vantrel-faces-" + std::to_string(getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(FDir);
    }
    void TearDown() override { std::filesystem::remove_all(FDir); }

    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (FDir / name).string();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is returned. Writing the same name again replaces the contents,
        // which the loop over unreadable files relies on.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path FDir;
};

// Puts the highest byte first, the order sfnt files use: 0x5F0F3CF5 becomes 5F 0F 3C F5.
std::string Big32(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// An sfnt header with the given tables, each 16 bytes of directory entry; only 'head' gets a body.
std::string Sfnt(std::uint32_t version, const std::vector<std::string>& tags,
                 std::uint32_t adjustment) {
    std::string bytes = Big32(version);
    // The table count is a 16-bit number, written as a zero byte and the count. The six bytes
    // after it are the directory's search fields, left at zero; with the version they complete the
    // 12-byte header.
    bytes += {char(0), char(tags.size()), 0, 0, 0, 0, 0, 0};
    // The body follows the header and the directory: with three tags it starts at 12 + 48 = 60.
    const std::uint32_t body = 12 + 16 * std::uint32_t(tags.size());
    // Each entry is tag, checksum, offset and length. All entries point at the same 54 bytes, so a
    // reader that picks the wrong tag would still find a plausible body.
    for (const std::string& tag : tags)
        bytes += tag + Big32(0) + Big32(body) + Big32(54);
    // Three numbers of four bytes and 42 zeros make up the 54 bytes. The adjustment lies at offset
    // 8, its place in a head table.
    bytes += Big32(0x00010000) + Big32(0x00010000) + Big32(adjustment) + std::string(42, '\0');
    return bytes;
}

TEST_F(FaceFiles, FingerprintIsTheSizeAndTheHeadTablesChecksumAdjustment) {
    const std::string trueType = Sfnt(0x00010000, {"cmap", "head", "loca"}, 0x5F0F3CF5u);
    auto fingerprint = ReadFaceFingerprint(Write("a.ttf", trueType));
    ASSERT_TRUE(fingerprint.has_value());
    // The size is that of the whole file, here 60 + 54 = 114 bytes, not that of the head table.
    EXPECT_EQ(fingerprint->Size, trueType.size());
    EXPECT_EQ(fingerprint->ChecksumAdjustment, 0x5F0F3CF5u);
    EXPECT_TRUE(ReadFaceFingerprint(Write("b.otf", Sfnt(0x4F54544F, {"head"}, 7))).has_value());

    struct Case {
        const char* What;
        std::string Bytes;
    };
    // The cuts are placed with care. The first 30 bytes end two bytes into the second directory
    // entry, the one for head. Taking 50 from 114 leaves 64 bytes, so only four of the body remain
    // and the adjustment at its offset 8 is gone.
    const Case unreadable[] = {
        {"a collection", Sfnt(0x74746366, {"head"}, 7)},
        {"no head table", Sfnt(0x00010000, {"cmap", "loca"}, 7)},
        {"a directory cut short", trueType.substr(0, 30)},
        {"a head table cut short", trueType.substr(0, trueType.size() - 50)},
        {"text", "not a font at all"},
        {"nothing", ""},
    };
    for (const Case& c : unreadable)
        EXPECT_FALSE(ReadFaceFingerprint(Write("x.ttf", c.Bytes)).has_value()) << c.What;
    EXPECT_FALSE(ReadFaceFingerprint((FDir / "missing.ttf").string()).has_value());
    // A folder exists, unlike the missing file before it, but must give no fingerprint either.
    EXPECT_FALSE(ReadFaceFingerprint(FDir.string()).has_value());
}

// The fonts the program embeds, rendered on this machine.
const std::vector<FontRequest> PlatformFonts = {{"System", 16, 700, false},
                                                {"MS Sans Serif", -11, 400, false},
                                                {"MS Sans Serif", -11, 700, false},
                                                {"MS Sans Serif", -8, 400, false}};

TEST(PrerenderedFonts, DrawExactlyAsFreeTypeDoes) {
    const std::string table = RenderFacesAhead(PlatformFonts);
    if (PrerenderedFaces(table).Count() == 0)
        GTEST_SKIP() << "no installed face to render";
    // Once a single face could be rendered, each request must have its own entry: the four differ
    // in name, height or weight.
    EXPECT_EQ(PrerenderedFaces(table).Count(), PlatformFonts.size());
    // The plain engine has no table and serves as the reference; the other gets the same requests
    // with the table at hand, and metrics, family name and glyphs must agree exactly.
    auto plain = CreateFreeTypeEngine();
    auto ahead = CreateFreeTypeEngine(table);
    std::u32string characters = PrerenderedCharacters();
    characters += U"\u03A9\u2192\u4E00"; // outside the table: drawn by FreeType
    for (const FontRequest& request : PlatformFonts) {
        const std::string what = request.Face + " " + std::to_string(request.Height);
        auto expected = plain->Open(request);
        auto font = ahead->Open(request);
        ExpectSameMetrics(font->Metrics(), expected->Metrics(), what);
        EXPECT_EQ(font->FamilyName(), expected->FamilyName()) << what;
        for (char32_t c : characters)
            EXPECT_TRUE(SameGlyph(font->GlyphFor(c), expected->GlyphFor(c)))
                << what << " U+" << std::hex << std::uint32_t(c);
    }
}

// A table made for the installed file with made-up glyphs: seeing them proves the table served.
TEST(PrerenderedFonts, ServeTheTableOnlyForTheFileAndSizeItWasMadeFrom) {
    const FontRequest request{"MS Sans Serif", -11, 400, false};
    const std::string real = RenderFacesAhead({request});
    const PrerenderedFaces rendered(real);
    if (rendered.Count() == 0)
        GTEST_SKIP() << "no installed face to render";
    const PrerenderedFaces::Face& installed = rendered.At(0);
    auto plain = CreateFreeTypeEngine();
    auto expected = plain->Open(request);

    struct Case {
        const char* What;
        bool SizeChanged;
        bool ChecksumChanged;
        int Height;
        bool Served;
    };
    // The request stays at height -11 throughout. In the last case the table holds height -12
    // instead, so it has nothing for the request although the file matches.
    const Case cases[] = {
        {"the same file and size", false, false, -11, true},
        {"a file of another length", true, false, -11, false},
        {"a file with another checksum", false, true, -11, false},
        {"another size", false, false, -12, false},
    };
    for (const Case& c : cases) {
        // Takes path, style and fingerprint from the installed face, so the table matches the
        // request except for what the case changes.
        RenderedFace face = SyntheticFace(std::string(installed.Path), c.Height);
        face.Oblique = installed.Oblique;
        face.Embolden = installed.Embolden;
        face.Fingerprint = installed.Fingerprint;
        // One byte more, or one flipped bit in the checksum, is enough to make the table stale.
        face.Fingerprint.Size += c.SizeChanged ? 1 : 0;
        face.Fingerprint.ChecksumAdjustment ^= c.ChecksumChanged ? 1 : 0;
        const std::string table = WritePrerenderedFaces({face});
        auto engine = CreateFreeTypeEngine(table);
        auto font = engine->Open(request);
        const Glyph& a = font->GlyphFor(U'a');
        if (c.Served) {
            ExpectSameMetrics(font->Metrics(), face.Metrics, c.What);
            EXPECT_EQ(font->FamilyName(), "Testing Sans") << c.What;
            // Index 3 is the entry for 'a' in SyntheticFace.
            EXPECT_TRUE(SameGlyph(a, face.Glyphs[3].second)) << c.What;
            // Not in the table: FreeType draws it, once the table's font has outlived its engine.
            engine.reset();
            EXPECT_TRUE(SameGlyph(font->GlyphFor(U'x'), expected->GlyphFor(U'x'))) << c.What;
        } else {
            // When the table does not match, metrics and glyphs must both come from FreeType; a
            // mix of the two would give wrong text layout.
            ExpectSameMetrics(font->Metrics(), expected->Metrics(), c.What);
            EXPECT_TRUE(SameGlyph(a, expected->GlyphFor(U'a'))) << c.What;
        }
    }
}

// The table holds the platform's face at its fixed sizes; a face asked for by its name comes in
// every size, so the table neither holds it nor serves it, even from the same file.
TEST(PrerenderedFonts, HoldOnlyThePlatformsFace) {
    const FontRequest platform{"MS Sans Serif", -11, 400, false};
    const std::string real = RenderFacesAhead({platform});
    const PrerenderedFaces rendered(real);
    if (rendered.Count() == 0)
        GTEST_SKIP() << "no installed face to render";
    auto plain = CreateFreeTypeEngine();
    const std::string family = plain->Open(platform)->FamilyName();
    // Height, weight and slant equal those of the platform request, so the face name alone makes
    // the difference.
    const FontRequest byName{family + " Condensed", -11, 400, false};
    EXPECT_EQ(PrerenderedFaces(RenderFacesAhead({byName})).Count(), 0u);

    RenderedFace face = SyntheticFace(std::string(rendered.At(0).Path), -11);
    face.Oblique = rendered.At(0).Oblique;
    face.Embolden = rendered.At(0).Embolden;
    face.Fingerprint = rendered.At(0).Fingerprint;
    const std::string table = WritePrerenderedFaces({face});
    auto engine = CreateFreeTypeEngine(table);
    // The family name shows where a font came from, as "Testing Sans" is written only into the
    // table.
    EXPECT_EQ(engine->Open(platform)->FamilyName(), "Testing Sans");
    EXPECT_NE(engine->Open(byName)->FamilyName(), "Testing Sans");
}

} // namespace
} // namespace raster
