/*
 * Turns the text of a form, or of a single value, into a tree of objects, properties and values.
 * TParser works with one token of lookahead: Next reads a token into the FToken fields, and the
 * parse methods inspect it and call Next once they have used it. ParseObject calls itself for
 * nested objects and ParseValue for list items. Errors leave as EReadError with a line number, so
 * a caller gets either a complete tree or an exception.
 */
#include "platform/vcl/streaming/FormParser.h"

#include "platform/vcl/classes/Exceptions.h"
#include "platform/vcl/classes/Identifiers.h"

namespace {

// Forced inline: built for size they were calls, once for every character of the form's text.
[[gnu::always_inline]] inline bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
[[gnu::always_inline]] inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// The -1 for other characters also ends the digit loops, which run while the result is not
// negative.
int HexValue(char c) {
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Expects a code up to 0x10FFFF that is no surrogate, which ReadString checks before calling. Code
// 228 (0xE4) takes two bytes, C3 A4; 0x20AC takes three, E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// The kind decides which field holds the token's content: FTokenText for identifiers and strings,
// FInteger for integers, FSymbol for symbols. The other fields keep what earlier tokens left, so
// FToken has to be tested first.
enum class TToken { End, Identifier, Integer, String, Symbol };

class TParser {
public:
    // Reads the first token at once, as the parse methods expect a current one. The text is only
    // viewed and must outlive the parser; the results hold copies.
    explicit TParser(std::string_view text) : FText(text) { Next(); }

    // Expects "object" as the current token and returns with the token after the matching "end".
    // Properties and children may be mixed in the text but go into separate lists, each in text
    // order.
    TFormObject ParseObject() {
        TFormObject object;
        object.Line = FTokenLine;
        if (!IsKeyword("object"))
            Fail("'object' expected");
        Next();
        object.Name = ExpectIdentifier("a component name");
        if (FToken == TToken::Symbol && FSymbol == ':') {
            Next();
            object.ClassName = ExpectIdentifier("a class name");
        } else {
            // "object TPanel" without a name: the identifier read was the class.
            object.ClassName = object.Name;
            object.Name.clear();
        }
        for (;;) {
            if (FToken == TToken::End)
                Fail("'end' expected");
            // "end" and "object" are tested before a property name is read, so neither can be the
            // name of a property.
            if (IsKeyword("end")) {
                Next();
                return object;
            }
            if (IsKeyword("object")) {
                object.Children.push_back(ParseObject());
                continue;
            }
            TFormProperty property;
            property.Line = FTokenLine;
            property.Name = ExpectIdentifier("a property name");
            ExpectSymbol('=');
            property.Value = ParseValue();
            object.Properties.push_back(std::move(property));
        }
    }

    // Starts at the first token of the value and leaves the token after it current, which is what
    // lets lists and properties follow on directly.
    TFormValue ParseValue() {
        TFormValue value;
        value.Line = FTokenLine;
        switch (FToken) {
        case TToken::Integer:
            value.Kind = TFormValue::TKind::Integer;
            value.Integer = FInteger;
            Next();
            return value;
        case TToken::Identifier:
            // Catches a missing value: in "Caption = end" the word would otherwise be taken as the
            // value and the object would lose its end.
            if (IsKeyword("end") || IsKeyword("object"))
                Fail("a value expected");
            value.Kind = TFormValue::TKind::Identifier;
            value.Text = FTokenText;
            Next();
            return value;
        case TToken::String:
            value.Kind = TFormValue::TKind::String;
            value.Text = FTokenText;
            Next();
            // A string token stops at a blank or line break, so '+' is what joins a long text
            // spread over several lines.
            while (FToken == TToken::Symbol && FSymbol == '+') {
                Next();
                if (FToken != TToken::String)
                    Fail("a string expected after '+'");
                value.Text += FTokenText;
                Next();
            }
            return value;
        case TToken::Symbol:
            break;
        case TToken::End:
            Fail("a value expected");
        }
        // Only a symbol gets this far, since the other kinds have returned or failed, so FSymbol
        // belongs to the current token.
        if (FSymbol == '[') {
            value.Kind = TFormValue::TKind::Set;
            Next();
            // The empty set needs its own test because the loop below starts by demanding a
            // member. For the same reason "[a,]" is an error.
            if (FToken == TToken::Symbol && FSymbol == ']') {
                Next();
                return value;
            }
            for (;;) {
                value.Members.push_back(ExpectIdentifier("a set member"));
                if (FToken == TToken::Symbol && FSymbol == ']') {
                    Next();
                    return value;
                }
                ExpectSymbol(',');
            }
        }
        if (FSymbol == '(') {
            value.Kind = TFormValue::TKind::List;
            Next();
            // Items follow one another without commas and may be lists themselves. A comma would
            // reach ParseValue and be refused there.
            while (!(FToken == TToken::Symbol && FSymbol == ')')) {
                if (FToken == TToken::End)
                    Fail("')' expected");
                value.Items.push_back(ParseValue());
            }
            Next();
            return value;
        }
        if (FSymbol == '{') {
            // The digits are read straight from the text, as Next would split something like 0A1B
            // into numbers and words. ReadBinary leaves '}' current, and the Next below steps past
            // it.
            value.Kind = TFormValue::TKind::Binary;
            ReadBinary(value.Bytes);
            Next();
            return value;
        }
        Fail("a value expected");
    }

    bool AtEnd() const { return FToken == TToken::End; }

    // Reports the current token as it stands in the text, at the line where it began. Public
    // because the functions below use it for text left over after the parse.
    [[noreturn]] void Fail(const std::string& what) const {
        std::string found;
        switch (FToken) {
        case TToken::End:
            found = "the end of the text";
            break;
        case TToken::Symbol:
            found = std::string("'") + FSymbol + "'";
            break;
        default:
            found = "'" + std::string(FText.substr(FTokenStart, FPos - FTokenStart)) + "'";
        }
        throw EReadError("Line %d: %s but %s found", {FTokenLine, what, found});
    }

private:
    bool IsKeyword(std::string_view keyword) const {
        return FToken == TToken::Identifier && SameName(FTokenText, keyword);
    }

    std::string ExpectIdentifier(const char* what) {
        if (FToken != TToken::Identifier)
            Fail(std::string(what) + " expected");
        // Copied before Next, which overwrites FTokenText with the following token.
        std::string name = FTokenText;
        Next();
        return name;
    }

    void ExpectSymbol(char symbol) {
        if (FToken != TToken::Symbol || FSymbol != symbol)
            Fail(std::string("'") + symbol + "' expected");
        Next();
    }

    void SkipBlanks() {
        while (FPos < FText.size()) {
            char c = FText[FPos];
            // The one place that counts lines. That is enough because no other token may contain a
            // line break; '\r' is a plain blank, so CRLF counts once.
            if (c == '\n') {
                ++FLine;
                ++FPos;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++FPos;
            } else {
                break;
            }
        }
    }

    // Called with the current token '{': reads hex digits up to '}' and leaves it current.
    void ReadBinary(std::vector<std::uint8_t>& bytes) {
        // The first digit of a pair, or -1 between pairs. It survives blanks, so the two digits of
        // a byte may even stand on different lines.
        int high = -1;
        for (;;) {
            SkipBlanks();
            // The errors here use FLine instead of Fail, because the current token is still the
            // '{', possibly many lines up.
            if (FPos >= FText.size())
                throw EReadError("Line %d: '}' expected but the end of the text found", {FLine});
            char c = FText[FPos];
            if (c == '}') {
                if (high >= 0)
                    throw EReadError("Line %d: odd number of hex digits in binary data", {FLine});
                FTokenStart = FPos;
                ++FPos;
                FToken = TToken::Symbol;
                FSymbol = '}';
                return;
            }
            int digit = HexValue(c);
            if (digit < 0)
                throw EReadError("Line %d: invalid binary data '%s'", {FLine, std::string(1, c)});
            ++FPos;
            if (high < 0) {
                high = digit;
            } else {
                // For "1F" high is 1 and digit 15, which gives 31.
                bytes.push_back(std::uint8_t(high << 4 | digit));
                high = -1;
            }
        }
    }

    void Next() {
        SkipBlanks();
        // Taken after the blanks, so that the line and start are those of the token itself.
        FTokenLine = FLine;
        FTokenStart = FPos;
        if (FPos >= FText.size()) {
            FToken = TToken::End;
            return;
        }
        char c = FText[FPos];
        if (IsLetter(c)) {
            // Dots belong to the identifier, so a nested property such as Font.Color arrives as
            // one name.
            while (FPos < FText.size() &&
                   (IsLetter(FText[FPos]) || IsDigit(FText[FPos]) || FText[FPos] == '.'))
                ++FPos;
            FToken = TToken::Identifier;
            FTokenText.assign(FText.data() + FTokenStart, FPos - FTokenStart);
            return;
        }
        if (IsDigit(c) || c == '$' || c == '-') {
            ReadInteger();
            return;
        }
        if (c == '\'' || c == '#') {
            ReadString();
            return;
        }
        // Token and symbol are set before the check, so that the error can show the character.
        FToken = TToken::Symbol;
        FSymbol = c;
        ++FPos;
        if (std::string_view("=:[](){},+").find(c) == std::string_view::npos)
            Fail("an unexpected character");
    }

    void ReadInteger() {
        bool negative = false;
        if (FText[FPos] == '-') {
            negative = true;
            ++FPos;
        }
        FToken = TToken::Integer;
        std::int64_t value = 0;
        if (FPos < FText.size() && FText[FPos] == '$') {
            ++FPos;
            std::size_t start = FPos;
            std::uint32_t pattern = 0;
            // A run of more than 8 digits pushes the upper ones out of pattern, but the count
            // below rejects it.
            while (FPos < FText.size() && HexValue(FText[FPos]) >= 0)
                pattern = pattern << 4 | std::uint32_t(HexValue(FText[FPos++]));
            std::size_t digits = FPos - start;
            if (digits < 1 || digits > 8)
                Fail("1 to 8 hex digits expected");
            // Eight digits are read as a signed 32-bit pattern: $FFFFFFF0 gives -16, the value of
            // clBtnFace.
            value = static_cast<std::int32_t>(pattern);
        } else {
            std::size_t start = FPos;
            while (FPos < FText.size() && IsDigit(FText[FPos])) {
                value = value * 10 + (FText[FPos++] - '0');
                // Tested after every digit, so value stays far from overflowing 64 bits. 2^53
                // itself is still accepted.
                if (value > (std::int64_t(1) << 53))
                    Fail("a smaller number expected");
            }
            if (FPos == start)
                Fail("a number expected");
        }
        // Takes in the rest of something like 12px or 1.5, so that the message shows the whole
        // word and not just its start.
        if (FPos < FText.size() && (IsLetter(FText[FPos]) || FText[FPos] == '.')) {
            while (FPos < FText.size() &&
                   (IsLetter(FText[FPos]) || IsDigit(FText[FPos]) || FText[FPos] == '.'))
                ++FPos;
            Fail("a number expected");
        }
        FInteger = negative ? -value : value;
    }

    // A string is a run of quoted parts and #nnn codes without blanks between them.
    void ReadString() {
        FToken = TToken::String;
        FTokenText.clear();
        while (FPos < FText.size()) {
            char c = FText[FPos];
            if (c == '\'') {
                ++FPos;
                for (;;) {
                    if (FPos >= FText.size() || FText[FPos] == '\n' || FText[FPos] == '\r')
                        throw EReadError("Line %d: unterminated string", {FLine});
                    if (FText[FPos] == '\'') {
                        // A doubled quote stands for one quote: 'It''s' gives It's. A single one
                        // closes the part, and the outer loop goes on if another part or a code
                        // follows directly.
                        if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
                            FTokenText += '\'';
                            FPos += 2;
                            continue;
                        }
                        ++FPos;
                        break;
                    }
                    FTokenText += FText[FPos++];
                }
            } else if (c == '#') {
                ++FPos;
                std::uint32_t code = 0;
                std::size_t start = FPos;
                if (FPos < FText.size() && FText[FPos] == '$') {
                    ++FPos;
                    start = FPos;
                    // Stopping once code exceeds 0x10FFFF keeps it from overflowing, however many
                    // digits follow; the test below then rejects it.
                    while (FPos < FText.size() && HexValue(FText[FPos]) >= 0 && code <= 0x10FFFF)
                        code = code * 16 + std::uint32_t(HexValue(FText[FPos++]));
                } else {
                    while (FPos < FText.size() && IsDigit(FText[FPos]) && code <= 0x10FFFF)
                        code = code * 10 + std::uint32_t(FText[FPos++] - '0');
                }
                // An unmoved FPos means no digits after # or #$. Surrogates are refused because
                // UTF-8 has no encoding for them.
                if (FPos == start || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
                    throw EReadError("Line %d: invalid character code", {FLine});
                AppendUtf8(FTokenText, code);
            } else {
                break;
            }
        }
    }

    std::string_view FText;
    std::size_t FPos = 0;
    int FLine = 1;
    TToken FToken = TToken::End;
    int FTokenLine = 1;
    std::size_t FTokenStart = 0;
    std::string FTokenText;
    std::int64_t FInteger = 0;
    char FSymbol = 0;
};

} // namespace

TFormObject ParseFormText(std::string_view text) {
    TParser parser(text);
    TFormObject root = parser.ParseObject();
    // A form has exactly one root object; anything but blanks after its "end" is an error.
    if (!parser.AtEnd())
        parser.Fail("the end of the text expected");
    return root;
}

TFormValue ParseFormValue(std::string_view text) {
    TParser parser(text);
    TFormValue value = parser.ParseValue();
    if (!parser.AtEnd())
        parser.Fail("the end of the value expected");
    return value;
}
