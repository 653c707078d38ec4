// Pop-up menus of forms: choosing an entry by mouse and keys, closing without a command, the
// handler running after the menu closed, where a right press (single or double) and the menu
// keys open the menu and whose menu it is, the item tree and form files.
#include "tests/support/InteractiveFixture.h"

#include "platform/vcl/classes/TypeInfo.h"
#include "platform/vcl/controls/Hints.h"
#include "platform/vcl/controls/Label.h"
#include "platform/vcl/controls/Menus.h"
#include "platform/vcl/controls/Panel.h"
#include "platform/vcl/streaming/FormReader.h"
#include "platform/vcl/streaming/FormWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using display::Button;

// The open menu's entry by its caption, in screen coordinates.
RECT EntryRect(const std::string& caption) {
    // Captions are compared as they were set, with the ampersand. Of two equal captions the first
    // one wins.
    for (const auto& [text, r] : win::PopupMenuItems())
        if (text == caption)
            return r;
    // The miss is recorded as a failure and the script goes on with an empty rectangle, so its
    // remaining steps can still close the menu.
    ADD_FAILURE() << "the open menu has no entry \"" << caption << "\"";
    return RECT{};
}
// The entry is looked up when the step runs, not when it is built. The case tables are filled
// before a menu exists, so an immediate lookup would find nothing.
Step MoveToEntry(const std::string& caption) {
    return Later([caption] { return MoveTo(Centre(EntryRect(caption))); });
}

struct Chosen {
    std::string Item;
    bool MenuOpen = false; // a pop-up menu was still being tracked when the handler ran
};

// Gives the tests a form with a six-entry pop-up menu, a windowed panel and a graphic label. The
// entries do nothing but note that they were chosen, so a test reads the outcome from Choices.
class MenusTest : public InteractiveFixture {
protected:
    // The window's outer corner on the screen, which is where a menu opened from the keyboard is
    // expected. The client area begins further in, below the caption bar.
    static constexpr POINT FormAt{100, 80};

    void SetUp() override {
        InteractiveFixture::SetUp();
        Form->SetBorderStyle(bsSingle);
        Form->SetBounds(FormAt.x, FormAt.y, 320, 240);
        Menu = new TPopupMenu(Form);
        // Tests address entries by position as well as by name, so the order matters: Items(0) is
        // Obenlinks1 and Items(1) is Untenrechts1.
        Add("Obenlinks1", "&Oben links");
        Add("Untenrechts1", "&Unten rechts");
        Add("N1", "-");
        Add("Reset1", "&Zähler auf 0");
        Add("Grau1", "&Grau")->SetEnabled(false);
        Add("Ende1", "&Ende");
        // Only the form gets the menu. The panel and the label stay without one, so a press on
        // them has to find its way up to the form.
        Form->SetPopupMenu(Menu);
        Panel = new TPanel(Form);
        Panel->SetParent(Form);
        Panel->SetBounds(150, 20, 100, 50);
        Label = new TLabel(Form);
        Label->SetParent(Form);
        Label->SetCaption("Etikett");
        Label->SetBounds(20, 120, 60, 15);
        ShowForm();
    }

    TMenuItem* Add(const std::string& name, const std::string& caption) {
        auto* item = new TMenuItem(Form);
        item->SetName(name);
        item->SetCaption(caption);
        // The name is captured by value because the handler runs long after this call has
        // returned. Whether a menu is still open is asked inside the handler, the one moment at
        // which the answer counts.
        item->OnClick = TNotifyEvent::Lambda([this, name](TObject*) {
            Choices.push_back(Chosen{name, win::OpenPopupMenu() != nullptr});
        });
        Menu->Items()->Add(item);
        return item;
    }

public:
    // A screen point in the form's client area (negative y: the caption bar above it).
    POINT OnClient(int x, int y) const {
        // The offset from the window's corner to its client area is left to the form, so the tests
        // hold for any border width and caption height.
        TPoint p = Form->ClientToScreen(Point(x, y));
        return POINT{p.x, p.y};
    }

protected:
    // Presses the right button at p, runs the steps while the menu is open, then lets the
    // posted command through.
    void RightPressAt(POINT p, std::vector<Step> steps) {
        // The script is in place before the press, because pumping the press does not return until
        // the menu has closed. The button stays down unless a step releases it, so a caller that
        // presses again must release it first.
        Script(std::move(steps));
        Screen->MovePointer(p.x, p.y);
        Screen->PressButton(Button::Right);
        win::PumpPending();
        // Steps that are left over must not run during the second pump, which is there for
        // whatever is still queued.
        Screen->SetIdleHandler(nullptr);
        win::PumpPending();
    }

