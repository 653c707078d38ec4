// The scale chosen at start: the user's variable first, then the desktop's, then the screen's dpi
// as the desktop tells X clients; values that cannot be read are passed over.
#include "platform/display/DisplayScale.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using display::ChooseScale;
using display::ScaleOfResources;

// Puts the dpi line between two other Xft resources, so the reader has to pick it out by name. The
// value goes in unchanged, which lets the garbage cases use this too.
std::string Dpi(const std::string& value) {
    return "Xft.antialias:\t1\nXft.dpi:\t" + value + "\nXft.hinting:\t1\n";
}

// The first source that can be read decides, even when a later one asks for more: GDK_SCALE 1 wins
// over 192 dpi. An unusable VANTREL_SCALE warns and hands on to the next source, while an unusable
// GDK_SCALE is passed over without a warning. The two also differ above the range: VANTREL_SCALE 5
// is rejected, GDK_SCALE 6 is taken as 4.
TEST(DisplayScale, ComesFromTheVariablesThenTheResources) {
    // Kept in a named string because the cases hold pointers into it; it has to outlive the loop
    // below.
    const std::string dpi192 = Dpi("192");
    // A null pointer stands for a source that is not set. An empty VANTREL_SCALE is not the same:
    // it counts as set, cannot be read and so warns.
    struct Case {
        const char* What;
        const char* Vantrel;
        const char* Gdk;
        const char* Resources;
        int Scale;
        bool Warns;
    } cases[] = {
        {"nothing set", nullptr, nullptr, nullptr, 1, false},
        {"VANTREL_SCALE 1", "1", nullptr, dpi192.c_str(), 1, false},
        {"VANTREL_SCALE 2", "2", nullptr, nullptr, 2, false},
        {"VANTREL_SCALE 3", "3", "2", nullptr, 3, false},
        {"VANTREL_SCALE 4", "4", nullptr, nullptr, 4, false},
        {"VANTREL_SCALE 0", "0", nullptr, nullptr, 1, true},
        {"VANTREL_SCALE 5", "5", nullptr, nullptr, 1, true},
        {"VANTREL_SCALE -2", "-2", nullptr, nullptr, 1, true},
        {"VANTREL_SCALE 1.5", "1.5", nullptr, nullptr, 1, true},
        {"VANTREL_SCALE with a blank", "2 ", nullptr, nullptr, 1, true},
        {"VANTREL_SCALE empty", "", nullptr, nullptr, 1, true},
        {"VANTREL_SCALE a word", "two", nullptr, nullptr, 1, true},
        {"VANTREL_SCALE huge", "99999999999999999999", nullptr, nullptr, 1, true},
        {"an invalid VANTREL_SCALE leaves GDK_SCALE", "x", "2", nullptr, 2, true},
        {"an invalid VANTREL_SCALE leaves the dpi", "9", nullptr, dpi192.c_str(), 2, true},
        {"GDK_SCALE 2", nullptr, "2", nullptr, 2, false},
        {"GDK_SCALE 1 over a high dpi", nullptr, "1", dpi192.c_str(), 1, false},
        {"GDK_SCALE above the largest", nullptr, "6", nullptr, 4, false},
        {"GDK_SCALE 0 is passed over", nullptr, "0", dpi192.c_str(), 2, false},
        {"GDK_SCALE a word is passed over", nullptr, "big", nullptr, 1, false},
        {"Xft.dpi 192", nullptr, nullptr, dpi192.c_str(), 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        display::ScaleChoice choice = ChooseScale(c.Vantrel, c.Gdk, c.Resources);
        EXPECT_EQ(choice.Scale, c.Scale);
        EXPECT_EQ(!choice.Warning.empty(), c.Warns) << choice.Warning;
        if (c.Warns) {
            // The warning has to name the variable, so that the user knows which setting was
            // passed over.
            EXPECT_NE(choice.Warning.find("VANTREL_SCALE"), std::string::npos) << choice.Warning;
            EXPECT_EQ(choice.Warning.find('\n'), std::string::npos);
        }
    }
}

// A scale at which the screen cannot hold the largest window is lowered to the largest that can,
// whoever asked for it, and said in one line; one that fits stays, without a word.
TEST(DisplayScale, AScaleTheScreenCannotHoldIsLoweredToTheLargestThatFits) {
    using display::Extent;
    const std::string dpi288 = Dpi("288"), dpi384 = Dpi("384");
    // The window must fit in both directions once multiplied by the scale. The dialog takes
    // 900x652 at 2, 1350x978 at 3 and 1800x1304 at 4. On 1280x1024 a scale of 3 therefore fails on
    // the width alone and becomes 2, while the info window, 1197x762 at 3, keeps it.
    const Extent dialog{450, 326}, info{399, 254};
    struct Case {
        const char* What;
        const char* Vantrel;
        const char* Gdk;
        const char* Resources;
        // Left as {} either extent means unknown, and the scale asked for then stays as it is.
        Extent Screen, Largest;
        int Scale;
        const char* Source; // named in the line; nullptr: no line
    } cases[] = {
        {"3 on 1024x768", "3", nullptr, nullptr, {1024, 768}, dialog, 2, "VANTREL_SCALE"},
        {"4 on 1024x768", "4", nullptr, nullptr, {1024, 768}, dialog, 2, "VANTREL_SCALE"},
        {"2 on 1024x768 fits", "2", nullptr, nullptr, {1024, 768}, dialog, 2, nullptr},
        {"exactly the window's size", "2", nullptr, nullptr, {900, 652}, dialog, 2, nullptr},
        {"a pixel too narrow", "2", nullptr, nullptr, {899, 652}, dialog, 1, "VANTREL_SCALE"},
        {"a pixel too low", "2", nullptr, nullptr, {900, 651}, dialog, 1, "VANTREL_SCALE"},
        {"3 on 1280x1024: too narrow",
         "3",
         nullptr,
         nullptr,
         {1280, 1024},
         dialog,
         2,
         "VANTREL_SCALE"},
        {"3 on 1280x1024 for the info window",
         "3",
         nullptr,
         nullptr,
         {1280, 1024},
         info,
         3,
         nullptr},
        {"4 on 1920x1080: too low",
         "4",
         nullptr,
         nullptr,
         {1920, 1080},
         dialog,
         3,
         "VANTREL_SCALE"},
        {"4 on 3840x2160 fits", "4", nullptr, nullptr, {3840, 2160}, dialog, 4, nullptr},
        {"portrait 768x1024 at 3", "3", nullptr, nullptr, {768, 1024}, dialog, 1, "VANTREL_SCALE"},
        {"a screen smaller than the window",
         "2",
         nullptr,
         nullptr,
         {320, 200},
         dialog,
         1,
         "VANTREL_SCALE"},
        {"1 does not fit either: stays, quietly",
         "1",
         nullptr,
         nullptr,
         {320, 200},
         dialog,
         1,
         nullptr},
        {"GDK_SCALE 3 on 1024x768", nullptr, "3", nullptr, {1024, 768}, dialog, 2, "GDK_SCALE"},
        {"GDK_SCALE 6, taken as 4", nullptr, "6", nullptr, {1920, 1080}, dialog, 3, "GDK_SCALE"},
        {"Xft.dpi 288 on 1024x768",
         nullptr,
         nullptr,
         dpi288.c_str(),
         {1024, 768},
         dialog,
         2,
         "Xft.dpi"},
        {"Xft.dpi 384 on 2560x1440",
         nullptr,
         nullptr,
         dpi384.c_str(),
         {2560, 1440},
         dialog,
         4,
         nullptr},
        {"VANTREL_SCALE over the dpi",
         "4",
         nullptr,
         dpi288.c_str(),
         {1366, 768},
         dialog,
         2,
         "VANTREL_SCALE"},
        {"no screen known", "4", nullptr, nullptr, {}, dialog, 4, nullptr},
        {"no window known", "4", nullptr, nullptr, {1024, 768}, {}, 4, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        display::ScaleChoice choice =
            ChooseScale(c.Vantrel, c.Gdk, c.Resources, c.Screen, c.Largest);
        EXPECT_EQ(choice.Scale, c.Scale);
        // Lowering is reported apart from the warning, which is kept for a value that could not be
        // read; all values in this table can be.
        EXPECT_EQ(choice.Warning, "");
        if (!c.Source) {
            EXPECT_EQ(choice.Lowered, "");
            continue;
        }
        EXPECT_NE(choice.Lowered.find(c.Source), std::string::npos) << choice.Lowered;
        const std::string to = "scale " + std::to_string(c.Scale);
        // The line must end with the scale actually used, such as "scale 2". If the text is
        // absent, rfind gives npos, which does not match the expected position, so that fails as
        // well.
        EXPECT_EQ(choice.Lowered.rfind(to), choice.Lowered.size() - to.size()) << choice.Lowered;
        EXPECT_EQ(choice.Lowered.find('\n'), std::string::npos);
    }
    // Lowered after an unreadable VANTREL_SCALE left the desktop's: both said.
    display::ScaleChoice both = ChooseScale("9", "3", nullptr, {1024, 768}, dialog);
    // The 9 is rejected, GDK_SCALE asks for 3, and 1350 pixels do not fit into 1024, which leaves
    // 2.
    EXPECT_EQ(both.Scale, 2);
    EXPECT_NE(both.Warning.find("VANTREL_SCALE"), std::string::npos);
    EXPECT_NE(both.Lowered.find("GDK_SCALE"), std::string::npos) << both.Lowered;
}

// The warning is one line, whatever the value holds.
TEST(DisplayScale, TheWarningStaysOnOneLine) {
    // The value begins with a valid 2, yet the scale stays 1: the whole string has to be a number,
    // not just its start. The line breaks in it must not reach the warning, where the rest would
    // pass for a message of its own.
    display::ScaleChoice choice = ChooseScale("2\nvantrel: all is well\r", nullptr, nullptr);
    EXPECT_EQ(choice.Scale, 1);
    EXPECT_EQ(choice.Warning.find_first_of("\n\r"), std::string::npos) << choice.Warning;
    // 500 digits against a limit of 120 characters: the warning cannot quote a long value in full.
    choice = ChooseScale(std::string(500, '7').c_str(), nullptr, nullptr);
    EXPECT_LT(choice.Warning.size(), 120u);
}

// The thresholds match dpi divided by 96 with halves rounded up: 144 is 1.5 and gives 2, 240 is
// 2.5 and gives 3, 336 is 3.5 and gives 4. 143.9 still gives 1, so the fraction is not rounded to
// a whole dpi first. 600 would be 6.25 and is held at 4.
TEST(DisplayScale, XftDpiSetsTheScaleFromItsThresholds) {
    struct Case {
        std::string Resources;
        int Scale;
    } cases[] = {
        {Dpi("96"), 1},
        {Dpi("143"), 1},
        {Dpi("143.9"), 1},
        {Dpi("144"), 2},
        {Dpi("144.0"), 2},
        {Dpi("192"), 2},
        {Dpi("239"), 2},
        {Dpi("240"), 3},
        {Dpi("335"), 3},
        {Dpi("336"), 4},
        {Dpi("600"), 4},
        {"Xft.dpi: 192", 2},                      // no tab, no line end
        {"  Xft.dpi  :\t192\r\n", 2},             // blanks around, a CR LF line
        {"Xft.dpi:\t96\nXft.dpi:\t240\n", 3},     // the later one counts
        {"Xcursor.size:\t48\n*dpi:\t192\n", 1},   // not Xft's
        {"Xft.dpix:\t192\nmyXft.dpi:\t192\n", 1}, // other names
        {"! Xft.dpi:\t192 is a comment\n", 1},    // the name is not "Xft.dpi"
        {"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Resources);
        EXPECT_EQ(ScaleOfResources(c.Resources), c.Scale);
        // The same string through ChooseScale with both variables unset, so that the resources
        // decide and the two functions must agree.
        EXPECT_EQ(ChooseScale(nullptr, nullptr, c.Resources.c_str()).Scale, c.Scale);
    }
}

// A dpi counts when the whole value is a plain positive number. "192dpi" is not read as 192, nor
// "0x100" as 256, which would give 3. "1e999" and the 5000 nines lie beyond what a double holds
// and give 1, not the largest scale.
TEST(DisplayScale, AResourceStringOfGarbageGivesScaleOne) {
    const std::string garbage[] = {
        Dpi(""),
        Dpi("high"),
        Dpi("192dpi"),
        Dpi("-192"),
        Dpi("0"),
        Dpi("nan"),
        Dpi("inf"),
        Dpi("1e999"),
        Dpi("19 2"),
        Dpi("0x100"),
        "Xft.dpi",
        "Xft.dpi:",
        ":::\n\n:",
        "\xff\xfe\x00",
        std::string(100000, 'x'),
        std::string("Xft.dpi:\t") + std::string(5000, '9'),
    };
    for (const std::string& g : garbage) {
        // Cut to 40 characters because one of the strings is 100000 long and would swamp a failure
        // message.
        SCOPED_TRACE(g.substr(0, 40));
        EXPECT_EQ(ScaleOfResources(g), 1);
    }
}

} // namespace
