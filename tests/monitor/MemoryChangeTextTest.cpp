#include "monitor/MemoryChangeText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

struct Case {
    std::int64_t Bytes;
    const char* Text;
};

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

const Case kCases[] = {
    // What 32 bits hold: the count in decimal, a minus when lost, no sign when gained, no unit.
    {0, "0"},
    {1, "1"},
    {-1, "-1"},
    {1000, "1000"},
    {1000000000, "1000000000"},
    {2147483647, "2147483647"},
    {-2147483647, "-2147483647"},
    {-2147483648LL, "-2147483648"},
    // Beyond: gigabytes and up, 1000 to the step, three decimals cut off, the sign kept.
    {2147483648LL, "2.147 GB"},
    {-2147483649LL, "-2.147 GB"},
    {-2716995584LL, "-2.716 GB"},
    {9999999999LL, "9.999 GB"},
    {10000000000LL, "10.000 GB"},
    {-99999999999LL, "-99.999 GB"},
    {100000000000LL, "100.000 GB"},
    {-999999999999LL, "-999.999 GB"},
    {1000000000000LL, "1.000 TB"},
    {-123456789012345LL, "-123.456 TB"},
    {1000000000000000LL, "1.000 PB"},
    {-999999999999999999LL, "-999.999 PB"},
    {1000000000000000000LL, "1.000 EB"},
    {kMax, "9.223 EB"},
    {kMin, "-9.223 EB"},
};

TEST(MemoryChangeText, FormatsTheByteCount) {
    for (const Case& c : kCases)
        EXPECT_EQ(MemoryChangeText(c.Bytes), c.Text) << "bytes: " << c.Bytes;
}

} // namespace
