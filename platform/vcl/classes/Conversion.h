#pragma once
// Conversion between text and 32-bit integers with the platform's rules.
#include <cstdint>
#include <string>
#include <string_view>

// Reads a signed 32-bit integer: leading blanks (byte 32 only) are skipped, an optional sign
// follows, then decimal digits within the signed 32-bit range or "$" and 1 to 8 hex digits (any
// 32-bit pattern, negated after "-"). Nothing may follow. Returns false and leaves value alone on
// failure.
bool TryStrToInt(std::string_view text, std::int32_t& value);
// As TryStrToInt; a failure raises EConvertError "'<text>' ist kein gültiger Integerwert" with
// the text exactly as given.
std::int32_t StrToInt(std::string_view text);
// StrToInt, or the given default when the text is no integer.
std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback);
// Decimal, "-" before negative values, no leading zeros.
std::string IntToStr(std::int64_t value);
// Upper-case hexadecimal of the value's 32-bit pattern, at least `digits` digits.
std::string IntToHex(std::int64_t value, int digits);
