/*
 * Writes components to form text and reads them back, checking that fresh controls leave out their
 * default values and changed ones survive the trip. A table names, for each control class, the
 * properties to watch and a function that changes them; both table tests create the control by
 * class name under a root that writes all its components. A small parser picks one object's
 * properties out of the text. Later tests cover a picture, a label whose size depends on several
 * properties, and a whole form with nested controls.
 */
#include "tests/support/ControlsFixture.h"

#include "platform/vcl/classes/TypeInfo.h"
#include "platform/vcl/controls/Gauge.h"
#include "platform/vcl/controls/Image.h"
#include "platform/vcl/controls/Label.h"
#include "platform/vcl/controls/Panel.h"
#include "platform/vcl/controls/Timer.h"
#include "platform/vcl/graphics/Bitmap.h"
#include "platform/vcl/streaming/FormReader.h"
#include "platform/vcl/streaming/FormWriter.h"

#include <set>
#include <sstream>
#include <vector>

namespace {

// The names of the properties written for the object `name` (its own lines only).
std::set<std::string> WrittenProperties(const std::string& text, const std::string& name) {
    // The search starts at the object's own line. From there depth counts the child objects
    // currently open, and names are collected only while it is 0, so a panel does not pick up the
    // properties of a gauge inside it.
    std::set<std::string> names;
    std::istringstream in(text);
    std::string line;
    bool inside = false;
    int depth = 0;
    while (std::getline(in, line)) {
        // Strips the indent. A line of blanks alone has no first character to find, so its full
        // length is taken and the result is empty.
        std::string trimmed = line.substr(line.find_first_not_of(' ') == std::string::npos
                                              ? line.size()
                                              : line.find_first_not_of(' '));
        if (trimmed.rfind("object ", 0) == 0) {
            if (inside)
                ++depth;
            else if (trimmed.rfind("object " + name + ":", 0) == 0)
                inside = true;
            continue;
        }
        if (trimmed == "end") {
            // An end at depth 0 closes the object itself; a deeper one goes back up one level. For
            // a panel holding one gauge, the first end takes depth from 1 to 0 and the second
            // closes the panel.
            if (inside && depth-- == 0)
                inside = false;
            continue;
        }
        // Lines without " = ", such as continued values, are skipped. Dotted names such as
        // Font.Height are kept whole.
        auto eq = trimmed.find(" = ");
        if (inside && depth == 0 && eq != std::string::npos)
            names.insert(trimmed.substr(0, eq));
    }
    return names;
}

// A root that writes all its components, also controls without a parent, so that each control
// can be written on its own.
class TControlsRoot : public TComponent {
public:
    using TComponent::TComponent;
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override {
        // Offers the owned components only when this object is the root being written, so they are
        // listed by ownership and not by parent.
        if (root == this)
            for (int i = 0; i < ComponentCount(); ++i)
                proc(Components(i));
    }
};

// The initialiser does the work: it registers the class while statics are set up. The variable
// itself is not read.
[[maybe_unused]] const bool RootRegistered =
    TClassInfo::Register<TControlsRoot, TComponent>("TControlsRoot");

// Own and Change must stay in step. A property listed in Own that Change leaves at its default is
// not written, and the read-back test then fails on it, except for a panel's ParentColor.
struct ControlCase {
    const char* ClassName;
    std::vector<std::string> Own; // properties with a stored default, left out when fresh
    std::function<void(TComponent*)> Change; // gives each of them another value
};

const std::vector<ControlCase>& Cases() {
    // Built on the first call and shared by the tests, so the rows must hold no state of a single
    // run.
    static const std::vector<ControlCase> cases = {
        {"TLabel",
         {"Alignment", "AutoSize", "Color", "Font", "Layout", "ParentColor", "ParentFont",
          "ShowAccelChar", "Transparent", "WordWrap"},
         [](TComponent* c) {
             auto* l = static_cast<TLabel*>(c);
             // Caption is not listed in Own, so neither table test checks it.
             l->SetCaption("Hi");
             l->SetAlignment(taRightJustify);
             l->SetAutoSize(false);
             l->SetLayout(tlBottom);
             l->SetShowAccelChar(false);
             l->SetTransparent(true);
             l->SetWordWrap(true);
             // Also turns ParentColor off, which is listed in Own but not set directly; changing
             // the font below does the same for ParentFont.
             l->SetColor(clRed);
             l->Font()->SetHeight(-11);
         }},
        {"TPanel",
         {"Alignment", "BevelInner", "BevelOuter", "BevelWidth", "BorderWidth", "BorderStyle",
          "Color", "Ctl3D", "Font", "Locked", "ParentColor", "ParentCtl3D", "ParentFont"},
         [](TComponent* c) {
             auto* p = static_cast<TPanel*>(c);
             p->SetCaption("Panel");
             p->SetAlignment(taLeftJustify);
             p->SetBevelInner(bvLowered);
             p->SetBevelOuter(bvNone);
             p->SetBevelWidth(3);
             p->SetBorderWidth(2);
             p->SetBorderStyle(bsSingle);
             p->SetColor(clRed);
             // Setting the value switches ParentCtl3D off as well, and the text must show both.
             p->SetCtl3D(false);
             p->SetLocked(true);
             p->Font()->SetHeight(-11);
         }},
        {"TGauge",
         {"BackColor", "BorderStyle", "ForeColor", "Kind", "MinValue", "MaxValue", "Progress",
          "ShowText"},
         [](TComponent* c) {
             auto* g = static_cast<TGauge*>(c);
             g->SetKind(gkVerticalBar);
             // The range comes before the progress, so 20 already lies within 10 to 50 when it is
             // set.
             g->SetMinValue(10);
             g->SetMaxValue(50);
             g->SetProgress(20);
             g->SetForeColor(clGreen);
             g->SetBackColor(clYellow);
             g->SetShowText(false);
             g->SetBorderStyle(bsNone);
         }},
        {"TTimer",
         {"Enabled", "Interval"},
         [](TComponent* c) {
             auto* t = static_cast<TTimer*>(c);
             t->SetEnabled(false);
             t->SetInterval(150);
         }},
        {"TImage",
         {"Center", "Stretch"},
         [](TComponent* c) {
             auto* i = static_cast<TImage*>(c);
             i->SetCenter(true);
             i->SetStretch(true);
         }},
    };
    return cases;
}

class FormFileTest : public ControlsFixture {
protected:
    // A root owning one control of the class, named "Control1".
    std::unique_ptr<TControlsRoot> Make(const char* className, TComponent*& control) {
        auto root = std::make_unique<TControlsRoot>(nullptr);
        root->SetName("Root");
        const TClassInfo* info = TClassInfo::FindByName(className);
        // An ASSERT cannot be used in a function that returns a value, so an unknown class leaves
        // control null and the callers stop on that.
        EXPECT_NE(info, nullptr) << className;
        // The root owns the control: the caller must hold on to the returned root for as long as
        // it uses the pointer.
        control = info ? info->Create(root.get()) : nullptr;
        if (control)
            control->SetName("Control1");
        return root;
    }
};

TEST_F(FormFileTest, AFreshControlIsWrittenWithoutItsDefaults) {
    for (const ControlCase& c : Cases()) {
        SCOPED_TRACE(c.ClassName);
        TComponent* control = nullptr;
        auto root = Make(c.ClassName, control);
        ASSERT_NE(control, nullptr);
        std::string text = WriteComponentRes(root.get());
        // Without this check a missing object would give an empty set of names, and the loop below
        // would pass without testing anything.
        ASSERT_NE(text.find("object Control1: " + std::string(c.ClassName)), std::string::npos)
            << text;
        std::set<std::string> written = WrittenProperties(text, "Control1");
        for (const std::string& name : c.Own)
            EXPECT_EQ(written.count(name), 0u) << name << " written in\n" << text;
    }
}

TEST_F(FormFileTest, ChangedSettingsReadBackAsWritten) {
    for (const ControlCase& c : Cases()) {
        SCOPED_TRACE(c.ClassName);
        TComponent* control = nullptr;
        auto root = Make(c.ClassName, control);
        ASSERT_NE(control, nullptr);
        c.Change(control);
        std::string text = WriteComponentRes(root.get());
        std::set<std::string> written = WrittenProperties(text, "Control1");
        // A second root takes the text, so the values compared later can only come from reading or
        // from defaults.
        auto copy = std::make_unique<TControlsRoot>(nullptr);
        ReadComponentRes(copy.get(), text);
        TComponent* read = copy->FindComponent("Control1");
        ASSERT_NE(read, nullptr) << text;
        EXPECT_EQ(read->ClassName(), std::string(c.ClassName));
        const TClassInfo* info = TClassInfo::FindByName(c.ClassName);
        for (const std::string& name : c.Own) {
            const TPropInfo* p = info->FindProperty(name);
            ASSERT_NE(p, nullptr) << name;
            // An object such as Font has no single value to compare. Its changed part appears
            // under a dotted name, and Height is what the table changes.
            if (p->Kind == TPropKind::Object) {
                EXPECT_EQ(written.count(name + ".Height"), 1u) << name << " in\n" << text;
                continue;
            }
            if (p->Kind == TPropKind::Event)
                continue;
            // A panel's ParentColor stays at its default, False.
            bool leftOut = name == "ParentColor" && c.ClassName != std::string("TLabel");
            if (!leftOut) {
                EXPECT_EQ(written.count(name), 1u) << name << " not written in\n" << text;
            }
            // Compared also for a property left out of the text, which must then come back through
            // its default.
            EXPECT_EQ(p->GetOrdinal(*read), p->GetOrdinal(*control)) << name;
        }
    }
}

} // namespace

