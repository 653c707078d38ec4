// Pop-up menus: the objects and their heap records, choosing an entry by mouse and keyboard,
// dismissing, placement on the screen, the look of the entries, and the menu's modal loop.
#include "ModalFixture.h"

#include "platform/win/kernel/Heaps.h"
#include "platform/win/user/MenuInternals.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using display::Button;

// The ids are nonzero because 0 stands for "nothing chosen", both as a TPM_RETURNCMD result and as
// SelectionCase::Expected.
constexpr UINT IdTopLeft = 11;
constexpr UINT IdBottomRight = 12;
constexpr UINT IdGrey = 13;
constexpr UINT IdEnd = 14;

// ItemRect looks entries up by these captions, so they must differ from one another. Their access
// keys (O, U, G, E) must differ too: with a shared letter, Key('U') or Key('E') would only move
// the highlight instead of picking the entry.
const std::string TopLeft = "&Oben links";
const std::string BottomRight = "&Unten rechts";
// SetUp appends the separator with a null text; this is the caption under which PopupMenuItems
// lists it.
const std::string Separator = "";
const std::string Grey = "&Grau";
const std::string End = "&Ende\tAlt+F4";

// Pixels hold red in the high byte and blue in the low one, so navy is 0x000080. A COLORREF has
// the opposite order and cannot be compared with these directly.
constexpr raster::Pixel Navy = 0x000080;
constexpr raster::Pixel White = 0xFFFFFF;
constexpr raster::Pixel Black = 0x000000;
constexpr raster::Pixel GreyInk = 0x808080;

// The point where the menus of these tests open: inside the owner window.
constexpr POINT OpenAt{100, 60};
// A point on the owner, away from the open menu.
constexpr POINT Outside{20, 180};

// The open menu's entry by its caption.
RECT ItemRect(const std::string& caption) {
    // The list describes the menu that is open now, so this works only from a script step; once
    // the menu has closed the list is empty.
    for (const auto& [text, r] : win::PopupMenuItems())
        if (text == caption)
            return r;
    // ASSERT cannot be used in a function that returns a value. The failure is recorded and an
    // empty rectangle returned, in which InkCount finds 0 pixels; a check for absent ink would
    // then hold by itself, but the test still fails through this record.
    ADD_FAILURE() << "the open menu has no entry \"" << caption << "\"";
    return RECT{};
}
// The caption is captured by value and its rectangle is looked up only when the step runs.
// SelectionCases is built before any menu exists, so the position cannot be worked out here.
ScriptStep MoveTo(const std::string& caption) {
    return [caption](display::HeadlessBackend& s) {
        POINT p = Centre(ItemRect(caption));
        s.MovePointer(p.x, p.y);
    };
}
ScriptStep MoveOutside() {
    return [](display::HeadlessBackend& s) { s.MovePointer(Outside.x, Outside.y); };
}
// Presses wherever the pointer was last moved to, so a step that moves it has to come first.
ScriptStep Press(Button b) {
    return [b](display::HeadlessBackend& s) { s.PressButton(b); };
}
ScriptStep Release(Button b) {
    return [b](display::HeadlessBackend& s) { s.ReleaseButton(b); };
}
// A key without a virtual-key code is given as vk 0 with its character in text, as the "ö" of the
// access key test.
ScriptStep Key(unsigned vk, std::string text = {}) {
    return [vk, text](display::HeadlessBackend& s) { s.TypeKey(vk, 0, text); };
}

class PopupMenuTest : public ModalFixture {
protected:
    // The order of the entries matters to the keyboard cases: the separator and the grayed entry
    // lie between "Unten rechts" and "Ende", so that moving between those two has to skip both.
    void SetUp() override {
        ModalFixture::SetUp();
        Menu = CreatePopupMenu();
        ASSERT_NE(Menu, nullptr);
        AppendMenu(Menu, MF_STRING, IdTopLeft, TopLeft.c_str());
        AppendMenu(Menu, MF_STRING, IdBottomRight, BottomRight.c_str());
        AppendMenu(Menu, MF_SEPARATOR, 0, nullptr);
        AppendMenu(Menu, MF_STRING | MF_GRAYED, IdGrey, Grey.c_str());
        AppendMenu(Menu, MF_STRING, IdEnd, End.c_str());
    }
    // The menu goes before the base class tears down. A test may already have destroyed it:
    // DestroyMenu then merely returns FALSE.
    void TearDown() override {
        DestroyMenu(Menu);
        ModalFixture::TearDown();
    }

