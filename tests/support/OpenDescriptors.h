#pragma once
// How many file descriptors this process has open, for tests that check nothing is left open.
#include <cstddef>
#include <filesystem>
#include <system_error>

namespace testsupport {

inline std::size_t OpenDescriptors() {
    std::size_t count = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++count;
    return count;
}

} // namespace testsupport