    TPopupMenu* Menu = nullptr;
    TPanel* Panel = nullptr;
    TLabel* Label = nullptr;
    // One entry for each handler run, in order. It stays empty when a menu closes without a
    // choice.
    std::vector<Chosen> Choices;
};

// The steps begin with the menu open and the right button still held from the press that opened
// it.
struct ChoiceCase {
    const char* Name;
    std::vector<Step> Steps;
    const char* Expected; // nullptr: no command
};

class MenuChoiceTest : public MenusTest, public ::testing::WithParamInterface<ChoiceCase> {};

// Most cases release the opening button first, while the drag keeps it down and chooses by letting
// go over the entry. Z works as an access key because the ampersand stands before it in "&Zähler
// auf 0". The point (20, 20) lies on the screen outside the form, whose corner is at (100, 80). A
// click on the greyed entry leaves the menu open, so that case needs Escape to end.
const ChoiceCase ChoiceCases[] = {
    {"LeftClickOnAnEntry",
     {Release(Button::Right), MoveToEntry("&Unten rechts"), Press(Button::Left),
      Release(Button::Left)},
     "Untenrechts1"},
    {"RightClickOnAnEntry",
     {Release(Button::Right), MoveToEntry("&Ende"), Press(Button::Right), Release(Button::Right)},
     "Ende1"},
    {"DragFromTheOpeningPress", {MoveToEntry("&Oben links"), Release(Button::Right)}, "Obenlinks1"},
    {"ArrowAndEnter", {Release(Button::Right), Key(VK_DOWN), Key(VK_RETURN)}, "Obenlinks1"},
    {"AccessKeyOfAnUmlautCaption", {Release(Button::Right), Key('Z')}, "Reset1"},
    {"AccessKey", {Release(Button::Right), Key('E')}, "Ende1"},
    {"EscapeChoosesNothing", {Release(Button::Right), Key(VK_ESCAPE)}, nullptr},
    {"ClickBesideTheMenuChoosesNothing", {Release(Button::Right), ClickAt(POINT{20, 20})}, nullptr},
    {"GreyedEntryChoosesNothing",
     {Release(Button::Right), MoveToEntry("&Grau"), Press(Button::Left), Release(Button::Left),
      Key(VK_ESCAPE)},
     nullptr},
};

TEST_P(MenuChoiceTest, RunsTheChosenHandlerAfterTheMenuClosed) {
    RightPressAt(OnClient(40, 40), GetParam().Steps);
    EXPECT_EQ(win::OpenPopupMenu(), nullptr);
    if (!GetParam().Expected) {
        EXPECT_TRUE(Choices.empty());
        return;
    }
    // Exactly one run: a choice must not be reported twice, and the lines below read the first
    // element.
    ASSERT_EQ(Choices.size(), 1u);
    EXPECT_EQ(Choices[0].Item, GetParam().Expected);
    EXPECT_FALSE(Choices[0].MenuOpen);
}

// The case's name becomes part of the test's name, so names within a table must be unique and made
// of characters that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Cases, MenuChoiceTest, ::testing::ValuesIn(ChoiceCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MenusTest, MenuShowsVisibleEntriesInOrderWithSeparators) {
    // Hides Untenrechts1, which must then be absent from the list without leaving a gap.
    Menu->Items()->Items(1)->SetVisible(false);
    std::vector<std::string> seen;
    RightPressAt(OnClient(40, 40), {Later([&seen]() -> Step {
                     for (const auto& entry : win::PopupMenuItems())
                         seen.push_back(entry.first);
                     return Key(VK_ESCAPE);
                 })});
    // The separator is listed with an empty text, although its caption is "-".
    EXPECT_EQ(seen,
              (std::vector<std::string>{"&Oben links", "", "&Zähler auf 0", "&Grau", "&Ende"}));
}

