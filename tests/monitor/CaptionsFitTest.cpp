// The main window's captions drawn with the installed face: the memory figures never reach the
// panels' bevels, and the resource labels keep the widths the form file designs and stay inside
// the window.
#include "monitor/Form1.h"
#include "monitor/FreeMemoryText.h"
#include "monitor/MemoryChangeText.h"

#include "tests/support/HeadlessFixture.h"

#include "platform/vcl/classes/Conversion.h"
#include "platform/vcl/forms/Application.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

class CaptionsFit : public testsupport::HeadlessFixture {
protected:
    void SetUp() override {
        Start({.RealFonts = true}); // the installed faces, as the program draws with
        Application = new TApplication(nullptr);
        Form1 = NewForm<TForm1>(Application);
    }
    void TearDown() override {
        Application->Free();
        Application = nullptr;
        Form1 = nullptr;
        Stop();
    }

    static std::shared_ptr<raster::Font> FontOf(TFont* font) {
        std::shared_ptr<raster::Font> opened = win::Fonts().Open(
            {font->Name(), font->Height(), font->Style().Contains(fsBold) ? 700 : 400, false});
        EXPECT_NE(opened->FamilyName(), "Fixed") << "no installed face";
        return opened;
    }

    // Fails when the text, centred as the panel draws it, would have a pixel outside the room
    // inside the panel's bevels.
    static void ExpectFits(TPanel* panel, const std::string& text) {
        std::shared_ptr<raster::Font> font = FontOf(panel->Font());
        const int room = panel->ClientWidth() - 2 * panel->BevelWidth();
        const std::u32string chars = raster::DecodeUtf8(text);
        const int width = font->TextWidth(chars);
        // The centre rounds towards the left.
        int pen = (room - width) >= 0 ? (room - width) / 2 : -((width - room + 1) / 2);
        int inkLeft = std::numeric_limits<int>::max(), inkRight = std::numeric_limits<int>::min();
        for (char32_t c : chars) {
            const raster::Glyph& g = font->GlyphFor(c);
            if (g.Width > 0) {
                inkLeft = std::min(inkLeft, pen + g.BearingX);
                inkRight = std::max(inkRight, pen + g.BearingX + g.Width);
            }
            pen += g.Advance;
        }
        EXPECT_LE(width, room) << panel->Name() << ": \"" << text << "\"";
        EXPECT_GE(inkLeft, 0) << panel->Name() << ": \"" << text << "\"";
        EXPECT_LE(inkRight, room) << panel->Name() << ": \"" << text << "\"";
    }
};

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// The widest figure of every length: all digits 8, also the ones just short of a longer form.
std::vector<std::int64_t> WidestCounts(std::int64_t unit) {
    std::vector<std::int64_t> counts;
    std::int64_t eights = 0;
    for (int digits = 1; digits <= 18; ++digits) {
        eights = eights * 10 + 8;
        if (eights <= kMax / unit)
            counts.push_back(eights * unit);
    }
    return counts;
}

TEST_F(CaptionsFit, FreeMemoryFromNoneTo2To63) {
    std::vector<std::int64_t> bytes = WidestCounts(1024);
    for (std::int64_t b : {std::int64_t(0), std::int64_t(4294967295LL), std::int64_t(4294967296LL),
                           std::int64_t(9999999LL * 1024), std::int64_t(999999999LL * 1024),
                           std::int64_t(138512060LL * 1024), kMax})
        bytes.push_back(b);
    for (std::int64_t b : bytes) {
        ExpectFits(Form1->Panel4, FreeMemoryText(b));
        ExpectFits(Form1->Panel4, FreeMemoryText(-b));
    }
    ExpectFits(Form1->Panel4, FreeMemoryText(kMin));
}

TEST_F(CaptionsFit, MemoryChangeBothWaysTo2To63) {
    std::vector<std::int64_t> bytes = WidestCounts(1);
    for (std::int64_t b : {std::int64_t(2147483647), std::int64_t(2147483648LL),
                           std::int64_t(2716995584LL), std::int64_t(999999999999LL), kMax})
        bytes.push_back(b);
    for (std::int64_t b : bytes) {
        ExpectFits(Form1->Panel6, MemoryChangeText(b));
        ExpectFits(Form1->Panel6, MemoryChangeText(-b));
    }
    ExpectFits(Form1->Panel6, MemoryChangeText(-2147483648LL));
    ExpectFits(Form1->Panel6, MemoryChangeText(kMin));
}

// The sampling cycle writes these texts: a machine with more than 32 bits of free memory.
TEST_F(CaptionsFit, TheCycleShowsTheWideForms) {
    auto& machine = static_cast<host::FakeMachine&>(win::Machine());
    machine.SetFreeMemoryBytes(138512060LL * 1024);
    ReferenceFreeMemory = 138512060LL * 1024 + 2716995584LL;
    Form1->Timer1Timer(nullptr);
    EXPECT_EQ(Form1->Panel4->Caption(), "138.512 GB");
    EXPECT_EQ(Form1->Panel6->Caption(), "-2.716 GB");
    EXPECT_EQ(Form1->Panel6->Color(), clRed);
}

TEST_F(CaptionsFit, LabelsKeepTheirDesignedWidths) {
    struct Designed {
        TLabel* Label;
        const char* Caption;
        int Width;
    };
    // The widths the form file gives the labels with their design-time captions.
    const Designed designed[] = {
        {Form1->Label2, "System", 41}, {Form1->Label3, "GDI", 23}, {Form1->Label4, "Users", 33}};
    for (const Designed& d : designed) {
        ASSERT_EQ(d.Label->Caption(), d.Caption);
        EXPECT_NEAR(d.Label->Width(), d.Width, 3) << d.Caption;
    }
}

TEST_F(CaptionsFit, EveryResourceCaptionStaysInsideTheWindow) {
    const struct {
        TLabel* Label;
        const char* Name;
    } labels[] = {{Form1->Label2, "System "}, {Form1->Label3, "GDI "}, {Form1->Label4, "User "}};
    for (const auto& l : labels) {
        const int right = l.Label->Left() + l.Label->Width();
        for (int percent = 0; percent <= 100; ++percent) {
            const std::string caption = l.Name + IntToStr(percent) + "%";
            l.Label->SetCaption(caption);
            EXPECT_GE(l.Label->Left(), 0) << caption;
            EXPECT_EQ(l.Label->Left() + l.Label->Width(), right) << caption << ": grows left";
            EXPECT_LE(right, Form1->ClientWidth()) << caption;
        }
    }
}

} // namespace