namespace {

TEST_F(FormFileTest, AnImagesPictureTravelsWithIt) {
    TComponent* control = nullptr;
    auto root = Make("TImage", control);
    ASSERT_NE(control, nullptr);
    auto* image = static_cast<TImage*>(control);
    TBitmap picture;
    // Width and height differ so that swapping them would show.
    picture.SetSize(3, 2);
    picture.Canvas()->Brush()->SetColor(clGray);
    picture.Canvas()->FillRect(Rect(0, 0, 3, 2));
    // The two marked pixels sit in opposite corners in different colours, so a flipped or shifted
    // picture fails; (1, 0) keeps the grey fill.
    picture.Canvas()->SetPixels(0, 0, clRed);
    picture.Canvas()->SetPixels(2, 1, clBlue);
    image->Picture()->Assign(&picture);
    std::string text = WriteComponentRes(root.get());
    auto copy = std::make_unique<TControlsRoot>(nullptr);
    ReadComponentRes(copy.get(), text);
    auto* read = dynamic_cast<TImage*>(copy->FindComponent("Control1"));
    ASSERT_NE(read, nullptr) << text;
    // The size is asserted first because the pixel checks mean nothing on a picture of another
    // size.
    ASSERT_EQ(read->Picture()->Width(), 3);
    ASSERT_EQ(read->Picture()->Height(), 2);
    TCanvas* c = read->Picture()->Bitmap()->Canvas();
    EXPECT_EQ(c->Pixels(0, 0), clRed);
    EXPECT_EQ(c->Pixels(2, 1), clBlue);
    EXPECT_EQ(c->Pixels(1, 0), clGray);
}

} // namespace

