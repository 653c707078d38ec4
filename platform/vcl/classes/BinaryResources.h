#pragma once
// Files compiled into the program (pictures), found by name, as form files refer to them.
#include <cstdint>
#include <string_view>
#include <vector>

void RegisterBinaryResource(std::string_view name, const unsigned char* data, std::size_t size);
// The bytes registered under the name (case-insensitive), or nothing.
const std::vector<std::uint8_t>* FindBinaryResource(std::string_view name);
