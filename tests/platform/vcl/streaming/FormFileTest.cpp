// Forms in form files: what the writer keeps (client size, not outer size; nested fonts; the
// control tree) and that the text reads back into the same form.
#include "tests/support/FormsFixture.h"
#include "tests/support/TestControls.h"

#include "platform/vcl/classes/TypeInfo.h"
#include "platform/vcl/streaming/FormReader.h"
#include "platform/vcl/streaming/FormWriter.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

class FormFileTest : public FormsFixture {
protected:
    // The lines of the text with the given indentation (the form's own properties: 2 blanks).
    static std::vector<std::string> LinesAt(const std::string& text, std::size_t indent) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (line.size() > indent && line.compare(0, indent, std::string(indent, ' ')) == 0 &&
                line[indent] != ' ')
                out.push_back(line.substr(indent));
        return out;
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static bool HasStart(const std::vector<std::string>& lines, const std::string& start) {
        for (const std::string& l : lines)
            if (l.compare(0, start.size(), start) == 0)
                return true;
        return false;
    }
};

TEST_F(FormFileTest, AFormWritesItsClientSizeSettingsAndControlTreeAndReadsBack) {
    auto* form = new TForm(App);
    form->SetName("Form1");
    form->SetBorderStyle(bsDialog);
    form->SetBorderIcons({biSystemMenu});
    form->SetClientWidth(161);
    form->SetClientHeight(104);
    form->SetCaption("Vantrel 2.0");
    form->SetKeyPreview(true);
    form->SetFormStyle(fsStayOnTop);
    form->Font()->SetHeight(-13);
    auto* panel = new TTestPanel(form);
    panel->SetName("Panel1");
    panel->SetParent(form);
    auto* shape = new TTestShape(form);
    shape->SetName("Shape1");
    shape->SetParent(panel);
    auto* ticker = new TTestTicker(form);
    ticker->SetName("Ticker1");
    form->HandleNeeded();

    std::string text = WriteComponentRes(form);
    std::vector<std::string> own = LinesAt(text, 2);
    for (const char* line : {"BorderIcons = [biSystemMenu]", "BorderStyle = bsDialog",
                             "Caption = 'Vantrel 2.0'", "ClientHeight = 104", "ClientWidth = 161",
                             "FormStyle = fsStayOnTop", "KeyPreview = True", "Font.Height = -13"})
        EXPECT_TRUE(Has(own, line)) << line << "\n" << text;
    for (const char* start : {"Width", "Height", "Color", "Position", "Visible", "PixelsPerInch"})
        EXPECT_FALSE(HasStart(own, std::string(start) + " =")) << start << "\n" << text;
    EXPECT_TRUE(Has(own, "object Panel1: TTestPanel")) << text;
    EXPECT_TRUE(Has(LinesAt(text, 4), "object Shape1: TTestShape")) << text;
    EXPECT_TRUE(Has(own, "object Ticker1: TTestTicker")) << text;

    auto* copy = new TForm(nullptr); // beside the first, which holds the name
    ReadComponentRes(copy, text);
    copy->HandleNeeded();
    EXPECT_EQ(copy->Name(), "Form1");
    EXPECT_EQ(copy->ClientWidth(), 161);
    EXPECT_EQ(copy->Height(), form->Height());
    EXPECT_EQ(copy->BorderStyle(), bsDialog);
    EXPECT_EQ(copy->FormStyle(), fsStayOnTop);
    auto* panelCopy = dynamic_cast<TTestPanel*>(copy->FindComponent("Panel1"));
    auto* shapeCopy = dynamic_cast<TTestShape*>(copy->FindComponent("Shape1"));
    ASSERT_NE(panelCopy, nullptr);
    ASSERT_NE(shapeCopy, nullptr);
    EXPECT_EQ(panelCopy->Parent(), copy);
    EXPECT_EQ(shapeCopy->Parent(), panelCopy);
    EXPECT_NE(copy->FindComponent("Ticker1"), nullptr);
    EXPECT_EQ(WriteComponentRes(copy), text);
    copy->Free();
}

TEST_F(FormFileTest, TheComponentAndControlBasesPublishTheirPropertiesFirstInOrder) {
    const std::vector<std::string> first = {"Name",   "Tag",    "Left", "Top",        "Width",
                                            "Height", "Cursor", "Hint", "HelpContext"};
    for (const TClassInfo* info :
         {TClassInfo::Of<TForm>(), TClassInfo::Of<TTestPanel>(), TClassInfo::Of<TTestShape>()}) {
        SCOPED_TRACE(info->Name());
        const auto& properties = info->Properties();
        ASSERT_GE(properties.size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i)
            EXPECT_EQ(properties[i]->Name, first[i]);
    }
    // Declared by the bases for the derived classes to publish, with their stored rules.
    TTestShape shape(nullptr);
    const TClassInfo* info = TClassInfo::Of<TTestShape>();
    const TPropInfo* color = info->FindProperty("Color");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(info->FindProperty("Caption"), nullptr) << "not published by TTestShape";
    shape.SetColor(clRed);
    EXPECT_TRUE(color->IsStored(shape));
    shape.SetParentColor(true);
    EXPECT_FALSE(color->IsStored(shape)) << "a colour that follows the parent is not written";
}

} // namespace
