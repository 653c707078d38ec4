#include "monitor/MemoryChangeText.h"

#include "monitor/LargeCountText.h"

#include <cstdint>
#include <limits>

std::string MemoryChangeText(std::int64_t changeBytes) {
    if (changeBytes >= std::numeric_limits<std::int32_t>::min() &&
        changeBytes <= std::numeric_limits<std::int32_t>::max())
        return std::to_string(changeBytes);
    // The magnitude as unsigned, which also holds that of the most negative count.
    const std::uint64_t magnitude =
        changeBytes < 0 ? 0 - std::uint64_t(changeBytes) : std::uint64_t(changeBytes);
    // Ten digits and more reach the gigabytes.
    return LargeCountText(changeBytes < 0 ? "-" : "", std::to_string(magnitude), 3);
}