namespace {

TEST_F(FormFileTest, AReadLabelIsSizedToItsTextOnceAllItsPropertiesAreSet) {
    // Alignment comes after the size in the file: sizing earlier would keep the wrong edge.
    const char* text = "object Root: TControlsRoot\n"
                       "  object Label2: TLabel\n"
                       "    Left = 39\n"
                       "    Top = 34\n"
                       "    Width = 41\n"
                       "    Height = 13\n"
                       "    Caption = 'System'\n"
                       "    Alignment = taRightJustify\n"
                       "  end\n"
                       "end\n";
    TControlsRoot root(nullptr);
    ReadComponentRes(&root, text);
    auto* label = dynamic_cast<TLabel*>(root.FindComponent("Label2"));
    ASSERT_NE(label, nullptr);
    // The file puts the right edge at 39 + 41 = 80, and right alignment holds it there. "System"
    // is 6 characters of 7 pixels, 42 in all, so the left edge moves from 39 to 38, and the height
    // grows from 13 to 15.
    EXPECT_EQ(label->BoundsRect(), (RECT{80 - 6 * 7, 34, 80, 34 + 15}));
    label->SetCaption("System 100%");
    // Eleven characters need 77 pixels, so the label grows to the left, to 3, and the right edge
    // stays at 80.
    EXPECT_EQ(label->BoundsRect(), (RECT{80 - 11 * 7, 34, 80, 34 + 15}));
}

} // namespace

