// The real program's icon as the window manager reads it: _NET_WM_ICON of its captioned windows,
// made from the info window's picture.
#include "tests/e2e/VantrelRun.h"

#include <gtest/gtest.h>

using e2e::VantrelRun;
using x11test::TestServer;
using x11test::WaitFor;

namespace {

constexpr int InfoEntry = 5;

// _NET_WM_ICON: width, height, then ARGB pixels row by row; empty when the window has none.
// Xlib hands format-32 items over in longs, sign-extended: only the low 32 bits count.
std::vector<unsigned long> IconOf(const TestServer& server, Window w) {
    std::vector<unsigned long> items =
        server.Cardinals(w, server.Intern("_NET_WM_ICON"), XA_CARDINAL);
    for (unsigned long& item : items)
        item &= 0xFFFFFFFFUL;
    return items;
}

struct IconSize {
    int Side = 0;
    std::vector<unsigned long> Argb;
    unsigned long At(int x, int y) const { return Argb[std::size_t(y) * Side + x]; }
};

// The property's sizes, one after the other; a size that is not square or runs past the end
// stops the list.
std::vector<IconSize> SizesOf(const std::vector<unsigned long>& items) {
    std::vector<IconSize> sizes;
    for (std::size_t i = 0; i + 2 <= items.size();) {
        std::size_t w = items[i], h = items[i + 1];
        if (w != h || w == 0 || w > 1024 || items.size() - i - 2 < w * h)
            break;
        sizes.push_back(
            {int(w), {items.begin() + long(i) + 2, items.begin() + long(i + 2 + w * h)}});
        i += 2 + w * h;
    }
    return sizes;
}

// The picture's middle square at 64 pixels, upright and in the picture's colours: night sky at the
// top, a yellow moon at the top right, the grey dish in the middle, grass along the bottom. (The
// smaller sizes average the colours.)
void ExpectThePicture(const IconSize& icon) {
    ASSERT_EQ(icon.Side, 64);
    struct Spot {
        const char* Name;
        int X, Y;
        unsigned long Argb;
    };
    const Spot spots[] = {
        {"sky, top left", 0, 0, 0xFF000080},         {"moon, top right", 58, 8, 0xFFFFFF00},
        {"dish, middle", 32, 32, 0xFFC0C0C0},        {"grass, bottom left", 5, 60, 0xFF008000},
        {"grass, bottom right", 60, 60, 0xFF008000},
    };
    for (const Spot& s : spots)
        EXPECT_EQ(icon.At(s.X, s.Y), s.Argb) << s.Name;
}

// The main window's icon is the picture at 16, 32, 48 and 64 pixels. The info window, made later,
// carries the same icon; the pop-up menu, which has no caption, carries none.
TEST(Icon, CaptionedWindowsCarryThePictureAsTheirIcon) {
    if (!e2e::HaveTools())
        GTEST_SKIP() << "Xvfb or xdotool is not available";
    TestServer server(24, true);
    ASSERT_TRUE(server.Ready()) << "the private X server (and manager) did not start";
    VantrelRun run;
    Window main = e2e::WaitForMainWindow(server);
    ASSERT_NE(main, None) << run.ErrorOutput();

    // The sizes go out one request each: look until all four are there, not at a moment.
    std::vector<unsigned long> icon;
    std::vector<IconSize> sizes;
    WaitFor([&] { return (sizes = SizesOf(icon = IconOf(server, main))).size() >= 4; });
    std::vector<int> sides;
    for (const IconSize& size : sizes)
        sides.push_back(size.Side);
    EXPECT_EQ(sides, (std::vector<int>{16, 32, 48, 64}));
    std::size_t length = 0;
    for (const IconSize& size : sizes)
        length += 2 + size.Argb.size();
    EXPECT_EQ(length, icon.size()) << "items after the last size";
    for (const IconSize& size : sizes) {
        int transparent = 0;
        for (unsigned long argb : size.Argb)
            transparent += (argb >> 24) != 0xFF;
        EXPECT_EQ(transparent, 0) << size.Side << " pixels";
    }
    if (!sizes.empty())
        ExpectThePicture(sizes.back());

    raster::Rect outer = server.Geometry(main);
    auto before = e2e::PopupWindows(server);
    e2e::Click(server, {outer.Left + e2e::ClientLeft + 6, outer.Top + e2e::ClientTop + 55}, 3);
    Window menu = e2e::WaitForNewPopup(server, before);
    ASSERT_NE(menu, None) << "no pop-up menu";
    ASSERT_TRUE(e2e::ShowsWhiteMenu(server, menu));
    EXPECT_TRUE(IconOf(server, menu).empty());

    e2e::Click(server, e2e::MenuEntryPoint(server, menu, InfoEntry), 1);
    Window info = None;
    ASSERT_TRUE(server.WaitForWindow("Info", info)) << "the info window did not open";
    std::vector<unsigned long> infoIcon;
    EXPECT_TRUE(WaitFor([&] { return (infoIcon = IconOf(server, info)).size() >= icon.size(); }));
    EXPECT_EQ(infoIcon, icon);
}

} // namespace
