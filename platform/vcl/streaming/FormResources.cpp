/*
 * Keeps a table from class name to form text, ignoring case. The table stores views, so registered
 * text must outlive every lookup.
 */
#include "platform/vcl/streaming/FormResources.h"

#include <map>
#include <string>
#include <strings.h>

namespace {

struct TCaseless {
    bool operator()(const std::string& a, const std::string& b) const {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};

// Built on first use: registrations run at static initialisation in any order.
std::map<std::string, std::string_view, TCaseless>& Resources() {
    static std::map<std::string, std::string_view, TCaseless> resources;
    return resources;
}

} // namespace

// Registering a name again, even in different case, replaces the earlier text.
void RegisterFormResource(std::string_view className, std::string_view text) {
    Resources()[std::string(className)] = text;
}

// An unknown class gives an empty view, as does one registered with empty text; HasFormResource
// tells them apart.
std::string_view FindFormResource(std::string_view className) {
    auto found = Resources().find(std::string(className));
    return found == Resources().end() ? std::string_view() : found->second;
}

bool HasFormResource(std::string_view className) {
    return Resources().count(std::string(className)) != 0;
}