namespace {

// The main window's gauge row as its form file has it: a label, and a gauge in a panel.
const char* GaugeRowText = "object Form1: TForm\n"
                           "  Left = 0\n"
                           "  Top = 0\n"
                           "  Width = 300\n"
                           "  Height = 200\n"
                           "  object Label2: TLabel\n"
                           "    Left = 39\n"
                           "    Top = 34\n"
                           "    Width = 41\n"
                           "    Height = 13\n"
                           "    Alignment = taRightJustify\n"
                           "    Caption = 'System'\n"
                           "    Font.Color = clBlack\n"
                           "    Font.Height = -11\n"
                           "    Font.Name = 'MS Sans Serif'\n"
                           "    Font.Style = [fsBold]\n"
                           "    ParentFont = False\n"
                           "  end\n"
                           "  object Panel1: TPanel\n"
                           "    Left = 84\n"
                           "    Top = 28\n"
                           "    Width = 73\n"
                           "    Height = 21\n"
                           "    object Gauge1: TGauge\n"
                           "      Left = 1\n"
                           "      Top = 1\n"
                           "      Width = 71\n"
                           "      Height = 19\n"
                           "      BackColor = clYellow\n"
                           "      BorderStyle = bsNone\n"
                           "      ForeColor = clGreen\n"
                           "      ShowText = False\n"
                           "    end\n"
                           "  end\n"
                           "end\n";

TEST_F(FormFileTest, AFormFileBuildsTheControlTreeAndWritesItBack) {
    ReadComponentRes(Form, GaugeRowText);
    auto* label = dynamic_cast<TLabel*>(Form->FindComponent("Label2"));
    auto* panel = dynamic_cast<TPanel*>(Form->FindComponent("Panel1"));
    auto* gauge = dynamic_cast<TGauge*>(Form->FindComponent("Gauge1"));
    // The casts give null for a missing component as well as for one of the wrong class.
    ASSERT_TRUE(label && panel && gauge);
    EXPECT_EQ(label->Parent(), Form);
    // The form finds the gauge by name although its parent is the panel: ownership and parenthood
    // are separate links, and reading has to set both.
    EXPECT_EQ(gauge->Parent(), panel);
    EXPECT_EQ(label->Font()->Height(), -11);
    // The edge from the file, 39 + 41, holds although the label is sized to its text.
    EXPECT_EQ(label->BoundsRect().right, 80);
    EXPECT_EQ(gauge->ForeColor(), clGreen);
    EXPECT_FALSE(gauge->ShowText());
    EXPECT_EQ(gauge->BorderStyle(), bsNone);

    std::string written = WriteComponentRes(Form);
    // The four blanks matter: they place the gauge one level below the panel and not directly in
    // the form.
    EXPECT_NE(written.find("    object Gauge1: TGauge\n"), std::string::npos) << written;
    EXPECT_EQ(WrittenProperties(written, "Gauge1"),
              (std::set<std::string>{"Left", "Top", "Width", "Height", "BackColor", "BorderStyle",
                                     "ForeColor", "ShowText"}));
    // The panel's own four lines and nothing else; the gauge's properties stand deeper and are not
    // counted here.
    EXPECT_EQ(WrittenProperties(written, "Panel1"),
              (std::set<std::string>{"Left", "Top", "Width", "Height"}));
    // Read into a fresh form, the text writes back the same.
    TForm copy(nullptr);
    ReadComponentRes(&copy, written);
    // Compared with the first output rather than the hand-written text, so this tests that writing
    // is stable once a form has been read.
    EXPECT_EQ(WriteComponentRes(&copy), written);
}

} // namespace
