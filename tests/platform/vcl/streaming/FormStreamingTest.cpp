#include "tests/support/TestClasses.h"

#include "platform/vcl/streaming/FormReader.h"
#include "platform/vcl/streaming/FormResources.h"
#include "platform/vcl/streaming/FormWriter.h"
#include "platform/vcl/streaming/PropertyText.h"

#include <gtest/gtest.h>

extern const char TestFormText[];

namespace {

class FormTest : public ::testing::Test {
protected:
    void SetUp() override { TestLog().clear(); }
};

// A form with every kind of property set away from its default.
void FillForm(TTestForm& form) {
    form.SetName("Form1");
    form.Caption = "Vantrel 2.0";
    form.Left = -200;
    form.SetColor(clBtnFace); // ParentColor is now False, but the colour is the default
    form.Look()->SetSize(-13);
    form.Look()->SetTraits(TTraits{trBold, trShy});
    form.Look()->OnChange = TNotifyEvent::Bind(&form, &TTestForm::LookChanged);

    auto* g1 = new TGadget(&form);
    g1->SetName("Gadget1");
    g1->SetParentComponent(&form);
    g1->SetWidth(73);
    g1->Caption = "gesamter freier\rSpeicher für \rWIndows|it's";
    g1->SetColor(0x123456);
    g1->Look()->SetMood(mdAngry);
    g1->Look()->SetTint(clBtnShadow);
    g1->Lines()->Add("line one");
    g1->Lines()->Add("'quoted' & tab\there");
    g1->Data = {0x0A, 0x54, 0xFF, 0x00};
    g1->OnPoke = TNotifyEvent::Bind(&form, &TTestForm::GadgetPoke);

    auto* inner = new TFancyGadget(&form);
    inner->SetName("Inner");
    inner->SetParentComponent(g1);
    inner->Sparkle = true;
    inner->Level = 7;
    inner->Visible = false;
    inner->Shape = 5;

    auto* g2 = new TGadget(&form);
    g2->SetName("Gadget2");
    g2->SetParentComponent(&form);
    g1->SetBuddy(g2);
    g2->SetBuddy(&form);
    g2->Shape = -2;
}

const char FilledFormText[] = R"(object Form1: TTestForm
  Left = -200
  ParentColor = False
  Caption = 'Vantrel 2.0'
  Look.Size = -13
  Look.Traits = [trBold, trShy]
  Look.OnChange = LookChanged
  object Gadget1: TGadget
    Width = 73
    ParentColor = False
    Color = $00123456
    Caption = 'gesamter freier'#13'Speicher f'#252'r '#13'WIndows|it''s'
    Look.Mood = mdAngry
    Look.Size = 0
    Look.Tint = clBtnShadow
    Lines.Strings = (
      'line one'
      '''quoted'' & tab'#9'here')
    Buddy = Gadget2
    OnPoke = GadgetPoke
    Data = {
      0A54FF00}
    object Inner: TFancyGadget
      Visible = False
      Look.Size = 0
      Shape = 5
      Sparkle = True
      Level = 7
    end
  end
  object Gadget2: TGadget
    Look.Size = 0
    Buddy = Form1
    Shape = shSquare
  end
end
)";

TEST_F(FormTest, FreshComponentsWriteOnlyWhatDiffersFromTheDefaults) {
    TTestForm form(nullptr);
    form.SetName("Form1");
    auto* g = new TGadget(&form);
    g->SetName("Gadget1");
    EXPECT_EQ(WriteComponentRes(&form), "object Form1: TTestForm\n"
                                        "  Look.Size = 0\n"
                                        "  object Gadget1: TGadget\n"
                                        "    Look.Size = 0\n"
                                        "  end\n"
                                        "end\n");
}

TEST_F(FormTest, WriterSyntax) {
    TTestForm form(nullptr);
    FillForm(form);
    EXPECT_EQ(WriteComponentRes(&form), FilledFormText);
}

TEST_F(FormTest, RoundTripRestoresEverySetting) {
    TTestForm original(nullptr);
    FillForm(original);
    std::string text = WriteComponentRes(&original);

    TTestForm copy(nullptr);
    ReadComponentRes(&copy, text);
    EXPECT_EQ(WriteComponentRes(&copy), text);

    // The references point into the copy, the events at the copy's methods.
    ASSERT_NE(copy.Gadget1, nullptr);
    ASSERT_NE(copy.Gadget2, nullptr);
    EXPECT_EQ(copy.Gadget1->Buddy(), copy.Gadget2);
    EXPECT_EQ(copy.Gadget2->Buddy(), &copy);
    EXPECT_EQ(copy.Gadget1->Caption, original.Gadget1->Caption);
    EXPECT_EQ(copy.Gadget1->Lines()->Text(), original.Gadget1->Lines()->Text());
    EXPECT_EQ(copy.Gadget1->Data, original.Gadget1->Data);
    EXPECT_EQ(copy.Left, -200);
    EXPECT_EQ(copy.Look()->Traits(), (TTraits{trBold, trShy}));
    auto* inner = dynamic_cast<TFancyGadget*>(copy.FindComponent("Inner"));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->Parent(), copy.Gadget1);
    EXPECT_EQ(inner->Level, 7);
    TestLog().clear();
    copy.Gadget1->OnPoke(copy.Gadget1);
    copy.Look()->SetSize(1);
    EXPECT_EQ(TestLog(), (std::vector<std::string>{"Poke Gadget1", "LookChanged"}));
}

TEST_F(FormTest, StringsSurviveTheRoundTrip) {
    std::string controls;
    for (int c = 1; c < 32; ++c)
        controls += char(c);
    std::string umlauts;
    for (int i = 0; i < 130; ++i)
        umlauts += "äöü"[2 * (i % 3)] + std::string(1, "äöü"[2 * (i % 3) + 1]);
    const std::string texts[] = {
        "'",
        "''",
        "it's 'quoted'",
        controls,
        std::string(1, '\0') + "after zero",
        "emoji 😀 and €",
        std::string(200, 'x'),      // longer than one written piece
        umlauts,                    // pieces never split a character
        std::string(64, 'y') + "'", // a quote right after a piece boundary
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        TTestForm form(nullptr);
        form.SetName("Form1");
        form.Caption = text;
        form.Lines()->Add(text);
        std::string written = WriteComponentRes(&form);
        TTestForm copy(nullptr);
        ReadComponentRes(&copy, written);
        EXPECT_EQ(copy.Caption, text);
        ASSERT_EQ(copy.Lines()->Count(), 1);
        EXPECT_EQ(copy.Lines()->Strings(0), text.substr(0, TStringList::CutLine(text).size()));
        // Non-ASCII and control characters never stand raw in the file.
        for (char c : written)
            EXPECT_TRUE(c == '\n' || (c >= 32 && c < 127)) << int(c);
    }
}

TEST_F(FormTest, ReaderAcceptsTheWholeSyntax) {
    const char* text = "OBJECT Form1: TTestForm\n"
                       "  caption = 'a' + \n"
                       "    'b'#13#10'c'#$20AC''\n" // concatenation across lines, codes
                       "  Left = $FFFFFFFF\n"
                       "  Look.Traits = []\n"
                       "  Look.Mood = MDHAPPY\n"
                       "  object Gadget1: TGadget\n"
                       "    Buddy = Gadget2\n" // a forward reference
                       "    Width = 50\n"
                       "    Lines.Strings = ()\n"
                       "    Data = {0a 54\n ff}\n"
                       "  end\n"
                       "  object Gadget2: TGadget Width = 60 Shape = SHSQUARE end\n"
                       "End";
    TTestForm form(nullptr);
    ReadComponentRes(&form, text);
    EXPECT_EQ(form.Caption, "ab\r\nc€");
    EXPECT_EQ(form.Left, -1);
    EXPECT_EQ(form.Look()->Mood(), mdHappy);
    ASSERT_NE(form.Gadget1, nullptr);
    EXPECT_EQ(form.Gadget1->Buddy(), form.Gadget2);
    EXPECT_EQ(form.Gadget1->Data, (std::vector<std::uint8_t>{0x0A, 0x54, 0xFF}));
    EXPECT_EQ(form.Gadget1->Parent(), &form);
    EXPECT_EQ(form.Gadget2->Shape, -2);
    // Setters ran while loading, in file order; Loaded came after all, in creation order.
    EXPECT_EQ(TestLog(),
              (std::vector<std::string>{"Width 50 loading", "Width 60 loading", "Loaded Form1",
                                        "Loaded Gadget1", "Loaded Gadget2"}));
    for (TComponent* c : {static_cast<TComponent*>(&form), static_cast<TComponent*>(form.Gadget1)})
        EXPECT_FALSE(c->ComponentState().Contains(csLoading) ||
                     c->ComponentState().Contains(csReading));
}

TEST_F(FormTest, ReadErrorsNameWhatFailed) {
    struct TCase {
        const char* Body; // inside "object Form1: TTestForm" ... "end"
        const char* Message;
        const char* PropertyPath;
    };
    const TCase cases[] = {
        {"  Left 5\n", "Line 2: '=' expected but '5' found", ""},
        {"  Left =\n", "Line 3: a value expected but 'end' found", ""},
        {"  Caption = 'open\n", "Line 2: unterminated string", ""},
        {"  Data = {0A5}\n", "Line 2: odd number of hex digits in binary data", ""},
        {"  Left = 1x\n", "Line 2: a number expected but '1x' found", ""},
        {"  Caption = 'a' +\n  5\n", "Line 3: a string expected after '+' but '5' found", ""},
        {"  object Gadget1: TNope\n  end\n", "Line 2: Class TNope not found", ""},
        {"  object Look1: TLook\n  end\n", "Line 2: Class TLook cannot be created", ""},
        {"  Wdth = 1\n", "Line 2: Error reading Form1.Wdth: Property Wdth does not exist",
         "Form1.Wdth"},
        {"  Look.Sise = 1\n", "Line 2: Error reading Form1.Look.Sise: Property Sise does not exist",
         "Form1.Look.Sise"},
        {"  Left.X = 1\n",
         "Line 2: Error reading Form1.Left.X: Property Left has no properties of its own",
         "Form1.Left.X"},
        {"  Left = 'abc'\n", "Line 2: Error reading Form1.Left: Invalid property value 'abc'",
         "Form1.Left"},
        {"  Width = 40000\n", "Line 2: Error reading Form1.Width: Value 40000 out of range",
         "Form1.Width"},
        {"  Shape = shRound\n", "Line 2: Error reading Form1.Shape: Invalid property value shRound",
         "Form1.Shape"},
        {"  Look.Mood = mdSad\n",
         "Line 2: Error reading Form1.Look.Mood: Invalid property value mdSad", "Form1.Look.Mood"},
        {"  Look.Traits = [trBold, trLazy]\n",
         "Line 2: Error reading Form1.Look.Traits: Invalid set member trLazy", "Form1.Look.Traits"},
        {"  Visible = Maybe\n", "Line 2: Error reading Form1.Visible: Invalid property value Maybe",
         "Form1.Visible"},
        {"  Color = clRot\n", "Line 2: Error reading Form1.Color: Invalid property value clRot",
         "Form1.Color"},
        {"  Look = 1\n", "Line 2: Error reading Form1.Look: Invalid property value 1",
         "Form1.Look"},
        {"  Lines = ('a')\n",
         "Line 2: Error reading Form1.Lines: Property Lines is read as Lines.Strings",
         "Form1.Lines"},
        {"  Lines.Strings = ('a' 1)\n",
         "Line 2: Error reading Form1.Lines.Strings: Invalid list item 1", "Form1.Lines.Strings"},
        {"  OnPoke = Nope\n",
         "Line 2: Error reading Form1.OnPoke: Method Nope not found in TTestForm", "Form1.OnPoke"},
        {"  OnPoke = KeyHandler\n",
         "Line 2: Error reading Form1.OnPoke: Method KeyHandler does not fit OnPoke",
         "Form1.OnPoke"},
        {"  Buddy = Nobody\n", "Line 2: Error reading Form1.Buddy: Component Nobody not found",
         "Form1.Buddy"},
        // A setter's own exception keeps its message.
        {"  object Gadget1: TGadget\n    Width = 13\n  end\n", "Nicht genügend Timer verfügbar",
         "Gadget1.Width"},
        {"  object Gadget1: TGadget\n  end\n  object Gadget1: TGadget\n  end\n",
         "A component named Gadget1 already exists", "Gadget1.Name"},
        {"  object 1: TGadget\n  end\n", "Line 2: a component name expected but '1' found", ""},
        {"  object Gadget1: TGadget\n", "Line 4: 'end' expected but the end of the text found", ""},
        {"  object Plain: TComponent\n  end\n  object Gadget1: TGadget\n    Buddy = Plain\n  end\n",
         "Line 5: Error reading Gadget1.Buddy: Plain is no TGadget", "Gadget1.Buddy"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Body);
        TTestForm form(nullptr);
        std::string text = std::string("object Form1: TTestForm\n") + c.Body + "end\n";
        try {
            ReadComponentRes(&form, text);
            ADD_FAILURE() << "read without error";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), c.Message);
            EXPECT_EQ(e.PropertyPath(), c.PropertyPath);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "not a read error: " << e.what();
        }
    }
}

TEST_F(FormTest, FailedComponentIsFreedAndTheRestStays) {
    TTestForm form(nullptr);
    const char* text = "object Form1: TTestForm\n"
                       "  object Gadget1: TGadget\n"
                       "  end\n"
                       "  object Gadget2: TGadget\n"
                       "    Buddy = Gadget1\n"
                       "    Width = 13\n"
                       "  end\n"
                       "end\n";
    EXPECT_THROW(ReadComponentRes(&form, text), EReadError);
    EXPECT_EQ(form.ComponentCount(), 1);
    EXPECT_NE(form.Gadget1, nullptr);
    EXPECT_EQ(form.Gadget2, nullptr) << "the field of the freed component is cleared";
    EXPECT_FALSE(form.ComponentState().Contains(csLoading));
    EXPECT_FALSE(form.Gadget1->ComponentState().Contains(csLoading));
    // No Loaded after a failed read.
    for (const std::string& entry : TestLog())
        EXPECT_EQ(entry.rfind("Loaded", 0), std::string::npos) << entry;
}

TEST_F(FormTest, RootMustBeOfTheFilesClass) {
    TGadget gadget(nullptr);
    try {
        ReadComponentRes(&gadget, "object Form1: TTestForm\nend\n");
        ADD_FAILURE();
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Line 1: TGadget is no TTestForm");
    }
    // A base class of the root is fine: the form reads a file written for its base.
    TTestForm form(nullptr);
    ReadComponentRes(&form, "object Form1: TGadget\n  Width = 20\nend\n");
    EXPECT_EQ(form.Width(), 20);
}

TEST_F(FormTest, ReadComponentCreatesTheRootByClassName) {
    TComponent owner(nullptr);
    TComponent* made = ReadComponent("object Fancy: TFancyGadget\n  Level = 9\nend\n", &owner);
    auto* fancy = dynamic_cast<TFancyGadget*>(made);
    ASSERT_NE(fancy, nullptr);
    EXPECT_EQ(fancy->Owner(), &owner);
    EXPECT_EQ(fancy->Level, 9);
    // A failure frees what was made.
    EXPECT_THROW(ReadComponent("object Fancy2: TFancyGadget\n  Width = 13\nend\n", &owner),
                 EReadError);
    EXPECT_EQ(owner.ComponentCount(), 1);
}

TEST_F(FormTest, EmbeddedFormResource) {
    TFormResource resource("TTestForm", TestFormText);
    ASSERT_TRUE(HasFormResource("ttestform"));
    EXPECT_TRUE(FindFormResource("TNoForm").empty());
    TTestForm form(nullptr);
    ReadComponentRes(&form, FindFormResource("TTestForm"));
    EXPECT_EQ(form.Caption, "Embedded ä");
    ASSERT_NE(form.Gadget1, nullptr);
    EXPECT_EQ(form.Gadget1->Width(), 50);
}

TEST_F(FormTest, PropertiesByPathAsText) {
    TTestForm form(nullptr);
    FillForm(form);
    struct TCase {
        const char* Path;
        const char* Text;
    };
    const TCase reads[] = {
        {"Caption", "Vantrel 2.0"},
        {"Gadget1.Width", "73"},
        {"Gadget1.Color", "$00123456"},
        {"Color", "clBtnFace"},
        {"Gadget1.Look.Mood", "mdAngry"},
        {"Look.Traits", "[trBold, trShy]"},
        {"Inner.Sparkle", "True"},
        {"Gadget1.Buddy", "Gadget2"},
        {"Gadget1.OnPoke", "GadgetPoke"},
        {"Gadget2.OnPoke", ""},
        {"Gadget1.Lines", "line one\r\n'quoted' & tab\there\r\n"},
        {"Gadget1.Data", "{0A54FF00}"},
        {"Gadget2.Shape", "shSquare"},
        {"Inner.Shape", "5"},
    };
    for (const TCase& c : reads)
        EXPECT_EQ(GetPropText(&form, c.Path), c.Text) << c.Path;

    const TCase writes[] = {
        {"Gadget1.Caption", "1.023 kB"}, {"Gadget1.Color", "clRed"},
        {"Gadget1.Width", "-5"},         {"Look.Traits", "[trQuick]"},
        {"Gadget2.Buddy", "Gadget1"},    {"Gadget2.OnPoke", "GadgetPoke"},
        {"Gadget1.Look.Tint", "$FF"},
    };
    for (const TCase& c : writes)
        SetPropText(&form, c.Path, c.Text);
    EXPECT_EQ(form.Gadget1->Caption, "1.023 kB");
    EXPECT_EQ(form.Gadget1->Color(), clRed);
    EXPECT_EQ(form.Gadget1->Width(), -5);
    EXPECT_EQ(form.Look()->Traits(), TTraits{trQuick});
    EXPECT_EQ(form.Gadget2->Buddy(), form.Gadget1);
    EXPECT_EQ(form.Gadget1->Look()->Tint(), clRed);
    EXPECT_EQ(GetPropText(&form, "Gadget2.OnPoke"), "GadgetPoke");

    EXPECT_THROW(GetPropText(&form, "Gadget9.Caption"), EPropertyError);
    EXPECT_THROW(GetPropText(&form, "Gadget1"), EPropertyError);
    EXPECT_THROW(GetPropText(&form, "Gadget1.Look"), EPropertyError);
    EXPECT_THROW(SetPropText(&form, "Gadget1.Width", "wide"), EConvertError);
    EXPECT_THROW(SetPropText(&form, "Gadget1.Width", "99999"), EConvertError);
    EXPECT_THROW(SetPropText(&form, "Gadget1.Buddy", "Nobody"), EConvertError);
    // A setter's exception passes through as it is.
    EXPECT_THROW(SetPropText(&form, "Gadget1.Width", "13"), EOutOfResources);
}

} // namespace