    // The right button goes down over the owner, as when the program opens its menu.
    void PressRightOnOwner() {
        // The pointer moves first so that the press lands on the owner. Pump delivers the press
        // before the menu opens, and the button stays down for the script to release.
        Screen->MovePointer(OpenAt.x, OpenAt.y);
        Screen->PressButton(Button::Right);
        Pump();
    }

    HMENU Menu = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Menu objects

TEST_F(PopupMenuTest, ObjectsChargeTheUserHeapAndStaleHandlesAreRejected) {
    using win::HeapRecord;
    EXPECT_EQ(GetMenuItemCount(Menu), 5);
    // Measured with the fixture's own menu already in place, so the differences below are those of
    // the new menu alone.
    std::size_t before = win::HeapUsed(win::Heap::User);
    HMENU m = CreatePopupMenu();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(win::HeapUsed(win::Heap::User), before + win::RecordSize(HeapRecord::Menu));
    EXPECT_TRUE(AppendMenu(m, MF_STRING, 1, "&Eins"));
    EXPECT_TRUE(AppendMenu(m, MF_SEPARATOR, 0, nullptr));
    EXPECT_TRUE(AppendMenu(m, MF_STRING | MF_CHECKED, 2, "Zwei"));
    EXPECT_EQ(GetMenuItemCount(m), 3);
    // One menu record and three item records: the separator and the checked entry cost as much as
    // a plain one.
    EXPECT_EQ(win::HeapUsed(win::Heap::User), before + win::RecordSize(HeapRecord::Menu) +
                                                  3 * win::RecordSize(HeapRecord::MenuItem));

    // What the platform does not have is refused and charges nothing.
    EXPECT_FALSE(AppendMenu(m, MF_STRING, 3, nullptr));
    // With MF_POPUP the id argument carries the handle of the submenu, hence the cast.
    EXPECT_FALSE(AppendMenu(m, MF_POPUP, UINT(reinterpret_cast<std::uintptr_t>(Menu)), "Sub"));
    EXPECT_EQ(GetMenuItemCount(m), 3);

    EXPECT_TRUE(DestroyMenu(m));
    // Destroying the menu gives back its three item records along with its own.
    EXPECT_EQ(win::HeapUsed(win::Heap::User), before);
    EXPECT_FALSE(DestroyMenu(m));
    EXPECT_FALSE(AppendMenu(m, MF_STRING, 4, "Vier"));
    // -1 marks an invalid handle, so it cannot be mistaken for the 0 of a menu without entries.
    EXPECT_EQ(GetMenuItemCount(m), -1);
    EXPECT_FALSE(TrackPopupMenu(m, TPM_RETURNCMD, 10, 10, 0, Owner, nullptr));
    EXPECT_EQ(win::HeapUsed(win::Heap::User), before);

    // A new menu in the freed slot does not make the old handle valid again.
    HMENU again = CreatePopupMenu();
    EXPECT_NE(again, m);
    EXPECT_EQ(GetMenuItemCount(m), -1);
    DestroyMenu(again);
    EXPECT_EQ(GetMenuItemCount(nullptr), -1);
    // The menu is valid here; it is the null owner that is refused.
    EXPECT_FALSE(TrackPopupMenu(Menu, TPM_RETURNCMD, 10, 10, 0, nullptr, nullptr));
}

TEST_F(PopupMenuTest, AFullUserHeapRefusesMenusAndItems) {
    using win::HeapRecord;
    int charged = 0;
    // Item records are charged directly until one is refused, so the room left is less than one
    // item record. The count is needed to give back exactly as many.
    while (win::HeapCharge(HeapRecord::MenuItem))
        ++charged;
    EXPECT_FALSE(AppendMenu(Menu, MF_STRING, 99, "Mehr"));
    EXPECT_EQ(GetMenuItemCount(Menu), 5);
    // Only a menu record at least as large as an item record is sure not to fit. If an item took
    // 20 bytes and 12 were left, a menu record of 10 could still be charged.
    if (win::RecordSize(HeapRecord::Menu) >= win::RecordSize(HeapRecord::MenuItem)) {
        EXPECT_EQ(CreatePopupMenu(), nullptr);
    }
    for (int i = 0; i < charged; ++i)
        win::HeapRelease(HeapRecord::MenuItem);
    // The same call succeeds once there is room, so it was the full heap that refused it before.
    EXPECT_TRUE(AppendMenu(Menu, MF_STRING, 99, "Mehr"));
}

TEST(MenuLabelTest, AccessKeys) {
    struct Case {
        const char* Text;
        char32_t Key;
    } cases[] = {
        {"&Ende", U'e'},      {"Zä&hler", U'h'},  {"&Zähler auf 0", U'z'},
        {"&Ölen", U'\u00F6'}, {"A&&B &Cd", U'c'}, {"&&Nichts", 0},
        {"Ohne", 0},          {"Ende&", 0},       {"Links\t&Rechts", 0},
        {"&1 Eins", U'1'},
    };
    // The key comes back in lower case, also beyond ASCII (Ö gives U+00F6). A doubled ampersand is
    // a literal one: "A&&B &Cd" passes over the pair and gives c. An ampersand at the end, or one
    // after the tab, gives 0.
    for (const Case& c : cases)
        EXPECT_EQ(win::AccessKeyOf(c.Text), c.Key) << c.Text;
}

// ---------------------------------------------------------------------------------------------
// Choosing and dismissing

struct SelectionCase {
    // Becomes part of the test's name, so it must be unique and consist of letters and digits
    // only.
    const char* Name;
    bool PressedBeforeOpen; // the right button is still down from the press that opened it
    // Where the steps under test leave the menu open, Escape comes last, so that TrackPopupMenu
    // returns.
    std::vector<ScriptStep> Steps;
    UINT Expected; // 0: nothing chosen
};

class PopupMenuSelectionTest : public PopupMenuTest,
                               public ::testing::WithParamInterface<SelectionCase> {};

// The captions are defined further up in this file and are therefore initialised before this table
// copies them. Arrow cases, traced: Down goes to "Oben links", "Unten rechts", "Ende" (past
// separator and grayed entry) and a fourth time back to "Oben links"; Up without a highlight
// starts at "Ende" and then goes to "Unten rechts". With the mouse it is the entry under the
// release that counts, not the one under the press.
const SelectionCase SelectionCases[] = {
    {"RightPressAndReleaseOnAnEntry",
     false,
     {MoveTo(BottomRight), Press(Button::Right), Release(Button::Right)},
     IdBottomRight},
    {"LeftPressAndReleaseOnAnEntry",
     false,
     {MoveTo(End), Press(Button::Left), Release(Button::Left)},
     IdEnd},
    {"DragFromTheOpeningPressOntoAnEntry",
     true,
     {MoveTo(BottomRight), Release(Button::Right)},
     IdBottomRight},
    {"ReleaseOfTheOpeningPressWithoutMovingPicksNothing",
     true,
     {Release(Button::Right), Key(VK_ESCAPE)},
     0},
    {"PressOnOneEntryReleaseOnAnother",
     false,
     {MoveTo(TopLeft), Press(Button::Left), MoveTo(End), Release(Button::Left)},
     IdEnd},
    {"ReleaseAfterDraggingOffTheMenuPicksNothing",
     true,
     {MoveTo(TopLeft), MoveOutside(), Release(Button::Right), Key(VK_ESCAPE)},
     0},
    {"ClickOnAGrayedEntryPicksNothing",
     false,
     {MoveTo(Grey), Press(Button::Left), Release(Button::Left), Key(VK_ESCAPE)},
     0},
    {"ClickOnTheSeparatorPicksNothing",
     false,
     {MoveTo(Separator), Press(Button::Left), Release(Button::Left), Key(VK_ESCAPE)},
     0},
    {"ArrowsSkipSeparatorAndGrayedEntry",
     false,
     {Key(VK_DOWN), Key(VK_DOWN), Key(VK_DOWN), Key(VK_RETURN)},
     IdEnd},
    {"ArrowUpWithoutHighlightStartsAtTheLastEntry", false, {Key(VK_UP), Key(VK_RETURN)}, IdEnd},
    {"ArrowUpSkipsBackOverGrayedAndSeparator",
     false,
     {Key(VK_UP), Key(VK_UP), Key(VK_RETURN)},
     IdBottomRight},
    {"ArrowDownWrapsAround",
     false,
     {Key(VK_DOWN), Key(VK_DOWN), Key(VK_DOWN), Key(VK_DOWN), Key(VK_RETURN)},
     IdTopLeft},
    {"EnterWithoutHighlightPicksNothing", false, {Key(VK_RETURN), Key(VK_ESCAPE)}, 0},
    {"MouseHighlightThenEnter", false, {MoveTo(TopLeft), Key(VK_RETURN)}, IdTopLeft},
    {"AccessKeyPicksItsEntry", false, {Key('U')}, IdBottomRight},
    {"AccessKeyOfTheEntryWithATab", false, {Key('E')}, IdEnd},
    {"AccessKeyOfAGrayedEntryDoesNothing", false, {Key('G'), Key(VK_ESCAPE)}, 0},
    {"EscapeCloses", false, {Key(VK_ESCAPE)}, 0},
    {"ClickOutsideCloses", false, {MoveOutside(), Press(Button::Left)}, 0},
    {"RightClickOutsideCloses", false, {MoveOutside(), Press(Button::Right)}, 0},
};

TEST_P(PopupMenuSelectionTest, PostsWhatTheUserPicked) {
    const SelectionCase& c = GetParam();
    // The opening press must be delivered before the menu exists, or it would count as a press in
    // the menu.
    if (c.PressedBeforeOpen)
        PressRightOnOwner();
    Script(c.Steps);
    // Cleared after the opening press was delivered to the owner, so that only what arrives from
    // here on is judged.
    Received().clear();
    // Without TPM_RETURNCMD the result only says whether something was chosen; the id travels in
    // WM_COMMAND.
    BOOL result = TrackPopupMenu(Menu, TPM_RIGHTBUTTON, OpenAt.x, OpenAt.y, 0, Owner, nullptr);
    EXPECT_EQ(result, c.Expected ? TRUE : FALSE);
    EXPECT_EQ(win::OpenPopupMenu(), nullptr);
    EXPECT_FALSE(IsWindow(LastMenuWindow()));
    // The idle handler is taken off so that Pump only delivers what is already pending and plays
    // no more steps.
    Screen->SetIdleHandler(nullptr);
    Pump();
    std::vector<WPARAM> commands;
    for (const Seen& s : ReceivedOf(WM_COMMAND))
        commands.push_back(s.WParam);
    // The whole list is compared, so a command posted twice fails as well as a wrong or missing
    // one.
    EXPECT_EQ(commands, c.Expected ? std::vector<WPARAM>{c.Expected} : std::vector<WPARAM>{});
    // The presses were the menu's: none reached the window below, also not once it had closed.
    EXPECT_FALSE(ButtonPressReachedOwner());
}

INSTANTIATE_TEST_SUITE_P(Cases, PopupMenuSelectionTest, ::testing::ValuesIn(SelectionCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PopupMenuTest, AChosenCommandIsPostedAndArrivesAfterTheMenuIsGone) {
    Script({Key('U')});
    EXPECT_EQ(TrackPopupMenu(Menu, 0, OpenAt.x, OpenAt.y, 0, Owner, nullptr), TRUE);
    EXPECT_NE(LastMenuWindow(), nullptr);
    EXPECT_TRUE(ReceivedOf(WM_COMMAND).empty()) << "posted, not sent";
    Pump();
    auto commands = ReceivedOf(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].WParam, IdBottomRight);
    // A command handler may open a menu or a box of its own, and a second menu is refused while
    // one is tracked; the old one must be gone by now.
    EXPECT_FALSE(commands[0].MenuOpen);
    EXPECT_FALSE(commands[0].MenuWindowAlive);
}

TEST_F(PopupMenuTest, WithReturnCmdTheIdIsReturnedAndNothingPosted) {
    Script({Key(VK_DOWN), Key(VK_RETURN)});
    EXPECT_EQ(TrackPopupMenu(Menu, TPM_RETURNCMD, OpenAt.x, OpenAt.y, 0, Owner, nullptr),
              BOOL(IdTopLeft));
    // The same menu is opened a second time: tracking does not use it up.
    Script({Key(VK_ESCAPE)});
    EXPECT_EQ(TrackPopupMenu(Menu, TPM_RETURNCMD, OpenAt.x, OpenAt.y, 0, Owner, nullptr), 0);
    Screen->SetIdleHandler(nullptr);
    // Delivers anything that either run might have posted, since a posted command would not show
    // before.
    Pump();
    EXPECT_TRUE(ReceivedOf(WM_COMMAND).empty());
}

TEST_F(PopupMenuTest, AnAccessKeyBeyondAsciiComesAsACharacter) {
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING, 1, "&Zähler");
    AppendMenu(m, MF_STRING, 2, "&Ölen");
    // There is no virtual-key code to go by, so the entry is found by the character; the small ö
    // matches the capital Ö of the caption.
    Script({Key(0, "ö")});
    EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, OpenAt.x, OpenAt.y, 0, Owner, nullptr), 2);
    DestroyMenu(m);
}

