#pragma once
// Text formatting in the manner of the component library's Format: "%s", "%d", "%u", "%x", "%p"
// and "%%", with an optional "-" (left-justify), a width and a precision ("%3d", "%.8x",
// "%-10s"). An argument of the wrong kind or a missing argument raises EConvertError, so a broken
// message never turns into a crash.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// One argument of Format: a text or an integer (pointers are formatted as addresses by "%p").
class TVarRec {
public:
    enum class TKind { Text, Integer, Pointer };
    TVarRec(const char* text) : FKind(TKind::Text), FText(text ? text : "") {}
    TVarRec(std::string_view text) : FKind(TKind::Text), FText(text) {}
    TVarRec(const std::string& text) : FKind(TKind::Text), FText(text) {}
    TVarRec(int value) : FKind(TKind::Integer), FInteger(value) {}
    TVarRec(long value) : FKind(TKind::Integer), FInteger(value) {}
    TVarRec(long long value) : FKind(TKind::Integer), FInteger(value) {}
    TVarRec(unsigned value) : FKind(TKind::Integer), FInteger(value) {}
    TVarRec(unsigned long value) : FKind(TKind::Integer), FInteger(std::int64_t(value)) {}
    TVarRec(unsigned long long value) : FKind(TKind::Integer), FInteger(std::int64_t(value)) {}
    TVarRec(const void* pointer)
        : FKind(TKind::Pointer), FInteger(std::int64_t(reinterpret_cast<std::uintptr_t>(pointer))) {
    }

    TKind Kind() const { return FKind; }
    const std::string& Text() const { return FText; }
    std::int64_t Integer() const { return FInteger; }

private:
    TKind FKind;
    std::string FText;
    std::int64_t FInteger = 0;
};

std::string Format(std::string_view format, std::initializer_list<TVarRec> args);
std::string Format(std::string_view format, const std::vector<TVarRec>& args);
