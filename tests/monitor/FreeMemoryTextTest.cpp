#include "monitor/FreeMemoryText.h"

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
    // Up to three digits of kilobytes: the count as it is.
    {0, "0 kB"},
    {1023, "0 kB"},
    {1024, "1 kB"},
    {512 * 1024, "512 kB"},
    {999 * 1024 + 1023, "999 kB"},
    // Four digits: a thousands point, also before trailing zeros.
    {1000 * 1024, "1.000 kB"},
    {2048 * 1024, "2.048 kB"},
    {4096000, "4.000 kB"},
    {1048575, "1.023 kB"},
    {9999 * 1024 + 1023, "9.999 kB"},
    // Five digits: megabytes with three decimals, 1000 kB to the megabyte.
    {10000 * 1024, "10.000 MB"},
    {12345 * 1024, "12.345 MB"},
    {102399999, "99.999 MB"},
    // Six digits and more: no point, kilobytes again.
    {102400000, "100000 kB"},
    {123456 * 1024, "123456 kB"},
    // Counts that 32 bits cannot hold, which today's machines have.
    {2147483648LL, "2097152 kB"},
    {4294967296LL + 1024, "4194305 kB"},
    {64LL * 1024 * 1024 * 1024, "67108864 kB"},
    {kMax, "9007199254740991 kB"},
    // Negative counts do not come from the machine; the sign goes before the formatted digits.
    {-1, "0 kB"},
    {-1023, "0 kB"},
    {-1024, "-1 kB"},
    {-1000 * 1024, "-1.000 kB"},
    {-12345 * 1024, "-12.345 MB"},
    {-123456 * 1024, "-123456 kB"},
    {kMin, "-9007199254740992 kB"},
};

TEST(FreeMemoryText, FormatsTheKilobyteCount) {
    for (const Case& c : kCases)
        EXPECT_EQ(FreeMemoryText(c.Bytes), c.Text) << "bytes: " << c.Bytes;
}

} // namespace
