#include "platform/raster/PrerenderedFaces.h"

#include "platform/raster/LittleEndian.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace raster {

namespace {

// The table's layout, all numbers little-endian:
//   "VPF1", u32 length of the whole table, u32 number of faces, then each face:
//   u16 + bytes path, u8 flags (1 embolden, 2 oblique), i32 height, u64 file size,
//   u32 checksum adjustment, u16 + bytes family, nine i32 metrics, u32 glyph count,
//   that many (u32 character, u32 offset) sorted by character, u32 + bytes glyph records.
// A glyph record: i16 width, height, bearing x, bearing y, advance, then the pixels row by row,
// one bit each, the first pixel in the lowest bit, padded to a whole byte at the end.
constexpr std::string_view Magic = "VPF1";
constexpr std::size_t HeaderSize = 8;
constexpr std::size_t IndexEntrySize = 8;
// A glyph larger than this is no glyph of a standard size: the record is taken as damaged.
constexpr int MaxGlyphSide = 512;

void PutText(std::string& out, std::string_view text) {
    const std::size_t length = std::min<std::size_t>(text.size(), 0xFFFF);
    AppendLittle(out, length, 2);
    out.append(text.substr(0, length));
}

// Reads the table front to back; any read past its end fails and stays failed.
class Reader {
public:
    explicit Reader(std::string_view bytes) : FBytes(bytes) {}
    bool Ok() const { return FOk; }
    std::string_view Take(std::size_t n) {
        if (!FOk || FBytes.size() - FPos < n) {
            FOk = false;
            return {};
        }
        std::string_view part = FBytes.substr(FPos, n);
        FPos += n;
        return part;
    }
    std::uint64_t Number(std::size_t n) { return LittleNumber(Take(n)); }
    std::int16_t I16() { return std::int16_t(std::uint16_t(Number(2))); }
    std::int32_t I32() { return std::int32_t(std::uint32_t(Number(4))); }
    std::string_view Text() { return Take(std::size_t(Number(2))); }

private:
    std::string_view FBytes;
    std::size_t FPos = 0;
    bool FOk = true;
};

std::uint32_t BigU32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           p[3];
}

bool ReadExactly(int fd, void* buffer, std::size_t size, off_t offset) {
    return pread(fd, buffer, size, offset) == ssize_t(size);
}

class PrerenderedFont final : public Font {
public:
    PrerenderedFont(const PrerenderedFaces::Face& face, std::function<std::shared_ptr<Font>()> open)
        : FFace(face), FOpen(std::move(open)) {}

    const FontMetrics& Metrics() const override { return FFace.Metrics; }

    const Glyph& GlyphFor(char32_t c) override {
        // The texts of a tick ask for some thirty glyphs: those of the first codes, once found,
        // come from a table without the lock and the hash. The map's entries never move.
        const bool direct = c < FDirect.size();
        if (direct)
            if (const Glyph* known = FDirect[c].load(std::memory_order_acquire))
                return *known;
        std::lock_guard lock(FMutex);
        auto found = FGlyphs.find(c);
        if (found == FGlyphs.end())
            if (std::optional<Glyph> glyph = PrerenderedFaces::GlyphOf(FFace, c))
                found = FGlyphs.emplace(c, std::move(*glyph)).first;
        if (found != FGlyphs.end()) {
            if (direct)
                FDirect[c].store(&found->second, std::memory_order_release);
            return found->second;
        }
        if (!FFallback && FOpen) {
            FFallback = FOpen();
            FOpen = nullptr; // once: a face that failed to open fails again
        }
        if (FFallback)
            return FFallback->GlyphFor(c);
        return FGlyphs.emplace(c, Glyph{}).first->second;
    }

    std::string FamilyName() const override { return std::string(FFace.Family); }

private:
    const PrerenderedFaces::Face FFace; // its texts lie in the table's bytes, which outlive us
    std::mutex FMutex;
    std::function<std::shared_ptr<Font>()> FOpen;
    std::shared_ptr<Font> FFallback;
    std::unordered_map<char32_t, Glyph> FGlyphs;
    std::array<std::atomic<const Glyph*>, 256> FDirect{}; // entries of FGlyphs by code
};

} // namespace