TEST_F(PopupMenuTest, EntriesSharingAnAccessKeyAreCycledNotChosen) {
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING, 1, "&Eins");
    AppendMenu(m, MF_STRING, 2, "&Ecke");
    // The first E highlights "Eins", the second moves on to "Ecke", and Enter picks it: 2. Had the
    // first E chosen at once, the result would be 1.
    Script({Key('E'), Key('E'), Key(VK_RETURN)});
    EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, OpenAt.x, OpenAt.y, 0, Owner, nullptr), 2);
    DestroyMenu(m);
}

// ---------------------------------------------------------------------------------------------
// Placement

TEST_F(PopupMenuTest, TheMenuStaysOnTheScreen) {
    struct Case {
        POINT At;
    } cases[] = {{{100, 60}}, {{635, 60}}, {{100, 476}}, {{639, 479}}, {{-40, -40}}};
    for (const Case& c : cases) {
        RECT r{};
        // The rectangle is read from inside the loop because the window exists only while the menu
        // is open. Escape then ends the run for this position.
        Script({[&](display::HeadlessBackend&) { GetWindowRect(win::OpenPopupMenu(), &r); },
                Key(VK_ESCAPE)});
        TrackPopupMenu(Menu, TPM_RETURNCMD, c.At.x, c.At.y, 0, Owner, nullptr);
        SCOPED_TRACE(testing::Message() << "opened at " << c.At.x << "," << c.At.y);
        EXPECT_GT(r.right - r.left, 0);
        EXPECT_GE(r.left, 0);
        EXPECT_GE(r.top, 0);
        EXPECT_LE(r.right, ScreenWidth);
        EXPECT_LE(r.bottom, ScreenHeight);
        int w = r.right - r.left;
        int h = r.bottom - r.top;
        bool fitsRight = c.At.x + w <= ScreenWidth;
        bool fitsBelow = c.At.y + h <= ScreenHeight;
        // Opened at -40 the menu fits on the right but cannot start there, so neither branch
        // applies and only the screen bounds above are checked.
        if (fitsRight && c.At.x >= 0) {
            EXPECT_EQ(r.left, c.At.x);
        } else if (!fitsRight) {
            // On a screen 640 wide, a menu 120 wide opened at 635 would reach 755. Shifting it
            // left just far enough would put it under the pointer, so its right edge must be at
            // 635 or less.
            EXPECT_LE(r.right, c.At.x) << "opens to the left, away from the pointer";
        }
        if (fitsBelow && c.At.y >= 0) {
            EXPECT_EQ(r.top, c.At.y);
        } else if (!fitsBelow) {
            EXPECT_LE(r.bottom, c.At.y) << "opens above, away from the pointer";
        }
    }
}

