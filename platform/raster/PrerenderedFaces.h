#pragma once
// Faces rendered ahead of time. The platform's standard fonts come as bitmaps, as its raster fonts
// did: the build renders them at their sizes from the installed face files, the program embeds
// the result, and its first text then needs no font engine (opening a face and running its
// hinting programs was a third of the work before the first frame). A table is used only while
// the face file it was made from is unchanged.
#include "platform/raster/Font.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace raster {

// What tells one face file's contents from another's: the file's size and the checksum
// adjustment of its 'head' table, which the font's tools compute over the whole file.
struct FaceFingerprint {
    std::uint64_t Size = 0;
    std::uint32_t ChecksumAdjustment = 0;
    friend bool operator==(const FaceFingerprint&, const FaceFingerprint&) = default;
};
// Nothing for a file that cannot be read or is no single TrueType or OpenType face.
std::optional<FaceFingerprint> ReadFaceFingerprint(const std::string& path);

// One face file at one requested height, as the build renders it.
struct RenderedFace {
    std::string Path;
    bool Embolden = false;
    bool Oblique = false;
    int Height = 0; // the request's: < 0 em pixels, > 0 cell height
    FaceFingerprint Fingerprint;
    std::string Family;
    FontMetrics Metrics;
    std::vector<std::pair<char32_t, Glyph>> Glyphs;
};

// The table as the program embeds it; its first bytes hold its length.
std::string WritePrerenderedFaces(const std::vector<RenderedFace>& faces);

// The faces of a table, read in place: the bytes must outlive the object. A malformed table
// yields the faces before the fault; a glyph record that does not fit is never served.
class PrerenderedFaces {
public:
    struct Face {
        std::string_view Path;
        bool Embolden = false;
        bool Oblique = false;
        int Height = 0;
        FaceFingerprint Fingerprint;
        std::string_view Family;
        FontMetrics Metrics;
        std::string_view Index;  // sorted (character, offset) pairs
        std::string_view Glyphs; // the records the offsets point into
    };

    PrerenderedFaces() = default;
    explicit PrerenderedFaces(std::string_view table);
    // A table embedded in the program, whose length is known only from its own first bytes.
    static std::string_view Embedded(const char* bytes);

    const Face* Find(std::string_view path, bool embolden, bool oblique, int height) const;
    std::size_t Count() const { return FFaces.size(); }
    const Face& At(std::size_t i) const { return FFaces[i]; }
    // The character's glyph in the face; nothing for a character the table does not hold.
    static std::optional<Glyph> GlyphOf(const Face& face, char32_t c);

private:
    std::vector<Face> FFaces;
};

// A font drawn from a prerendered face. A character the table does not hold comes from the font
// that `open` makes, called at the first such character; nothing from it draws nothing.
std::shared_ptr<Font> MakePrerenderedFont(const PrerenderedFaces::Face& face,
                                          std::function<std::shared_ptr<Font>()> open);

// The characters the build renders: printable ASCII, the printable Latin-1 supplement and the
// euro sign, which cover the platform's and the program's texts.
std::u32string PrerenderedCharacters();

// The table of the given fonts, each rendered from the face file the FreeType engine chooses for
// it, with the prerendered characters. Fonts whose file cannot be fingerprinted are left out, and
// so are faces asked for by name: the table serves the platform's face at its fixed sizes.
std::string RenderFacesAhead(const std::vector<FontRequest>& requests);

} // namespace raster