// Where a right press opens the form's menu: at the mouse, over anything of the form.
struct OpenCase {
    const char* Name;
    // A function rather than a point, since the form's position on the screen is known only once
    // the fixture has been set up.
    std::function<POINT(MenusTest&)> Where;
};

class MenuOpenTest : public MenusTest, public ::testing::WithParamInterface<OpenCase> {
protected:
    // A right press at `at` opens the menu with its corner there; Escape closes it unchosen.
    void ExpectMenuOpensAt(POINT at) {
        RECT menuRect{};
        bool open = false;
        // Capturing locals by reference works here because the step runs inside this call, before
        // RightPressAt returns.
        RightPressAt(at, {Later([&]() -> Step {
                         open = win::OpenPopupMenu() != nullptr;
                         if (open)
                             GetWindowRect(win::OpenPopupMenu(), &menuRect);
                         return Key(VK_ESCAPE);
                     })});
        // The rectangle is filled in only when a menu was open, so its corner is not compared
        // otherwise. A failure here leaves this helper, not the test that called it.
        ASSERT_TRUE(open);
        EXPECT_EQ(menuRect.left, at.x);
        EXPECT_EQ(menuRect.top, at.y);
        EXPECT_TRUE(Choices.empty());
    }
};

// (200, 45) is the middle of the panel, (30, 125) lies on the label, and (120, -8) is 8 pixels
// above the client area.
const OpenCase OpenCases[] = {
    {"FormBackground", [](MenusTest& t) { return t.OnClient(40, 40); }},
    {"WindowedControl", [](MenusTest& t) { return t.OnClient(200, 45); }},
    {"GraphicControl", [](MenusTest& t) { return t.OnClient(30, 125); }},
    {"CaptionBar", [](MenusTest& t) { return t.OnClient(120, -8); }},
};