TEST_F(PopupMenuTest, EntriesAreStackedInsideTheMenuWindow) {
    std::vector<std::pair<std::string, RECT>> items;
    RECT window{};
    Script({[&](display::HeadlessBackend&) {
                // The entries and the window's rectangle are copied out while the menu is open;
                // the checks run after it has closed.
                items = win::PopupMenuItems();
                GetWindowRect(win::OpenPopupMenu(), &window);
            },
            Key(VK_ESCAPE)});
    TrackPopupMenu(Menu, TPM_RETURNCMD, OpenAt.x, OpenAt.y, 0, Owner, nullptr);
    // Fatal, because fixed indices into the list are used below.
    ASSERT_EQ(items.size(), 5u);
    std::vector<std::string> captions;
    for (const auto& [text, r] : items)
        captions.push_back(text);
    EXPECT_EQ(captions, (std::vector<std::string>{TopLeft, BottomRight, Separator, Grey, End}));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const RECT& r = items[i].second;
        EXPECT_GT(r.bottom, r.top);
        // With whole numbers this means "not left of the window"; an entry may touch the edge. The
        // next line does the same on the right.
        EXPECT_GT(r.left, window.left - 1);
        EXPECT_LT(r.right, window.right + 1);
        EXPECT_LE(r.bottom, window.bottom);
        if (i > 0) {
            // Each entry starts exactly where the one before ends, so there is no gap or overlap
            // where the pointer would hit none or two.
            EXPECT_EQ(r.top, items[i - 1].second.bottom);
        }
    }
    EXPECT_LT(items[2].second.bottom - items[2].second.top,
              items[1].second.bottom - items[1].second.top)
        << "a separator is lower than an entry";
    EXPECT_TRUE(win::PopupMenuItems().empty());
}

