/*
 * Converts text to integers and back and checks both directions against fixed tables. One table
 * runs through TryStrToInt and StrToInt together, so the two must agree on which texts are
 * numbers: the first reports failure by its result, the second by an EConvertError that quotes the
 * text. StrToIntDef turns the same failure into a default value. The output of IntToStr is fed
 * back into StrToInt, which ties the two directions together, while IntToHex is checked by its
 * text alone.
 */
#include "platform/vcl/classes/Conversion.h"
#include "platform/vcl/classes/Exceptions.h"

#include <gtest/gtest.h>

namespace {

// Value is compared only when Valid is true; the 0 in the other rows is filler. Hex digits fill
// the 32 bits directly and the sign is applied afterwards: "$FFFFFFFF" gives -1, so "-$FFFFFFFF"
// gives 1.
struct TStrToIntCase {
    const char* Text;
    bool Valid;
    std::int32_t Value;
};

// Every rule of the conversion, with the boundary on each side.
const TStrToIntCase StrToIntCases[] = {
    {"255", true, 255},
    {"0", true, 0},
    {"007", true, 7},
    {"+12", true, 12},
    {"-12", true, -12},
    {"   255", true, 255},
    {" -1", true, -1},
    {"2147483647", true, 2147483647},
    {"-2147483648", true, INT32_MIN},
    {"000000000002147483647", true, 2147483647},
    {"2147483648", false, 0},
    {"-2147483649", false, 0},
    {"99999999999999999999", false, 0},
    {"$FF", true, 255},
    {"$ff", true, 255},
    {"$aBcD", true, 0xABCD},
    {"$FFFFFFFF", true, -1},
    {"$80000000", true, INT32_MIN},
    {"$7FFFFFFF", true, INT32_MAX},
    {"-$FF", true, -255},
    {"-$FFFFFFFF", true, 1},
    {"+$10", true, 16},
    {"  $10", true, 16},
    {"$000000001", false, 0}, // nine hex digits
    {"$", false, 0},
    {"-$", false, 0},
    {"$G", false, 0},
    {"", false, 0},
    {"   ", false, 0},
    {"+", false, 0},
    {"-", false, 0},
    {"+-1", false, 0},
    {"255 ", false, 0},
    {"255\n", false, 0},
    {"255\r", false, 0},
    {"\t255", false, 0},
    {"- 1", false, 0},
    {"1 2", false, 0},
    {"12a", false, 0},
    {"0x10", false, 0},
    {"$ 1", false, 0},
    {"1e3", false, 0},
};

TEST(StrToIntTest, FollowsEveryRule) {
    for (const TStrToIntCase& c : StrToIntCases) {
        SCOPED_TRACE(std::string("text '") + c.Text + "'");
        // No row expects 4711, so a call that reports success without storing a value cannot pass.
        std::int32_t value = 4711;
        EXPECT_EQ(TryStrToInt(c.Text, value), c.Valid);
        if (c.Valid) {
            EXPECT_EQ(value, c.Value);
            EXPECT_EQ(StrToInt(c.Text), c.Value);
        } else {
            EXPECT_EQ(value, 4711) << "a failed conversion leaves the value alone";
            try {
                StrToInt(c.Text);
                ADD_FAILURE() << "no exception";
            } catch (const EConvertError& e) {
                EXPECT_EQ(e.Message(),
                          std::string("'") + c.Text + "' ist kein gültiger Integerwert");
                // The catch would also accept a derived class; the name pins down the exact one.
                EXPECT_STREQ(e.ClassName(), "EConvertError");
            }
        }
    }
}

TEST(StrToIntTest, MessageKeepsTheTextExactlyAsGiven) {
    const char* texts[] = {"", "  12 ", "255\n", "Grün"};
    for (const char* text : texts) {
        try {
            StrToInt(text);
            ADD_FAILURE() << text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), std::string("'") + text + "' ist kein gültiger Integerwert");
        }
    }
    // Bytes after a zero are part of the text too, so it is no number; the message shows the
    // text up to the zero, as a zero-terminated string would.
    const std::pair<std::string, std::string> zeros[] = {{std::string("1\0 2", 4), "'1'"},
                                                         {std::string("\0"
                                                                      "12",
                                                                      3),
                                                          "''"}};
    // The explicit lengths 4 and 3 carry the zero into the call; a bare literal would end there,
    // and "1" would convert. The second literal is split because "\012" would be read as one octal
    // escape.
    for (const auto& [text, quoted] : zeros) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "no exception";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), quoted + " ist kein gültiger Integerwert");
        }
    }
}

TEST(StrToIntTest, DefaultOnFailure) {
    EXPECT_EQ(StrToIntDef("12", -1), 12);
    EXPECT_EQ(StrToIntDef("12 ", -1), -1);
}

TEST(IntToStrTest, DecimalWithoutLeadingZeros) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},
        {7, "7"},
        {-16, "-16"},
        {255, "255"},
        {INT32_MIN, "-2147483648"},
        {INT32_MAX, "2147483647"},
        {4294967296LL, "4294967296"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(IntToStr(value), text);
    // The settings file's round trip: every written colour reads back.
    for (std::int32_t v : {0, -16, 255, INT32_MIN, INT32_MAX, 0xFFFFFF})
        EXPECT_EQ(StrToInt(IntToStr(v)), v);
}

TEST(IntToHexTest, UpperCaseWithMinimumDigits) {
    EXPECT_EQ(IntToHex(255, 8), "000000FF");
    // The digit count is a minimum: -1 needs eight digits as a 32-bit pattern and is not cut to
    // two.
    EXPECT_EQ(IntToHex(-1, 2), "FFFFFFFF");
    EXPECT_EQ(IntToHex(0xABC, 1), "ABC");
}

} // namespace