TEST_P(MenuOpenTest, OpensAtTheMouse) {
    POINT at = GetParam().Where(*this);
    ExpectMenuOpensAt(at);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuOpenTest, ::testing::ValuesIn(OpenCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A quick second right press on the same spot arrives as a double click; it opens the menu again
// (a user who dismissed the menu and changed their mind).
TEST_P(MenuOpenTest, ASecondQuickPressOpensItAgain) {
    POINT at = GetParam().Where(*this);
    RightPressAt(at, {Key(VK_ESCAPE)});
    // The first press is still held down, and a second one needs a release in between. Neither the
    // pointer nor the clock is moved on, so the two presses count as a double click.
    Screen->ReleaseButton(Button::Right);
    win::PumpPending();
    ExpectMenuOpensAt(at);
}

// The keys that open the form's menu, at the window's top-left corner, wherever the keyboard is
// in the form.
struct MenuKeyCase {
    const char* Name;
    unsigned Vk;
    unsigned Modifiers;
    bool FocusOnControl; // the keys go to a windowed control of the form, not the form
    bool Opens;
};

class MenuKeyTest : public MenusTest, public ::testing::WithParamInterface<MenuKeyCase> {};

// The last two cases are counter-checks: F10 without Shift and Shift with another function key,
// VK_F1 + 8 being F9, must leave the menu closed.
const MenuKeyCase MenuKeyCases[] = {
    {"ShiftF10", VK_F10, display::ModShift, false, true},
    {"MenuKey", VK_APPS, 0, false, true},
    {"ShiftF10InAControl", VK_F10, display::ModShift, true, true},
    {"MenuKeyInAControl", VK_APPS, 0, true, true},
    {"F10Alone", VK_F10, 0, false, false},
    {"ShiftF9", VK_F1 + 8, display::ModShift, false, false},
};

TEST_P(MenuKeyTest, OpensTheMenuAtTheWindowsCorner) {
    const MenuKeyCase& c = GetParam();
    if (c.FocusOnControl) {
        Panel->SetFocus();
        // Without the focus on the panel the keys would go to the form, and the case would repeat
        // the one without a control.
        ASSERT_TRUE(Panel->Focused());
    }
    RECT menuRect{};
    bool open = false;
    Script({Later([&]() -> Step {
        // The step may also run when no menu came up, in the cases that expect none. It then finds
        // no window, leaves the rectangle alone and reports false.
        open = win::OpenPopupMenu() != nullptr;
        if (open)
            GetWindowRect(win::OpenPopupMenu(), &menuRect);
        return Key(VK_ESCAPE);
    })});
    Screen->PressKey(c.Vk, c.Modifiers);
    win::PumpPending();
    Screen->SetIdleHandler(nullptr);
    Screen->ReleaseKey(c.Vk, c.Modifiers);
    win::PumpPending();
    EXPECT_EQ(open, c.Opens);
    EXPECT_EQ(win::OpenPopupMenu(), nullptr);
    if (c.Opens) {
        EXPECT_EQ(menuRect.left, FormAt.x);
        EXPECT_EQ(menuRect.top, FormAt.y);
    }
    EXPECT_TRUE(Choices.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuKeyTest, ::testing::ValuesIn(MenuKeyCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Every road to a context menu opens the same menu: the one of the control it is asked on, else
// of its nearest parent; the mouse's at the pointer, the keys' at the window's top-left corner.
enum class Road { RightPress, RightDoublePress, ShiftF10, MenuKey };
// PanelWithItsOwn and PanelWithout are the same panel. The test decides by this value whether to
// give it a menu before asking.
enum class AskedOn { Form, PanelWithItsOwn, PanelWithout, LabelWithItsOwn };

struct RoadCase {
    const char* Name;
    Road Via;
    AskedOn On;
};

class ContextMenuRoadTest : public MenusTest, public ::testing::WithParamInterface<RoadCase> {
protected:
    // The first entry's caption tells which menu came up, since the form's menu and a control's
    // own menu begin differently.
    struct Opened {
        std::string FirstEntry;
        RECT Place;
    };

    // Opens the menu by the road, notes what opened and where, and closes it.
    std::vector<Opened> Ask(Road via, TControl* on, POINT at) {
        std::vector<Opened> opened;
        // Notes a menu only if one is open, so the length of the result is the number of times the
        // road opened one.
        Step look = Later([&opened]() -> Step {
            if (HWND menu = win::OpenPopupMenu()) {
                auto entries = win::PopupMenuItems();
                opened.push_back({entries.empty() ? "" : entries.front().first, RECT{}});
                GetWindowRect(menu, &opened.back().Place);
            }
            return Key(VK_ESCAPE);
        });
        if (via == Road::RightPress || via == Road::RightDoublePress) {
            // A double press is the single one done twice on the same spot. The first menu is
            // closed by Escape and the button released before the second press, so both openings
            // are recorded.
            for (int i = via == Road::RightDoublePress ? 2 : 1; i > 0; --i) {
                RightPressAt(at, {look});
                Screen->ReleaseButton(Button::Right);
                win::PumpPending();
            }
            return opened;
        }
        // Keys go to the focused control, so a windowed control takes the focus first. The cast
        // gives null for a graphic control, and for the form the focus stays where it is.
        if (auto* win = dynamic_cast<TWinControl*>(on); win && on != Form)
            win->SetFocus();
        unsigned vk = via == Road::ShiftF10 ? unsigned(VK_F10) : unsigned(VK_APPS);
        unsigned modifiers = via == Road::ShiftF10 ? unsigned(display::ModShift) : 0u;
        Script({look});
        Screen->PressKey(vk, modifiers);
        win::PumpPending();
        Screen->SetIdleHandler(nullptr);
        Screen->ReleaseKey(vk, modifiers);
        win::PumpPending();
        return opened;
    }
};

// Four roads for each of the form, the panel with its own menu and the panel without, plus the two
// mouse roads for the label.
const RoadCase RoadCases[] = {
    {"RightPressOnTheForm", Road::RightPress, AskedOn::Form},
    {"RightDoublePressOnTheForm", Road::RightDoublePress, AskedOn::Form},
    {"ShiftF10OnTheForm", Road::ShiftF10, AskedOn::Form},
    {"MenuKeyOnTheForm", Road::MenuKey, AskedOn::Form},
    {"RightPressOnAPanelWithItsOwn", Road::RightPress, AskedOn::PanelWithItsOwn},
    {"RightDoublePressOnAPanelWithItsOwn", Road::RightDoublePress, AskedOn::PanelWithItsOwn},
    {"ShiftF10OnAPanelWithItsOwn", Road::ShiftF10, AskedOn::PanelWithItsOwn},
    {"MenuKeyOnAPanelWithItsOwn", Road::MenuKey, AskedOn::PanelWithItsOwn},
    {"RightPressOnAPanelWithout", Road::RightPress, AskedOn::PanelWithout},
    {"RightDoublePressOnAPanelWithout", Road::RightDoublePress, AskedOn::PanelWithout},
    {"ShiftF10OnAPanelWithout", Road::ShiftF10, AskedOn::PanelWithout},
    {"MenuKeyOnAPanelWithout", Road::MenuKey, AskedOn::PanelWithout},
    // A graphic control takes no keys.
    {"RightPressOnALabelWithItsOwn", Road::RightPress, AskedOn::LabelWithItsOwn},
    {"RightDoublePressOnALabelWithItsOwn", Road::RightDoublePress, AskedOn::LabelWithItsOwn},
};

TEST_P(ContextMenuRoadTest, OpensTheMenuOfWhatItIsAskedOnWhereTheRoadSays) {
    const RoadCase& c = GetParam();
    // The three pointers have different types, so each is cast to the common base for the
    // conditional expression.
    TControl* on = c.On == AskedOn::Form              ? static_cast<TControl*>(Form)
                   : c.On == AskedOn::LabelWithItsOwn ? static_cast<TControl*>(Label)
                                                      : static_cast<TControl*>(Panel);
    bool own = c.On == AskedOn::PanelWithItsOwn || c.On == AskedOn::LabelWithItsOwn;
    if (own) {
        // The form owns the extra menu and its item, so both are freed with it and the test need
        // not clean up.
        auto* menu = new TPopupMenu(Form);
        auto* item = new TMenuItem(Form);
        item->SetCaption("&Eigenes");
        menu->Items()->Add(item);
        on->SetPopupMenu(menu);
    }
    // The form is asked at (40, 40), which is clear of the panel and the label. A control is asked
    // at its own middle, for the panel (50, 25).
    TPoint middle = on == Form ? Point(40, 40) : Point(on->Width() / 2, on->Height() / 2);
    TPoint screen = on->ClientToScreen(middle);
    POINT at{screen.x, screen.y};
    bool mouse = c.Via == Road::RightPress || c.Via == Road::RightDoublePress;

    std::vector<Opened> opened = Ask(c.Via, on, at);

    // A double press has to open the menu twice, once for each press. With fewer results the loop
    // below would check less than it seems to.
    ASSERT_EQ(opened.size(), c.Via == Road::RightDoublePress ? 2u : 1u);
    POINT place = mouse ? at : FormAt;
    for (const Opened& o : opened) {
        // The form and the panel without a menu expect the same entry, which shows the search
        // going up to the parent.
        EXPECT_EQ(o.FirstEntry, own ? "&Eigenes" : "&Oben links");
        EXPECT_EQ(o.Place.left, place.x);
        EXPECT_EQ(o.Place.top, place.y);
    }
    EXPECT_EQ(win::OpenPopupMenu(), nullptr);
    EXPECT_TRUE(Choices.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ContextMenuRoadTest, ::testing::ValuesIn(RoadCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MenusTest, AnEntryChosenFromTheKeyboardMenuRuns) {
    // No button is held when a key opens the menu, so the script starts with the arrow, which
    // selects the first entry.
    Script({Key(VK_DOWN), Key(VK_RETURN)});
    Screen->PressKey(VK_APPS);
    win::PumpPending();
    Screen->SetIdleHandler(nullptr);
    Screen->ReleaseKey(VK_APPS);
    win::PumpPending();
    ASSERT_EQ(Choices.size(), 1u);
    EXPECT_EQ(Choices[0].Item, "Obenlinks1");
}

TEST_F(MenusTest, AHintThatShowsGoesWhenTheMenuOpensFromTheCaptionBar) {
    Form->SetShowHint(true);
    Form->SetHint("Popup-Menu mit rechter Maustaste");
    POINT background = OnClient(40, 40);
    Screen->MovePointer(background.x, background.y);
    win::PumpPending();
    // The pointer has to rest for a while before a hint appears, and this lets that time pass.
    win::RunFor(800);
    auto shown = [] {
        THintManager* hints = THintManager::Instance();
        return hints && hints->ShownHintWindow();
    };
    // The hint must be up beforehand, or its absence later would prove nothing.
    ASSERT_TRUE(shown());
    // Starts as true, so the test also fails if the step does not run.
    bool shownWithMenu = true;
    RightPressAt(OnClient(120, -8), {Later([&]() -> Step {
                     shownWithMenu = win::OpenPopupMenu() && shown();
                     return Key(VK_ESCAPE);
                 })});
    EXPECT_FALSE(shownWithMenu);
}

TEST_F(MenusTest, WithoutAutoPopupARightPressOpensNothingButPopupDoes) {
    Menu->SetAutoPopup(false);
    bool opened = false;
    auto record = [&]() -> Step {
        opened = win::OpenPopupMenu() != nullptr;
        return Key(VK_ESCAPE);
    };
    RightPressAt(OnClient(40, 40), {Later(record)});
    EXPECT_FALSE(opened);
    // Ends the press made above, so that the button is up when Popup is called.
    Screen->ReleaseButton(Button::Right);
    win::PumpPending();

    int popups = 0;
    Menu->OnPopup = TNotifyEvent::Lambda([&](TObject*) { ++popups; });
    Script({Later(record)});
    // Popup returns only after the menu has closed, so the flag set by the script can be read on
    // the next line.
    Menu->Popup(50, 60);
    EXPECT_TRUE(opened);
    EXPECT_EQ(popups, 1);
}

TEST_F(MenusTest, TheHandlerRunsFromTheLoopOnceThePopupCallReturned) {
    // O is the access key of "&Oben links".
    Script({Key('O')});
    Menu->Popup(50, 60);
    EXPECT_TRUE(Choices.empty()) << "not yet: the choice waits in the queue";
    win::PumpPending();
    ASSERT_EQ(Choices.size(), 1u);
    EXPECT_EQ(Choices[0].Item, "Obenlinks1");
}

TEST_F(MenusTest, AChoiceWhoseItemOrMenuWentMeanwhileRunsNothing) {
    // First the chosen item goes, then (choosing another) the whole menu.
    for (auto [key, freeMenu] : {std::pair{'O', false}, std::pair{'U', true}}) {
        Script({Key(unsigned(key))});
        Menu->Popup(50, 60);
        if (freeMenu)
            FreeAndNil(Menu);
        else
            Menu->Items()->Items(0)->Free();
        win::PumpPending();
        EXPECT_TRUE(Choices.empty()) << (freeMenu ? "menu" : "item") << " freed";
    }
}

TEST_F(MenusTest, AnExceptionInTheHandlerIsShownAndTheProgramGoesOn) {
    Menu->Items()->Items(0)->OnClick =
        TNotifyEvent::Lambda([](TObject*) { throw EInvalidOperation("Geht nicht"); });
    std::vector<win::OpenMessageBox> boxes;
    // The third step runs while the message box is waiting: it reads the box and then closes it
    // with Enter. The box therefore has to open while RightPressAt still has its script in place.
    RightPressAt(OnClient(40, 40), {Release(Button::Right), Key('O'), Later([&boxes]() -> Step {
                                        boxes = win::OpenMessageBoxes();
                                        return Key(VK_RETURN);
                                    })});
    ASSERT_EQ(boxes.size(), 1u);
    // The exception's message has no full stop, the box adds one.
    EXPECT_EQ(boxes[0].Text, "Geht nicht.");
    EXPECT_EQ(boxes[0].Caption, "Vantrel");
}

// ---------------------------------------------------------------------------------------------
// The item tree

TEST(MenuItemTreeTest, InsertingRefusesCyclesAndSecondParents) {
    auto root = std::make_unique<TComponent>(nullptr);
    auto* a = new TMenuItem(root.get());
    auto* b = new TMenuItem(root.get());
    auto* c = new TMenuItem(root.get());
    // Builds a chain with b under a and c under b. The refused calls that follow must leave it as
    // it is, which the checks after them confirm.
    a->Add(b);
    b->Add(c);
    EXPECT_THROW(c->Add(a), EMenuError) << "a cycle";
    EXPECT_THROW(b->Add(b), EMenuError) << "itself";
    EXPECT_THROW(a->Add(c), EMenuError) << "already under b";
    // a has a single sub-item, so position 5 lies beyond its end, as does index 1 in the next
    // line.
    EXPECT_THROW(a->Insert(5, new TMenuItem(root.get())), EListError);
    EXPECT_THROW(a->Items(1), EListError);
    EXPECT_EQ(c->Parent(), b);
    EXPECT_EQ(a->IndexOf(b), 0);
    // c is two levels below a, so the search has to go down through b. It relies on commands being
    // distinct, which the next line checks.
    EXPECT_EQ(a->Find(c->Command()), c);
    EXPECT_NE(b->Command(), c->Command());

    // An item that goes leaves its parent; one with sub-items frees them.
    c->Free();
    EXPECT_EQ(b->Count(), 0);
    auto* d = new TMenuItem(root.get());
    b->Add(d);
    int before = root->ComponentCount();
    a->Free();
    // a takes b with it and b takes d, which makes three components fewer, although root owns them
    // and not their parent items.
    EXPECT_EQ(root->ComponentCount(), before - 3);
}

TEST(MenuItemTreeTest, AFreedMenuTakesItsItemsWithIt) {
    auto root = std::make_unique<TComponent>(nullptr);
    auto* menu = new TPopupMenu(root.get());
    for (int i = 0; i < 3; ++i)
        menu->Items()->Add(new TMenuItem(root.get()));
    // The menu and its three items. The item returned by Items() is not among root's components,
    // or there would be five.
    EXPECT_EQ(root->ComponentCount(), 4);
    menu->Free();
    // The items belong to root as well, so the menu has to free them by way of the tree and not
    // through ownership.
    EXPECT_EQ(root->ComponentCount(), 0);
}

// ---------------------------------------------------------------------------------------------
// Form files

class TMenuHolder : public TComponent {
public:
    explicit TMenuHolder(TComponent* owner) : TComponent(owner) {}
    ~TMenuHolder() override;
    void Obenlinks1Click(TObject*) { ++TopLeftClicks; }

    // Both pointers are filled in by the reader, which matches the object names in the file with
    // the registered fields.
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* Obenlinks1 = nullptr;
    int TopLeftClicks = 0;
    static const bool Registered;
};
TMenuHolder::~TMenuHolder() = default;
// Registration happens while statics are initialised, before a test runs, so the reader can find
// the class by its name. The strings have to match the names used in the form text.
const bool TMenuHolder::Registered = TClassInfo::Register<TMenuHolder, TComponent>("TMenuHolder")
                                         .Method("Obenlinks1Click", &TMenuHolder::Obenlinks1Click)
                                         .Field("PopupMenu1", &TMenuHolder::PopupMenu1)
                                         .Field("Obenlinks1", &TMenuHolder::Obenlinks1);

// N1, Ende1 and Unter1 have no field in the holder and can be reached only through the tree.
// Unter1 lies inside Ende1 and so becomes its sub-item.
const char* const MenuFile = R"(object Holder: TMenuHolder
  object PopupMenu1: TPopupMenu
    object Obenlinks1: TMenuItem
      Caption = '&Oben links'
      OnClick = Obenlinks1Click
    end
    object N1: TMenuItem
      Caption = '-'
    end
    object Ende1: TMenuItem
      Caption = '&Ende'
      Enabled = False
      object Unter1: TMenuItem
        Caption = 'Unter'
        Checked = True
      end
    end
  end
end
)";

// Serves both the first reading and the one after writing, so both must give the same tree. It
// clicks an entry and expects a count of 1, so it can be used once per holder.
void ExpectMenuOfTheFile(TMenuHolder* holder) {
    ASSERT_NE(holder->PopupMenu1, nullptr);
    TMenuItem* items = holder->PopupMenu1->Items();
    ASSERT_EQ(items->Count(), 3);
    // The field and the tree must lead to the same object, not to two items of the same name.
    EXPECT_EQ(holder->Obenlinks1, items->Items(0));
    EXPECT_EQ(items->Items(0)->Caption(), "&Oben links");
    EXPECT_TRUE(items->Items(1)->IsLine());
    TMenuItem* end = items->Items(2);
    EXPECT_FALSE(end->Enabled());
    ASSERT_EQ(end->Count(), 1);
    EXPECT_TRUE(end->Items(0)->Checked());
    // Owned by the root; their parent is the menu or the item above them.
    for (TMenuItem* item : {items->Items(0), items->Items(1), end, end->Items(0)})
        EXPECT_EQ(item->Owner(), holder) << item->Name();
    // An item at the top level names the menu as its parent, not the item returned by Items().
    EXPECT_EQ(items->Items(0)->GetParentComponent(), holder->PopupMenu1);
    EXPECT_EQ(end->Items(0)->GetParentComponent(), end);
    // Clicking goes through the handler that the file names, which proves that the name was bound
    // to this holder's method.
    items->Items(0)->Click();
    EXPECT_EQ(holder->TopLeftClicks, 1);
}

TEST(MenuFormFileTest, ReadsNestedItemsAndWritesThemBack) {
    // There is no owner, so the pointer here is what frees the holder and everything it owns.
    std::unique_ptr<TComponent> first(ReadComponent(MenuFile, nullptr));
    auto* holder = dynamic_cast<TMenuHolder*>(first.get());
    ASSERT_NE(holder, nullptr);
    ExpectMenuOfTheFile(holder);

    std::string written = WriteComponentRes(holder);
    // Values equal to the default are left out of the written text. Unter1 is checked and Ende1
    // disabled, so the opposite values would come from items that were not changed.
    EXPECT_EQ(written.find("Checked = False"), std::string::npos) << written;
    EXPECT_EQ(written.find("Enabled = True"), std::string::npos) << written;
    EXPECT_EQ(written.find("AutoPopup"), std::string::npos) << written;
    std::unique_ptr<TComponent> second(ReadComponent(written, nullptr));
    auto* again = dynamic_cast<TMenuHolder*>(second.get());
    ASSERT_NE(again, nullptr);
    ExpectMenuOfTheFile(again);
}

TEST(MenuFormFileTest, AMenuItemOutsideAMenuIsAReadError) {
    // Inner is a plain component and neither a menu nor an item, so the item inside it has nothing
    // to belong to.
    const char* text = R"(object Holder: TMenuHolder
  object Inner: TMenuHolder
    object Obenlinks1: TMenuItem
    end
  end
end
)";
    // The exception is caught by hand because its text is checked too: it has to say that a menu
    // item was the cause.
    try {
        std::unique_ptr<TComponent> read(ReadComponent(text, nullptr));
        ADD_FAILURE() << "read without error";
    } catch (const EReadError& e) {
        EXPECT_NE(e.Message().find("menu item"), std::string::npos) << e.Message();
    }
}

} // namespace
