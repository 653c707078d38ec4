// The application icon: which windows get it and when, and how it is made from a picture.
#include "platform/win/user/UserIcon.h"
#include "UserFixture.h"
#include "testing/LoopDriver.h"

namespace {

class UserIconTest : public UserFixture {
public:
    // The first size the window shows, or none.
    const raster::Surface& IconOf(HWND hwnd) {
        const auto* s = Screen->Find(win::SurfaceOf(hwnd));
        EXPECT_NE(s, nullptr);
        static const raster::Surface none;
        return s && !s->Icon.empty() ? s->Icon.front() : none;
    }
};

raster::Surface Filled(int w, int h, raster::Pixel p) {
    return raster::Surface(w, h, p);
}

// Windows with a caption bar carry the icon, whether made before it was set or after; pop-ups
// without a caption (menus, hints) and child windows do not.
TEST_F(UserIconTest, CaptionedTopLevelWindowsGetTheIconBeforeAndAfterItIsSet) {
    const raster::Surface icon = Filled(4, 4, 0x123456);
    HWND before = TopLevel(10, 10, 100, 80);
    HWND bareBefore = TopLevel(10, 10, 100, 80, WS_POPUP);
    win::SetApplicationIcon({icon});
    HWND after = TopLevel(20, 20, 100, 80, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU);
    HWND bareAfter = TopLevel(20, 20, 100, 80, WS_POPUP | WS_BORDER);
    HWND dialogFrameOnly = TopLevel(20, 20, 100, 80, WS_POPUP | WS_DLGFRAME);
    Child(after, 5, 5, 20, 20);

    struct Case {
        const char* Name;
        HWND Window;
        bool HasIcon;
    } cases[] = {
        {"captioned, made before", before, true},
        {"captioned, made after", after, true},
        {"bare pop-up, made before", bareBefore, false},
        {"bordered pop-up, made after", bareAfter, false},
        {"dialog frame without caption", dialogFrameOnly, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const raster::Surface& got = IconOf(c.Window);
        if (c.HasIcon)
            EXPECT_EQ(got.Pixels(), icon.Pixels());
        else
            EXPECT_TRUE(got.IsEmpty());
    }
}

// A second icon replaces the first everywhere, an empty one takes it away, and the next run of the
// window system starts without one.
TEST_F(UserIconTest, AnotherIconReplacesItAndANewRunStartsWithout) {
    HWND w = TopLevel(10, 10, 100, 80);
    win::SetApplicationIcon({Filled(2, 2, 0x111111)});
    win::SetApplicationIcon({Filled(3, 3, 0x222222)});
    EXPECT_EQ(IconOf(w).Pixels(), Filled(3, 3, 0x222222).Pixels());
    win::SetApplicationIcon({});
    EXPECT_TRUE(IconOf(w).IsEmpty());
    EXPECT_TRUE(IconOf(TopLevel(10, 10, 100, 80)).IsEmpty());

    win::SetApplicationIcon({Filled(2, 2, 0x333333)});
    win::Shutdown();
    win::SetApplicationIcon({Filled(2, 2, 0x444444)}); // before start-up: nothing to give it to
    Start();
    EXPECT_TRUE(IconOf(TopLevel(10, 10, 100, 80)).IsEmpty());
}

// The middle square of the picture, averaged down (or repeated up) to the icon's size.
TEST(IconFromPicture, TakesTheMiddleSquareAndAveragesItsPixels) {
    // 6 x 2: columns 0, 1 and 4, 5 lie outside the middle square; the middle square's left
    // column is black over white, its right column red over blue.
    raster::Surface wide(6, 2, 0x00FF00);
    wide.Set(2, 0, 0x000000);
    wide.Set(2, 1, 0xFFFFFF);
    wide.Set(3, 0, 0xFF0000);
    wide.Set(3, 1, 0x0000FF);
    raster::Surface tall(1, 3, 0x00FF00);
    tall.Set(0, 1, 0x804020);

    struct Case {
        const char* Name;
        const raster::Surface* Picture;
        int Size;
        raster::PixelVector Expected; // row by row
    } cases[] = {
        {"same size: the middle square as it is",
         &wide,
         2,
         {0x000000, 0xFF0000, 0xFFFFFF, 0x0000FF}},
        {"one pixel: the average of four", &wide, 1, {0x7F3F7F}},
        {"larger: each pixel repeated",
         &wide,
         4,
         {0x000000, 0x000000, 0xFF0000, 0xFF0000, 0x000000, 0x000000, 0xFF0000, 0xFF0000, 0xFFFFFF,
          0xFFFFFF, 0x0000FF, 0x0000FF, 0xFFFFFF, 0xFFFFFF, 0x0000FF, 0x0000FF}},
        {"taller than wide: the middle row", &tall, 1, {0x804020}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        raster::Surface icon = win::IconFromPicture(*c.Picture, c.Size);
        ASSERT_EQ(icon.Width(), c.Size);
        ASSERT_EQ(icon.Height(), c.Size);
        EXPECT_EQ(icon.Pixels(), c.Expected);
    }
    EXPECT_TRUE(win::IconFromPicture(wide, 0).IsEmpty());
    EXPECT_TRUE(win::IconFromPicture(raster::Surface(), 16).IsEmpty());
}

// From a GDI bitmap: its pixels as they are; nothing from a handle that is no bitmap.
TEST_F(UserIconTest, IconFromBitmapReadsTheBitmapsPixels) {
    const std::uint32_t bits[] = {0x010203, 0x040506, 0x070809, 0x0A0B0C};
    HBITMAP bmp = CreateBitmap(2, 2, 1, 32, bits);
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(win::IconFromBitmap(bmp, 2).Pixels(),
              raster::PixelVector(std::begin(bits), std::end(bits)));
    EXPECT_TRUE(win::IconFromBitmap(nullptr, 2).IsEmpty());
    DeleteObject(bmp);
    EXPECT_TRUE(win::IconFromBitmap(bmp, 2).IsEmpty());
}

} // namespace

namespace {

// Of one picture at several sizes, each is shown; one that is only the double of a smaller size
// and larger than the platform's largest icon is kept for scaled screens and not shown as it is.
TEST_F(UserIconTest, ShowsEachSizeButTheLargeDoubles) {
    HWND w = TopLevel(10, 10, 100, 80);
    struct Case {
        std::vector<int> Given, Shown;
    } cases[] = {
        {{16, 32, 48, 64}, {16, 32, 48, 64}},
        {{16, 32, 48, 64, 96, 128}, {16, 32, 48, 64}},
        {{96}, {96}}, // no smaller size: the one there is
        {{48, 96, 97}, {48, 97}},
        {{2, 3}, {2, 3}},
    };
    for (const Case& c : cases) {
        std::vector<raster::Surface> sizes;
        for (int side : c.Given)
            sizes.push_back(Filled(side, side, raster::Pixel(side)));
        win::SetApplicationIcon(std::move(sizes));
        std::vector<int> shown;
        for (const raster::Surface& s : Screen->Find(win::SurfaceOf(w))->Icon) {
            shown.push_back(s.Width());
            EXPECT_EQ(s.At(0, 0), raster::Pixel(s.Width())) << "the picture of that size";
        }
        EXPECT_EQ(shown, c.Shown);
    }
}

} // namespace
