// The bytes of a settings file, read as the program reads them at start, against a model of the
// rules written on its own: the first line, then its conversion to a signed 32-bit integer.
// Any difference in success, value or the failure's message aborts.
#include "monitor/SettingsFile.h"
#include "platform/vcl/classes/Conversion.h"
#include "platform/vcl/classes/Exceptions.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const char* what, std::string_view line) {
    std::fprintf(stderr, "settings_reading: %s for the line \"", what);
    for (unsigned char c : line) {
        if (c >= 32 && c < 127 && c != '\\' && c != '"')
            std::fputc(c, stderr);
        else
            std::fprintf(stderr, "\\x%02X", c);
    }
    std::fprintf(stderr, "\"\n");
    std::abort();
}

// The line: up to the first CR or Ctrl-Z, or to the end, and no more than 255 bytes.
std::string ModelLine(std::string_view bytes) {
    std::string line;
    for (char c : bytes) {
        if (c == '\r' || c == '\x1a' || line.size() == 255)
            break;
        line += c;
    }
    return line;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The conversion: blanks (byte 32 only), an optional sign, then decimal digits within the signed
// 32-bit range or "$" and 1 to 8 hex digits taken as a 32-bit pattern, negated after "-".
std::optional<std::int32_t> ModelValue(std::string_view text) {
    std::size_t blanks = text.find_first_not_of(' ');
    if (blanks == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(blanks);
    bool minus = false;
    if (text.front() == '+' || text.front() == '-') {
        minus = text.front() == '-';
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '$') {
        text.remove_prefix(1);
        if (text.empty() || text.size() > 8)
            return std::nullopt;
        std::uint32_t pattern = 0;
        for (char c : text) {
            int digit = HexDigit(c);
            if (digit < 0)
                return std::nullopt;
            pattern = pattern * 16 + std::uint32_t(digit);
        }
        if (minus)
            pattern = ~pattern + 1;
        return std::int32_t(pattern);
    }
    if (text.empty())
        return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    // Leading zeros add nothing; more than ten significant digits can never fit.
    std::size_t first = text.find_first_not_of('0');
    std::string_view significant =
        first == std::string_view::npos ? std::string_view() : text.substr(first);
    if (significant.size() > 10)
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (char c : significant)
        magnitude = magnitude * 10 + (c - '0');
    std::int64_t value = minus ? -magnitude : magnitude;
    if (value < -2147483648LL || value > 2147483647LL)
        return std::nullopt;
    return std::int32_t(value);
}

// A file system of one file, so the whole reading path runs without touching the disk.
class OneFile : public host::FileServices {
public:
    explicit OneFile(std::string bytes) : FBytes(std::move(bytes)) {}
    std::optional<std::string> ReadStart(const std::string& name, std::size_t maxBytes) override {
        if (name != SettingsFileName)
            return std::nullopt;
        return FBytes.substr(0, maxBytes);
    }
    bool Replace(const std::string& name, std::string_view bytes) override {
        if (name != SettingsFileName)
            return false;
        FBytes = bytes;
        return true;
    }

private:
    std::string FBytes;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string expectedLine = ModelLine(bytes);
    const std::optional<std::int32_t> expected = ModelValue(expectedLine);
    // The message quotes the line as a zero-terminated string would show it.
    const std::string expectedMessage =
        "'" + expectedLine.substr(0, expectedLine.find('\0')) + "' ist kein gültiger Integerwert";

    const std::string line = SettingsFirstLine(bytes);
    if (line != expectedLine)
        Fail("SettingsFirstLine gives another line", line);

    // TryStrToInt leaves the value alone on failure; two sentinels tell "unchanged" from a
    // value that happens to equal one of them.
    for (std::int32_t sentinel : {std::int32_t(0x5A5A5A5A), std::int32_t(-7)}) {
        std::int32_t value = sentinel;
        bool ok = TryStrToInt(line, value);
        if (ok != expected.has_value())
            Fail(ok ? "TryStrToInt accepts" : "TryStrToInt rejects", line);
        if (ok && value != *expected)
            Fail("TryStrToInt gives another value", line);
        if (!ok && value != sentinel)
            Fail("TryStrToInt changes the value on failure", line);
        if (StrToIntDef(line, sentinel) != (expected ? *expected : sentinel))
            Fail("StrToIntDef differs", line);
    }

    OneFile file(bytes);
    for (int pass = 0; pass < 2; ++pass) {
        std::optional<std::int32_t> got;
        try {
            got = pass == 0 ? StrToInt(line) : ReadSavedColour(file).value();
            if (!expected)
                Fail(pass == 0 ? "StrToInt accepts" : "ReadSavedColour accepts", line);
        } catch (const EConvertError& e) {
            if (expected)
                Fail(pass == 0 ? "StrToInt rejects" : "ReadSavedColour rejects", line);
            if (e.Message() != expectedMessage)
                Fail("the conversion message differs", e.Message());
        } catch (...) {
            Fail("an exception other than EConvertError", line);
        }
        if (got && *got != *expected)
            Fail("another value", line);
    }

    // A colour that was read is written back as the program writes it and reads back the same.
    if (expected) {
        WriteSavedColour(file, *expected);
        std::optional<TColor> again;
        try {
            again = ReadSavedColour(file);
        } catch (...) {
            Fail("a written colour fails to read back", IntToStr(*expected));
        }
        if (again != *expected)
            Fail("a written colour reads back differently", IntToStr(*expected));
        if (SettingsFileBytes(*expected) != std::to_string(*expected) + "\r\n")
            Fail("the written bytes differ", SettingsFileBytes(*expected));
    }
    return 0;
}