std::optional<FaceFingerprint> ReadFaceFingerprint(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    std::optional<FaceFingerprint> result;
    struct stat info {};
    unsigned char header[12];
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ReadExactly(fd, header, 12, 0)) {
        const std::uint32_t version = BigU32(header);
        // TrueType outlines, OpenType ones, or the old Apple tag; a collection ('ttcf') holds
        // several faces and has no single head table.
        if (version == 0x00010000 || version == 0x4F54544F || version == 0x74727565) {
            const unsigned tables = (unsigned(header[4]) << 8) | header[5];
            std::vector<unsigned char> directory(std::size_t(tables) * 16);
            if (ReadExactly(fd, directory.data(), directory.size(), 12)) {
                for (unsigned i = 0; i < tables; ++i) {
                    const unsigned char* entry = directory.data() + std::size_t(i) * 16;
                    if (std::memcmp(entry, "head", 4) != 0)
                        continue;
                    unsigned char adjustment[4];
                    if (ReadExactly(fd, adjustment, 4, off_t(BigU32(entry + 8)) + 8))
                        result = FaceFingerprint{std::uint64_t(info.st_size), BigU32(adjustment)};
                    break;
                }
            }
        }
    }
    close(fd);
    return result;
}

std::string WritePrerenderedFaces(const std::vector<RenderedFace>& faces) {
    std::string out(Magic);
    AppendLittle(out, 0, 4); // the length, filled in at the end
    AppendLittle(out, faces.size(), 4);
    for (const RenderedFace& face : faces) {
        PutText(out, face.Path);
        AppendLittle(out, (face.Embolden ? 1 : 0) | (face.Oblique ? 2 : 0), 1);
        AppendLittle(out, std::uint32_t(face.Height), 4);
        AppendLittle(out, face.Fingerprint.Size, 8);
        AppendLittle(out, face.Fingerprint.ChecksumAdjustment, 4);
        PutText(out, face.Family);
        const FontMetrics& m = face.Metrics;
        for (int v : {m.Height, m.Ascent, m.Descent, m.InternalLeading, m.ExternalLeading,
                      m.AveCharWidth, m.MaxCharWidth, m.UnderlinePosition, m.UnderlineThickness})
            AppendLittle(out, std::uint32_t(v), 4);
        std::vector<std::pair<char32_t, Glyph>> glyphs = face.Glyphs;
        std::sort(glyphs.begin(), glyphs.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string records;
        AppendLittle(out, glyphs.size(), 4);
        for (const auto& [c, g] : glyphs) {
            AppendLittle(out, c, 4);
            AppendLittle(out, records.size(), 4);
            for (int v : {g.Width, g.Height, g.BearingX, g.BearingY, g.Advance})
                AppendLittle(records, std::uint16_t(std::int16_t(v)), 2);
            const std::size_t pixels = std::size_t(g.Width) * std::size_t(g.Height);
            std::string bits((pixels + 7) / 8, '\0');
            for (std::size_t i = 0; i < pixels && i < g.Bits.size(); ++i)
                if (g.Bits[i])
                    bits[i / 8] = char(std::uint8_t(bits[i / 8]) | (1u << (i % 8)));
            records += bits;
        }
        AppendLittle(out, records.size(), 4);
        out += records;
    }
    std::string length;
    AppendLittle(length, out.size(), 4);
    out.replace(Magic.size(), length.size(), length);
    return out;
}

std::string_view PrerenderedFaces::Embedded(const char* bytes) {
    if (bytes == nullptr || std::string_view(bytes, Magic.size()) != Magic)
        return {};
    return std::string_view(bytes, LittleNumber(std::string_view(bytes + Magic.size(), 4)));
}

PrerenderedFaces::PrerenderedFaces(std::string_view table) {
    Reader in(table);
    if (in.Take(Magic.size()) != Magic)
        return;
    const std::uint64_t length = in.Number(4);
    if (!in.Ok() || length < HeaderSize || length > table.size())
        return;
    in = Reader(table.substr(0, std::size_t(length)));
    in.Take(HeaderSize);
    const std::uint64_t count = in.Number(4);
    for (std::uint64_t i = 0; i < count && in.Ok(); ++i) {
        Face face;
        face.Path = in.Text();
        const std::uint64_t flags = in.Number(1);
        face.Embolden = (flags & 1) != 0;
        face.Oblique = (flags & 2) != 0;
        face.Height = in.I32();
        face.Fingerprint.Size = in.Number(8);
        face.Fingerprint.ChecksumAdjustment = std::uint32_t(in.Number(4));
        face.Family = in.Text();
        FontMetrics& m = face.Metrics;
        for (int* v :
             {&m.Height, &m.Ascent, &m.Descent, &m.InternalLeading, &m.ExternalLeading,
              &m.AveCharWidth, &m.MaxCharWidth, &m.UnderlinePosition, &m.UnderlineThickness})
            *v = in.I32();
        const std::uint64_t glyphs = in.Number(4);
        if (glyphs > table.size() / IndexEntrySize)
            break;
        face.Index = in.Take(std::size_t(glyphs) * IndexEntrySize);
        face.Glyphs = in.Take(std::size_t(in.Number(4)));
        if (in.Ok())
            FFaces.push_back(face);
    }
}

const PrerenderedFaces::Face* PrerenderedFaces::Find(std::string_view path, bool embolden,
                                                     bool oblique, int height) const {
    for (const Face& face : FFaces)
        if (face.Path == path && face.Embolden == embolden && face.Oblique == oblique &&
            face.Height == height)
            return &face;
    return nullptr;
}

std::optional<Glyph> PrerenderedFaces::GlyphOf(const Face& face, char32_t c) {
    // Binary search over the fixed-size index entries.
    std::size_t low = 0, high = face.Index.size() / IndexEntrySize;
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        Reader entry(face.Index.substr(mid * IndexEntrySize, IndexEntrySize));
        const char32_t at = char32_t(entry.Number(4));
        if (at < c) {
            low = mid + 1;
        } else if (at > c) {
            high = mid;
        } else {
            const std::size_t offset = std::size_t(entry.Number(4));
            if (offset > face.Glyphs.size())
                return std::nullopt;
            Reader record(face.Glyphs.substr(offset));
            Glyph g;
            g.Width = record.I16();
            g.Height = record.I16();
            g.BearingX = record.I16();
            g.BearingY = record.I16();
            g.Advance = record.I16();
            if (g.Width < 0 || g.Height < 0 || g.Width > MaxGlyphSide || g.Height > MaxGlyphSide)
                return std::nullopt;
            const std::size_t pixels = std::size_t(g.Width) * std::size_t(g.Height);
            const std::string_view bits = record.Take((pixels + 7) / 8);
            if (!record.Ok())
                return std::nullopt;
            g.Bits.resize(pixels);
            for (std::size_t i = 0; i < pixels; ++i)
                g.Bits[i] = (std::uint8_t(bits[i / 8]) >> (i % 8)) & 1;
            return g;
        }
    }
    return std::nullopt;
}

std::shared_ptr<Font> MakePrerenderedFont(const PrerenderedFaces::Face& face,
                                          std::function<std::shared_ptr<Font>()> open) {
    return std::make_shared<PrerenderedFont>(face, std::move(open));
}

std::u32string PrerenderedCharacters() {
    std::u32string characters;
    for (char32_t c = 0x20; c <= 0x7E; ++c)
        characters.push_back(c);
    for (char32_t c = 0xA0; c <= 0xFF; ++c)
        characters.push_back(c);
    characters.push_back(U'\u20AC');
    return characters;
}

} // namespace raster
