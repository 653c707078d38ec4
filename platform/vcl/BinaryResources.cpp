/*
 * Keeps named blocks of bytes for the life of the process and finds them again without regard to
 * letter case.
 */
#include "platform/vcl/BinaryResources.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <string>

namespace {

std::string Key(std::string_view name) {
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return key;
}

// Built on first use, so static initialisers in other files can register in whatever order they
// run.
std::map<std::string, std::vector<std::uint8_t>>& Registry() {
    static std::map<std::string, std::vector<std::uint8_t>> registry;
    return registry;
}

} // namespace

void RegisterBinaryResource(std::string_view name, const unsigned char* data, std::size_t size) {
    // The bytes are copied; a name registered twice keeps the later data.
    Registry()[Key(name)] = std::vector<std::uint8_t>(data, data + size);
}

const std::vector<std::uint8_t>* FindBinaryResource(std::string_view name) {
    auto it = Registry().find(Key(name));
    return it == Registry().end() ? nullptr : &it->second;
}
