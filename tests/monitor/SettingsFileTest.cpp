/*
 * Runs ReadSavedColour and WriteSavedColour through the POSIX file services on a file in a scratch
 * directory. The fixture makes that directory current, so its raw byte helpers and the tested
 * functions meet on the same relative name, SettingsFileName. Reading cases put exact bytes down
 * and expect a colour or a conversion error that quotes the line; writing cases compare the bytes
 * on disk and then read the colour back.
 */
#include "monitor/SettingsFile.h"

#include "platform/vcl/classes/Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each case runs in a directory of its own, which is the current directory meanwhile, since
// the settings file is found there.
class SettingsFileTest : public ::testing::Test {
protected:
    // The old directory is noted before the change, since TearDown needs it to get back. mkdtemp
    // fills in the X's of its argument, hence a writable array, and FDir copies the resulting path
    // because the array ends with this method.
    void SetUp() override {
        FOld = fs::current_path();
        char pattern[] = "/tmp/vantrel-settings-XXXXXX";
        FDir = mkdtemp(pattern);
        fs::current_path(FDir);
    }
    // Leaves the directory before deleting it. With the error code overload, a failed removal does
    // not throw.
    void TearDown() override {
        fs::current_path(FOld);
        std::error_code ec;
        fs::remove_all(FDir, ec);
    }
    // Opening truncates, so nothing of the previous case remains. The temporary stream is closed
    // at the end of the statement, before a reader opens the file.
    static void Put(const std::string& bytes) {
        std::ofstream(SettingsFileName, std::ios::binary) << bytes;
    }
    // A missing file gives an empty string here, just as an empty one does.
    static std::string Get() {
        std::ifstream in(SettingsFileName, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::unique_ptr<host::FileServices> FFiles = host::CreatePosixFileServices();
    fs::path FOld;
    std::string FDir;
};

struct ReadCase {
    const char* Name;
    std::string Bytes;
    std::optional<TColor> Colour; // nothing: the conversion fails
    std::string Line;             // the line the failure message quotes
};

TEST_F(SettingsFileTest, ReadsTheFirstLineByTheConversionRules) {
    const std::string longDigits(300, '1');
    // 256 characters: a 7, 254 blanks and a 9. Cut to 255 it ends in blanks, which fails like "255
    // "; the quoted line shows that the 9 was dropped.
    const std::string longLine = "7" + std::string(254, ' ') + "9";
    const ReadCase cases[] = {
        {"decimal with CR LF", "255\r\n", 255, ""},
        {"hexadecimal", "$FF\r\n", 255, ""},
        {"lower-case hexadecimal", "$ff", 255, ""},
        {"leading blank", " 255\r\n", 255, ""},
        {"negative system colour", "-16\r\n", -16, ""},
        {"no line end", "65280", 65280, ""},
        {"second line ignored", "255\r\nabc\r\n", 255, ""},
        {"Ctrl-Z ends the line", std::string("255\x1a", 4) + "junk", 255, ""},
        {"lowest value", "-2147483648", -2147483647 - 1, ""},
        {"all bits", "$FFFFFFFF", -1, ""},
        {"trailing blank", "255 \r\n", std::nullopt, "255 "},
        {"bare line feed", "255\n", std::nullopt, "255\n"},
        {"empty file", "", std::nullopt, ""},
        {"empty first line", "\r\n255\r\n", std::nullopt, ""},
        {"letters", "rot\r\n", std::nullopt, "rot"},
        {"tab before the number", "\t255", std::nullopt, "\t255"},
        {"out of range", "2147483648\r\n", std::nullopt, "2147483648"},
        {"sign without digits", "-\r\n", std::nullopt, "-"},
        {"dollar without digits", "$\r\n", std::nullopt, "$"},
        {"nine hex digits", "$1FFFFFFFF", std::nullopt, "$1FFFFFFFF"},
        {"binary junk", std::string("\x01\xff\x00\x7f", 4), std::nullopt,
         std::string("\x01\xff\x00\x7f", 4)},
        {"a line over 255 judged on its first 255", longDigits, std::nullopt,
         std::string(255, '1')},
        {"the 256th character does not count", longLine + "\r\n", std::nullopt,
         longLine.substr(0, 255)},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Put(c.Bytes);
        if (c.Colour) {
            EXPECT_EQ(ReadSavedColour(*FFiles), *c.Colour);
        } else {
            // Caught by hand because the message is compared too. Without a zero byte find gives
            // npos and substr keeps the whole line; the binary junk is quoted as its first two
            // bytes.
            try {
                ReadSavedColour(*FFiles);
                ADD_FAILURE() << "no conversion error";
            } catch (const EConvertError& e) {
                // The message quotes the line up to a zero byte it may hold.
                EXPECT_EQ(e.Message(), "'" + c.Line.substr(0, c.Line.find('\0')) +
                                           "' ist kein gültiger Integerwert");
            }
        }
        EXPECT_EQ(Get(), c.Bytes) << "reading changed the file";
    }
}

TEST_F(SettingsFileTest, AFileThatCannotBeOpenedGivesNoColourAndNoError) {
    EXPECT_FALSE(ReadSavedColour(*FFiles).has_value()); // missing
    fs::create_directory(SettingsFileName);
    EXPECT_FALSE(ReadSavedColour(*FFiles).has_value()); // a directory
}

// The 0 follows 255, so a write that left old bytes behind the shorter line would show.
TEST_F(SettingsFileTest, WritesDigitsAndCrLfOnly) {
    const std::pair<TColor, const char*> cases[] = {
        {255, "255\r\n"}, {0, "0\r\n"}, {-16, "-16\r\n"}, {0xFFFFFF, "16777215\r\n"}};
    for (auto [colour, bytes] : cases) {
        WriteSavedColour(*FFiles, colour);
        EXPECT_EQ(Get(), bytes);
        EXPECT_EQ(ReadSavedColour(*FFiles), colour);
    }
}

// The refused write must also stay silent: an exception from it would fail the test.
TEST_F(SettingsFileTest, AWriteProtectedFileKeepsItsColour) {
    Put("255\r\n");
    fs::permissions(SettingsFileName, fs::perms::owner_read);
    WriteSavedColour(*FFiles, 65280);
    EXPECT_EQ(Get(), "255\r\n");
    EXPECT_EQ(ReadSavedColour(*FFiles), 255);
}

} // namespace
