#pragma once
// UTF-8 helpers shared by the layers above: the program's texts are UTF-8 throughout, and their
// limits count characters.
#include <cstddef>
#include <string>
#include <string_view>

namespace raster {

std::u32string DecodeUtf8(std::string_view s);
// The same into `out`, whose storage is reused (for text decoded again and again).
void DecodeUtf8(std::string_view s, std::u32string& out);
std::string EncodeUtf8(std::u32string_view s);
// The first `characters` characters of a UTF-8 text, never cut inside one; a byte outside any
// sequence counts as a character of its own.
std::string_view Utf8Prefix(std::string_view s, std::size_t characters);

} // namespace raster
