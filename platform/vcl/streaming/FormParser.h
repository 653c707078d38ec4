#pragma once
// The syntax of form files, parsed into a tree before anything is created:
//
//   object Form1: TForm1
//     Caption = 'Vantrel'#13'2.0'      strings: '' for a quote, #nnn code points, + across lines
//     Left = -200                      integers, also $hex (up to 8 digits, a 32-bit pattern)
//     Color = clBtnFace                identifiers
//     Font.Style = [fsBold, fsItalic]  sets
//     Items.Strings = ('a' 'b')        lists
//     Picture.Data = {0A54}            binary data
//     object Panel1: TPanel ... end
//   end
//
// Keywords and identifiers are case-insensitive. A syntax error raises EReadError naming the line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TFormValue {
    enum class TKind { Integer, String, Identifier, Set, List, Binary };
    TKind Kind = TKind::Integer;
    std::int64_t Integer = 0;
    std::string Text; // String: the text as UTF-8; Identifier: the name
    std::vector<std::string> Members;
    std::vector<TFormValue> Items;
    std::vector<std::uint8_t> Bytes;
    int Line = 0;
};

struct TFormProperty {
    std::string Name; // possibly dotted: Font.Height, Items.Strings
    TFormValue Value;
    int Line = 0;
};

struct TFormObject {
    std::string Name;
    std::string ClassName;
    std::vector<TFormProperty> Properties;
    std::vector<TFormObject> Children;
    int Line = 0;
};

// Parses a whole form file: exactly one object, then nothing but blanks.
TFormObject ParseFormText(std::string_view text);
// Parses one value as it would stand after "=" (for setting properties from text).
TFormValue ParseFormValue(std::string_view text);