// ---------------------------------------------------------------------------------------------
// Look

struct InkCount {
    // Counts exact matches only: pixels blended at the edges of letters belong to neither colour.
    // Right and bottom are exclusive, as in every RECT, and an empty rectangle gives 0.
    int Of(display::HeadlessBackend& s, const RECT& r, raster::Pixel colour) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += s.PixelAt(x, y) == colour;
        return n;
    }
};

TEST_F(PopupMenuTest, TheHotEntryIsNavyWithWhiteTextAndFollowsTheHighlight) {
    InkCount ink;
    RECT window{};
    Script({MoveTo(BottomRight),
            [&](display::HeadlessBackend& s) {
                // Kept outside the step, since the last check needs the place of the window after
                // it has gone.
                GetWindowRect(win::OpenPopupMenu(), &window);
                RECT hot = ItemRect(BottomRight);
                RECT plain = ItemRect(TopLeft);
                RECT grey = ItemRect(Grey);
                RECT sep = ItemRect(Separator);
                // One pixel inside the corner, where the background shows and no text. The
                // opposite corner uses -2 because right and bottom are already one past the last
                // pixel.
                EXPECT_EQ(s.PixelAt(hot.left + 1, hot.top + 1), Navy);
                EXPECT_EQ(s.PixelAt(hot.right - 2, hot.bottom - 2), Navy);
                EXPECT_GT(ink.Of(s, hot, White), 0) << "white text on the highlight";
                // No black may remain: the text is redrawn in white, not just given another
                // background.
                EXPECT_EQ(ink.Of(s, hot, Black), 0);
                EXPECT_EQ(s.PixelAt(plain.left + 1, plain.top + 1), White);
                EXPECT_GT(ink.Of(s, plain, Black), 0) << "black text";
                EXPECT_EQ(ink.Of(s, plain, Navy), 0);
                EXPECT_GT(ink.Of(s, grey, GreyInk), 0) << "grey text for a grayed entry";
                EXPECT_EQ(ink.Of(s, grey, Black), 0);
                EXPECT_GT(ink.Of(s, sep, GreyInk), 0) << "the etched line";
                // The one-pixel black frame.
                EXPECT_EQ(s.PixelAt(window.left, window.top), Black);
                EXPECT_EQ(s.PixelAt(window.right - 1, window.bottom - 1), Black);
                EXPECT_EQ(s.PixelAt((window.left + window.right) / 2, window.bottom - 1), Black);
            },
            Key(VK_UP),
            [&](display::HeadlessBackend& s) {
                // Up moves the highlight although the pointer still rests on "Unten rechts". Both
                // entries must be repainted, the old one without navy and the new one with it.
                EXPECT_EQ(ink.Of(s, ItemRect(BottomRight), Navy), 0) << "highlight left";
                EXPECT_EQ(s.PixelAt(ItemRect(TopLeft).left + 1, ItemRect(TopLeft).top + 1), Navy);
            },
            Key(VK_ESCAPE)});
    EXPECT_EQ(TrackPopupMenu(Menu, TPM_RETURNCMD, OpenAt.x, OpenAt.y, 0, Owner, nullptr), 0);
    // The same pixel was part of the black frame while the menu was open.
    EXPECT_NE(Screen->PixelAt(window.left, window.top), Black) << "the menu is off the screen";
}

