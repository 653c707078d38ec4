/*
 * Fills format strings from argument lists and compares the results, then feeds in formats that
 * must fail with EConvertError. The last test covers the exception classes themselves: their
 * names, their place in the hierarchy and the message built from a format.
 */
#include "platform/vcl/classes/Format.h"
#include "platform/vcl/classes/Exceptions.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatTest, FormatsTextsAndNumbers) {
    struct TCase {
        const char* Format;
        std::vector<TVarRec> Args;
        const char* Expected;
    };
    // Precision counts digits without the sign, so -7 under %.3d becomes -007. Negative numbers
    // under %x and %u show their 32-bit pattern, while %d takes the full 64-bit range.
    const TCase cases[] = {
        {"Cannot assign a %s to a %s", {"TFont", "TShadow"}, "Cannot assign a TFont to a TShadow"},
        {"List index out of bounds (%d)", {-1}, "List index out of bounds (-1)"},
        {"%d%%", {42}, "42%"},
        {"[%5d]", {42}, "[   42]"},
        {"[%-5d]", {42}, "[42   ]"},
        {"[%.3d]", {7}, "[007]"},
        {"[%.3d]", {-7}, "[-007]"},
        {"%x", {255}, "FF"},
        {"%.8x", {-1}, "FFFFFFFF"},
        {"%u", {-1}, "4294967295"},
        {"[%4s]", {"ü"}, "[   ü]"}, // a width counts characters, not bytes
        {"[%.2s]", {"äöü"}, "[äö]"},
        {"%d", {INT64_MIN}, "-9223372036854775808"},
        {"no arguments", {}, "no arguments"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Format(c.Format, c.Args), c.Expected) << c.Format;
}

TEST(FormatTest, BrokenFormatsRaiseConvertError) {
    struct TCase {
        const char* Format;
        std::vector<TVarRec> Args;
    };
    // In order: a number for a text, a text for a number, too few arguments, a lone percent sign,
    // an unknown letter, and a width with no letter after it.
    const TCase cases[] = {
        {"%s", {42}}, {"%d", {"text"}}, {"%d %d", {1}}, {"%", {1}}, {"%q", {1}}, {"%5", {1}},
    };
    for (const TCase& c : cases)
        EXPECT_THROW(Format(c.Format, c.Args), EConvertError) << c.Format;
}

TEST(ExceptionTest, ClassNamesAndHierarchy) {
    EReadError read("Nicht genügend Timer verfügbar", "Timer1.OnTimer");
    // Asked through the base, ClassName must still answer for the object's real class.
    const Exception& asBase = read;
    EXPECT_STREQ(asBase.ClassName(), "EReadError");
    EXPECT_STREQ(read.what(), "Nicht genügend Timer verfügbar");
    EXPECT_EQ(read.PropertyPath(), "Timer1.OnTimer");
    EXPECT_NE(dynamic_cast<const EFilerError*>(&asBase), nullptr);

    const std::pair<std::unique_ptr<Exception>, const char*> named[] = {
        {std::make_unique<Exception>("x"), "Exception"},
        {std::make_unique<EConvertError>("x"), "EConvertError"},
        {std::make_unique<EOutOfResources>("x"), "EOutOfResources"},
        {std::make_unique<EFilerError>("x"), "EFilerError"},
        {std::make_unique<EInvalidOperation>("x"), "EInvalidOperation"},
        {std::make_unique<EComponentError>("x"), "EComponentError"},
        {std::make_unique<EStringListError>("x"), "EStringListError"},
        {std::make_unique<EInvalidGraphic>("x"), "EInvalidGraphic"},
        {std::make_unique<EOutOfMemory>("x"), "EOutOfMemory"},
        {std::make_unique<EListError>("x"), "EListError"},
    };
    for (const auto& [e, name] : named)
        EXPECT_STREQ(e->ClassName(), name);
    // This constructor formats its message; an empty argument leaves just the two quotes.
    EXPECT_EQ(EConvertError("'%s' ist kein gültiger Integerwert", {""}).Message(),
              "'' ist kein gültiger Integerwert");
}

} // namespace
