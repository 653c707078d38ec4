// Moving through a form from the keyboard: the order Tab follows, and access keys of labels and
// buttons.
#include "tests/support/FormsFixture.h"

#include "platform/vcl/controls/Label.h"
#include "platform/vcl/controls/Panel.h"
#include "platform/vcl/forms/BitBtn.h"

#include <string>
#include <vector>

namespace {

// The form is created with App as its owner and the panels with Form as theirs, so a test deletes
// nothing itself unless the deletion is what it examines.
class KeyboardNavigationTest : public FormsFixture {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        Form = new TForm(App);
        Form->SetBorderStyle(bsNone);
        Form->SetBounds(0, 0, 300, 200);
    }

    TPanel* AddPanel(TWinControl* parent, const std::string& name, int tabOrder, bool tabStop) {
        auto* p = new TPanel(Form);
        p->SetName(name);
        p->SetParent(parent);
        // The new panel already counts as a component of Form, so the first one stands at 10, the
        // next at 20. Panels overlap, and D at 50 even lies beyond Box's width of 40; the tests
        // use only the keyboard, so position does not matter.
        p->SetBounds(int(Form->ComponentCount()) * 10, 10, 40, 30);
        // Set after the parent, because a tab order is a place among the children of one parent.
        // With -1 the panel stays where its arrival put it.
        p->SetTabOrder(tabOrder);
        p->SetTabStop(tabStop);
        return p;
    }

    // The window must be active before keys are typed, and the pump lets the messages of showing
    // and activating finish, so that the focus has settled.
    void Show() {
        Form->Show();
        SetActiveWindow(Form->Handle());
        Pump();
    }

    // Gives an empty string when the focused window belongs to no control, so a comparison fails
    // with a readable message instead of following a null pointer.
    std::string FocusName() const {
        TWinControl* c = TWinControl::FromHandle(GetFocus());
        return c ? c->Name() : std::string();
    }

    // Pumps at once, so the next line of a test already sees what the key did.
    void TypeKey(unsigned vk, unsigned modifiers = 0) {
        Screen->TypeKey(vk, modifiers);
        Pump();
    }

    TForm* Form = nullptr;
};

TEST_F(KeyboardNavigationTest, TabFollowsTabOrderThenArrivalAndEntersContainers) {
    AddPanel(Form, "A", 2, true);
    AddPanel(Form, "B", -1, true);
    AddPanel(Form, "C", 0, true);
    TPanel* box = AddPanel(Form, "Box", 1, false); // no stop itself, but what it holds is
    AddPanel(box, "D", -1, true);
    AddPanel(box, "NoStop", -1, false);
    // Both this panel and the next ask for a tab stop, yet neither may appear in the list or take
    // the focus.
    AddPanel(Form, "Hidden", -1, true)->SetVisible(false);
    AddPanel(Form, "Disabled", -1, true)->SetEnabled(false);
    AddPanel(Form, "E", -1, true);
    Show();

    std::vector<std::string> order;
    // The list is flat: 0, 1 and 2 give C, Box and A, then B and E follow by arrival. Box itself
    // drops out and D stands in its place.
    for (TWinControl* c : Form->TabList())
        order.push_back(c->Name());
    EXPECT_EQ(order, (std::vector<std::string>{"C", "D", "A", "B", "E"}));

    struct Step {
        bool Back;
        const char* Focus;
    } steps[] = {
        {false, "C"}, {false, "D"}, {false, "A"}, {false, "B"},
        {false, "E"}, {false, "C"}, {true, "E"},  {true, "B"},
    };
    // The steps build on each other: each starts from the focus the last one left. Tab on E wraps
    // to C, and Shift+Tab on C wraps back to E, then B, where the Ctrl check below starts.
    for (const Step& s : steps) {
        TypeKey(VK_TAB, s.Back ? unsigned(display::ModShift) : 0u);
        EXPECT_EQ(FocusName(), s.Focus) << (s.Back ? "Shift+Tab" : "Tab");
    }
    // With Ctrl or Alt it is no Tab of the form's.
    TypeKey(VK_TAB, display::ModControl);
    EXPECT_EQ(FocusName(), "B");
}

TEST_F(KeyboardNavigationTest, AFormWithoutTabStopsKeepsItsFocus) {
    AddPanel(Form, "A", -1, false);
    Show();
    // Compared by window handle, since the focus need not be on a named control here.
    HWND before = GetFocus();
    TypeKey(VK_TAB);
    EXPECT_EQ(GetFocus(), before);
}

TEST_F(KeyboardNavigationTest, AccessKeysFocusALabelsControlAndPressAButton) {
    TPanel* target = AddPanel(Form, "Target", -1, true);
    AddPanel(Form, "Other", -1, true);
    auto* label = new TLabel(Form);
    label->SetParent(Form);
    label->SetCaption("&Ziel");
    // A label cannot take the focus, so its access key hands it to this control.
    label->SetFocusControl(target);
    auto* literal = new TLabel(Form);
    literal->SetParent(Form);
    literal->SetCaption("A&&B");
    literal->SetFocusControl(target);
    int pressed = 0;
    auto* button = new TBitBtn(Form);
    button->SetName("Button");
    button->SetParent(Form);
    button->SetCaption("&Los");
    button->SetBounds(100, 100, 75, 25);
    button->OnClick = TNotifyEvent::Lambda([&pressed](TObject*) { ++pressed; });
    Show();
    Form->SelectNext(nullptr, false); // the last tab stop: the button
    ASSERT_NE(FocusName(), "Target");

    // The cases run in order and Pressed is a running total. Alt+L raises it to 1 and plain L to
    // 2, while the focus stays on Target: pressing a button by its key does not move the focus.
    struct Case {
        const char* What;
        unsigned Vk, Modifiers;
        const char* Focus;
        int Pressed;
    } cases[] = {
        {"Alt and the label's key", 'Z', display::ModAlt, "Target", 0},
        {"the button's key", 'L', display::ModAlt, "Target", 1},
        {"the button's key without Alt", 'L', 0, "Target", 2},
        {"a literal ampersand is no access key", 'B', display::ModAlt, "Target", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TypeKey(c.Vk, c.Modifiers);
        EXPECT_EQ(FocusName(), c.Focus);
        EXPECT_EQ(pressed, c.Pressed);
    }

    // A disabled button and a label whose control went take their keys no more.
    button->SetEnabled(false);
    TypeKey('L', display::ModAlt);
    EXPECT_EQ(pressed, 2);
    // Moves the focus off Target first, so that freeing it does not change the focus by itself.
    Form->SelectNext(target, true);
    target->Free();
    // The label must drop its pointer when the control goes, or Alt+Z would reach a freed object.
    EXPECT_EQ(label->FocusControl(), nullptr);
    HWND before = GetFocus();
    TypeKey('Z', display::ModAlt);
    EXPECT_EQ(GetFocus(), before);
}

} // namespace
