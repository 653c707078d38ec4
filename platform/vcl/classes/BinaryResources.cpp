#include "platform/vcl/classes/BinaryResources.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>

namespace {

std::string Key(std::string_view name) {
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return key;
}

// Registered at start-up, before main; the bytes are copied out of the program's data only when
// first asked for, so a picture nobody opens is never touched.
struct TResource {
    const unsigned char* Data = nullptr;
    std::size_t Size = 0;
    std::optional<std::vector<std::uint8_t>> Bytes;
};

std::map<std::string, TResource>& Registry() {
    static std::map<std::string, TResource> registry;
    return registry;
}

} // namespace

void RegisterBinaryResource(std::string_view name, const unsigned char* data, std::size_t size) {
    Registry()[Key(name)] = TResource{data, size, std::nullopt};
}

const std::vector<std::uint8_t>* FindBinaryResource(std::string_view name) {
    auto it = Registry().find(Key(name));
    if (it == Registry().end())
        return nullptr;
    TResource& r = it->second;
    if (!r.Bytes)
        r.Bytes.emplace(r.Data, r.Data + r.Size);
    return &*r.Bytes;
}
