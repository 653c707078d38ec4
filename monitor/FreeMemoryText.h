#pragma once
// The free-memory caption of the main window.
#include <cstdint>
#include <string>

// The free bytes as a kilobyte count Q (bytes / 1024, truncating toward zero) written in decimal:
// five digits read as megabytes with three decimals ("12.345 MB"), four digits get a thousands
// point ("2.048 kB"), one to three and six or seven digits stay as they are ("512 kB",
// "4194303 kB"). From eight digits, which only counts wider than 32 bits reach, the count reads
// as gigabytes and beyond, 1000 to the step, with one to three digits before the point and three
// after it, cut off: "12.345 GB", "123.456 GB", "1.234 TB" ... "9.007 EB".
// A negative count cannot come from the machine; if one is passed, its digits follow the same
// rules behind the sign ("-1 kB", "-1.000 kB", "-12.345 MB").
std::string FreeMemoryText(std::int64_t freeBytes);
