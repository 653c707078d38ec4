#include "platform/host/FileIdentity.h"

#include <cerrno>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace host {
namespace {

using Attributes = std::map<std::string, std::string>;

// Each call asks the size first and then reads; an attribute that grows in between is asked
// again.
std::optional<std::string> ReadList(int fd) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        ssize_t size = flistxattr(fd, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? std::optional<std::string>(std::string()) : std::nullopt;
        std::string names(std::size_t(size), '\0');
        ssize_t got = flistxattr(fd, names.data(), names.size());
        if (got >= 0) {
            names.resize(std::size_t(got));
            return names;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> ReadValue(int fd, const std::string& name) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        ssize_t size = fgetxattr(fd, name.c_str(), nullptr, 0);
        if (size < 0)
            return std::nullopt;
        std::string value(std::size_t(size), '\0');
        ssize_t got = fgetxattr(fd, name.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(std::size_t(got));
            return value;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

std::optional<Attributes> ReadAttributes(int fd) {
    std::optional<std::string> names = ReadList(fd);
    if (!names)
        return std::nullopt;
    Attributes attributes;
    for (std::size_t at = 0; at < names->size();) {
        std::string name(names->c_str() + at);
        at += name.size() + 1;
        if (name.empty())
            continue;
        std::optional<std::string> value = ReadValue(fd, name);
        if (!value)
            return std::nullopt;
        attributes.emplace(std::move(name), std::move(*value));
    }
    return attributes;
}

} // namespace

bool CarryFileIdentity(int file, int copy) {
    struct stat want, have;
    if (fstat(file, &want) != 0 || fstat(copy, &have) != 0)
        return false;
    // The owner first: changing it clears the set-user and set-group bits, which the mode
    // then puts back.
    if ((have.st_uid != want.st_uid || have.st_gid != want.st_gid) &&
        fchown(copy, want.st_uid, want.st_gid) != 0)
        return false;

    std::optional<Attributes> wanted = ReadAttributes(file);
    std::optional<Attributes> present = ReadAttributes(copy);
    if (!wanted || !present)
        return false;
    // A copy made in a directory with a default access list got that list: it goes.
    for (const auto& [name, value] : *present)
        if (!wanted->count(name) && fremovexattr(copy, name.c_str()) != 0)
            return false;
    for (const auto& [name, value] : *wanted)
        if (fsetxattr(copy, name.c_str(), value.data(), value.size(), 0) != 0)
            return false;
    // The mode after the access list, which sets the group bits from its mask.
    if (fchmod(copy, want.st_mode & 07777) != 0)
        return false;

    std::optional<Attributes> result = ReadAttributes(copy);
    return fstat(copy, &have) == 0 && have.st_uid == want.st_uid && have.st_gid == want.st_gid &&
           (have.st_mode & 07777) == (want.st_mode & 07777) && result && *result == *wanted;
}

} // namespace host
