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
    // The largest count 32 bits hold, and what lies beyond: seven digits stay kilobytes, from
    // eight the count reads as gigabytes and beyond, three decimals kept and the rest cut off.
    {4294967295LL, "4194303 kB"},
    {4294967296LL, "4194304 kB"},
    {2147483648LL, "2097152 kB"},
    {9999999LL * 1024 + 1023, "9999999 kB"},
    {10000000LL * 1024, "10.000 GB"},
    {64LL * 1024 * 1024 * 1024, "67.108 GB"},
    {99999999LL * 1024 + 1023, "99.999 GB"},
    {100000000LL * 1024, "100.000 GB"},
    {138512060LL * 1024, "138.512 GB"},
    {999999999LL * 1024 + 1023, "999.999 GB"},
    {1000000000LL * 1024, "1.000 TB"},
    {12345678901LL * 1024, "12.345 TB"},
    {123456789012LL * 1024, "123.456 TB"},
    {1234567890123LL * 1024, "1.234 PB"},
    {999999999999999LL * 1024, "999.999 PB"},
    {1000000000000000LL * 1024, "1.000 EB"},
    {kMax, "9.007 EB"},
    // Negative counts do not come from the machine; the sign goes before the formatted digits.
    {-1, "0 kB"},
    {-1023, "0 kB"},
    {-1024, "-1 kB"},
    {-1000 * 1024, "-1.000 kB"},
    {-12345 * 1024, "-12.345 MB"},
    {-123456 * 1024, "-123456 kB"},
    {-4294967295LL, "-4194303 kB"},
    {-10000000LL * 1024, "-10.000 GB"},
    {-138512060LL * 1024, "-138.512 GB"},
    {kMin, "-9.007 EB"},
};

TEST(FreeMemoryText, FormatsTheKilobyteCount) {
    for (const Case& c : kCases)
        EXPECT_EQ(FreeMemoryText(c.Bytes), c.Text) << "bytes: " << c.Bytes;
}

} // namespace
