#pragma once
// Numbers stored least significant byte first, as the tables and pixel files the platform and the
// program write at build time hold them, whatever the machine's own order.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace raster {

// The number in all the bytes of `bytes` (at most eight).
inline std::uint64_t LittleNumber(std::string_view bytes) {
    std::uint64_t v = 0;
    for (std::size_t i = bytes.size(); i-- > 0;)
        v = (v << 8) | static_cast<std::uint8_t>(bytes[i]);
    return v;
}

// Four bytes at `p`. It runs for every pixel of a picture: always inlined, as a size build would
// otherwise call it out of line (three times the instructions of reading the icon).
[[gnu::always_inline]] inline std::uint32_t LittleU32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// Appends the low `bytes` bytes of `v` to a byte container (std::string, a vector of bytes).
template <typename Bytes> void AppendLittle(Bytes& out, std::uint64_t v, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i)
        out.push_back(static_cast<typename Bytes::value_type>((v >> (8 * i)) & 0xFF));
}

} // namespace raster