TEST_F(PopupMenuTest, TheRightHandPartIsAlignedToTheRight) {
    HMENU m = CreatePopupMenu();
    // This long caption makes the menu wide, so that the short entry below it has room between its
    // two parts.
    AppendMenu(m, MF_STRING, 1, "Langer Eintrag ohne Tab");
    AppendMenu(m, MF_STRING, 2, "K\tX");
    InkCount ink;
    Script({[&](display::HeadlessBackend& s) {
                auto items = win::PopupMenuItems();
                RECT r = items[1].second;
                int mid = (r.left + r.right) / 2;
                RECT rightHalf{mid, r.top, r.right, r.bottom};
                RECT leftHalf{r.left, r.top, mid, r.bottom};
                // If the X simply followed the K, both would lie in the left half and this count
                // would be 0.
                EXPECT_GT(ink.Of(s, rightHalf, Black), 0);
                EXPECT_GT(ink.Of(s, leftHalf, Black), 0);
            },
            Key(VK_ESCAPE)});
    TrackPopupMenu(m, TPM_RETURNCMD, OpenAt.x, OpenAt.y, 0, Owner, nullptr);
    DestroyMenu(m);
}

// ---------------------------------------------------------------------------------------------
// The modal loop

TEST_F(PopupMenuTest, QuitClosesTheMenuAndIsPostedAgain) {
    // The quit message is taken by the menu's own loop, not by the program's. The menu has to post
    // it again, or the outer loop would never learn of it.
    Script({[](display::HeadlessBackend&) { PostQuitMessage(3); }});
    EXPECT_EQ(TrackPopupMenu(Menu, TPM_RETURNCMD, OpenAt.x, OpenAt.y, 0, Owner, nullptr), 0);
    EXPECT_EQ(win::OpenPopupMenu(), nullptr);
    MSG msg;
    // GetMessage returns FALSE for WM_QUIT; the exit code 3 must have survived the reposting.
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(PopupMenuTest, TimersAndPaintsGoOnWhileTheMenuIsOpen) {
    SetTimer(Owner, 7, 100, nullptr);
    Script({[this](display::HeadlessBackend& s) {
                InvalidateRect(Owner, nullptr, TRUE);
                // The timer of 100 ms falls due at 100 and at 200 within these 250 ms, which makes
                // the two WM_TIMER messages expected below.
                s.Advance(250);
            },
            Key(VK_ESCAPE)});
    TrackPopupMenu(Menu, TPM_RETURNCMD, OpenAt.x, OpenAt.y, 0, Owner, nullptr);
    EXPECT_EQ(ReceivedOf(WM_TIMER).size(), 2u);
    EXPECT_FALSE(ReceivedOf(WM_PAINT).empty());
    KillTimer(Owner, 7);
}

TEST_F(PopupMenuTest, OnlyOneMenuIsTrackedAtATime) {
    HMENU other = CreatePopupMenu();
    AppendMenu(other, MF_STRING, 1, "Anderes");
    // Starts as TRUE so that the check also fails if the step never runs.
    BOOL nested = TRUE;
    Script({[&](display::HeadlessBackend&) {
                // Called from within the open menu's loop. The second menu is refused and the
                // first stays usable: the U that follows still picks its entry.
                nested = TrackPopupMenu(other, TPM_RETURNCMD, 10, 10, 0, Owner, nullptr);
            },
            Key('U')});
    EXPECT_EQ(TrackPopupMenu(Menu, TPM_RETURNCMD, OpenAt.x, OpenAt.y, 0, Owner, nullptr),
              BOOL(IdBottomRight));
    EXPECT_FALSE(nested);
    DestroyMenu(other);
}

TEST_F(PopupMenuTest, AMessageBoxFromATimerClosesTheMenuFirst) {
    // Starts as something other than null, so that the null expected below can only come from the
    // step that reads it.
    HWND menuDuringBox = reinterpret_cast<HWND>(1);
    std::size_t boxesSeen = 0;
    OnMessage() = [](HWND hwnd, UINT msg, WPARAM id) {
        if (msg == WM_TIMER && id == 9) {
            // The timer is stopped before the box opens. The box runs a loop of its own, in which
            // the timer would fire again and open another box.
            KillTimer(hwnd, 9);
            MessageBox(hwnd, "Fehler im Zeitgeber", "Vantrel", MB_OK | MB_ICONSTOP);
        }
    };
    SetTimer(Owner, 9, 50, nullptr);
    // The first step makes the timer due, and its handler opens the box. The second step therefore
    // runs while the box is open and the menu's loop is still waiting further down the stack.
    Script({[](display::HeadlessBackend& s) { s.Advance(50); },
            [&](display::HeadlessBackend& s) {
                menuDuringBox = win::OpenPopupMenu();
                boxesSeen = win::OpenMessageBoxes().size();
                EXPECT_FALSE(IsWindowVisible(LastMenuWindow()));
                // Closes the box by its default button; after that TrackPopupMenu can return.
                s.TypeKey(VK_RETURN);
            }});
    EXPECT_EQ(TrackPopupMenu(Menu, TPM_RETURNCMD, OpenAt.x, OpenAt.y, 0, Owner, nullptr), 0);
    EXPECT_EQ(menuDuringBox, nullptr);
    EXPECT_EQ(boxesSeen, 1u);
    EXPECT_TRUE(win::OpenMessageBoxes().empty());
}

TEST_F(PopupMenuTest, AMenuIsDismissedWhenItsOwnerIsDestroyed) {
    // A window of its own, so that the fixture's Owner stays alive to receive the message that
    // triggers the destruction.
    HWND doomed = CreateWindowEx(0, "ModalFixtureOwner", "Doomed", WS_POPUP, 300, 300, 50, 50,
                                 nullptr, nullptr, nullptr, nullptr);
    ShowWindow(doomed, SW_SHOW);
    // Posted rather than done here, so that the owner is destroyed while the menu's loop
    // dispatches a message, as it would be in a program.
    Script({[&](display::HeadlessBackend&) { PostMessage(Owner, WM_USER, 0, 0); }});
    OnMessage() = [doomed](HWND, UINT msg, WPARAM) {
        if (msg == WM_USER)
            DestroyWindow(doomed);
    };
    EXPECT_EQ(TrackPopupMenu(Menu, 0, OpenAt.x, OpenAt.y, 0, doomed, nullptr), FALSE);
    EXPECT_EQ(win::OpenPopupMenu(), nullptr);
    EXPECT_FALSE(IsWindow(LastMenuWindow()));
}

TEST_F(PopupMenuTest, DestroyingTheMenuWhileItIsOpenIsHarmless) {
    // The handle is gone after the first step, yet the U still finds its entry: tracking must not
    // depend on the menu object staying alive.
    Script({[this](display::HeadlessBackend&) { EXPECT_TRUE(DestroyMenu(Menu)); }, Key('U')});
    EXPECT_EQ(TrackPopupMenu(Menu, TPM_RETURNCMD, OpenAt.x, OpenAt.y, 0, Owner, nullptr),
              BOOL(IdBottomRight));
    // The handle is invalid although the choice went through.
    EXPECT_EQ(GetMenuItemCount(Menu), -1);
}

TEST_F(PopupMenuTest, AnExceptionThroughTheLoopLeavesNoMenuBehind) {
    OnMessage() = [](HWND hwnd, UINT msg, WPARAM) {
        if (msg == WM_TIMER) {
            // Stopped before the throw; otherwise the timer would still be running when the menu
            // is opened again below.
            KillTimer(hwnd, 5);
            throw std::runtime_error("Zeitgeber");
        }
    };
    SetTimer(Owner, 5, 10, nullptr);
    Script({[](display::HeadlessBackend& s) { s.Advance(10); }});
    EXPECT_THROW(TrackPopupMenu(Menu, TPM_RETURNCMD, OpenAt.x, OpenAt.y, 0, Owner, nullptr),
                 std::runtime_error);
    EXPECT_EQ(win::OpenPopupMenu(), nullptr);
    EXPECT_FALSE(IsWindow(LastMenuWindow()));
    // The handler that throws is removed before the second run.
    OnMessage() = nullptr;
    Script({Key('E')});
    // Opening works again, so the exception also cleared the mark that a menu is being tracked;
    // had it stayed, this call would be refused like a nested one.
    EXPECT_EQ(TrackPopupMenu(Menu, TPM_RETURNCMD, OpenAt.x, OpenAt.y, 0, Owner, nullptr),
              BOOL(IdEnd));
}

} // namespace
