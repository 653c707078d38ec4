#include "info/Info.h"
#include "monitor/Form1.h"

#include "tests/support/HeadlessFixture.h"

#include "platform/vcl/forms/Application.h"
#include "platform/win/kernel/Heaps.h"
#include "platform/win/user/MessageBoxes.h"

#include <malloc.h>

namespace {

class InfoWindow : public testsupport::HeadlessFixture {
protected:
    // The real main window; `body` runs once it is made, inside the application.
    void WithMainWindow(const std::function<void(display::HeadlessBackend&)>& body) {
        int code = RunApplication([&] {
            Application->SetTitle("Vantrel");
            Application->CreateForm(Form1);
            body(*Screen);
        });
        EXPECT_EQ(code, 0);
    }
};

// Opens the info window and closes it with a key once it waits for input.
void OpenAndClose(display::HeadlessBackend& screen, unsigned key) {
    bool pressed = false;
    screen.SetIdleHandler([&](display::HeadlessBackend& s) {
        if (pressed)
            return false;
        EXPECT_NE(InfoFenster, nullptr);
        s.PressKey(key, 0, key == VK_RETURN ? "\r" : "\x1b");
        s.ReleaseKey(key, 0);
        pressed = true;
        return true;
    });
    Form1->Info1Click(Form1);
    screen.SetIdleHandler(nullptr);
    EXPECT_TRUE(pressed);
    EXPECT_EQ(InfoFenster, nullptr);
}

TEST_F(InfoWindow, OpeningAndClosingItOftenLeavesNothingBehind) {
    WithMainWindow([](display::HeadlessBackend& screen) {
        // Fonts, classes and the paths of both keys are made on first use.
        for (int i = 0; i < 10; ++i)
            OpenAndClose(screen, i % 2 ? VK_ESCAPE : VK_RETURN);
        std::size_t user = win::HeapUsed(win::Heap::User);
        std::size_t gdi = win::HeapUsed(win::Heap::Gdi);
        std::size_t components = Application->ComponentCount();
        std::size_t memory = mallinfo2().uordblks;
        for (int i = 0; i < 1000; ++i)
            OpenAndClose(screen, i % 2 ? VK_ESCAPE : VK_RETURN);
        EXPECT_EQ(win::HeapUsed(win::Heap::User), user);
        EXPECT_EQ(win::HeapUsed(win::Heap::Gdi), gdi);
        EXPECT_EQ(std::size_t(Application->ComponentCount()), components);
        // Queues keep a block or two more or less from time to time; anything left behind by
        // each window would be a thousand times its size.
        EXPECT_LT(mallinfo2().uordblks, memory + 4096) << "bytes in use grew";
    });
}

TEST_F(InfoWindow, TheShadowedTitleReadsAsLaidOut) {
    WithMainWindow([](display::HeadlessBackend& screen) {
        screen.SetIdleHandler([](display::HeadlessBackend& s) {
            TShadow* shadow = InfoFenster->DSLabel1->Shadow();
            EXPECT_EQ(shadow->Direction(), tdDownRight);
            EXPECT_EQ(shadow->Offset(), 3);
            EXPECT_EQ(shadow->Style(), tsSolid);
            EXPECT_EQ(shadow->EnabledColor(), clGray);
            EXPECT_EQ(InfoFenster->DSLabel1->Font()->Color(), clWhite);
            EXPECT_EQ(InfoFenster->ProgramIcon->Picture()->Width(), 240);
            EXPECT_EQ(InfoFenster->ProgramIcon->Picture()->Height(), 180);
            EXPECT_TRUE(InfoFenster->ProgramIcon->Stretch());
            EXPECT_FALSE(InfoFenster->FormStyle() == fsStayOnTop);
            s.PressKey(VK_ESCAPE, 0, "\x1b");
            s.SetIdleHandler(nullptr);
            return true;
        });
        Form1->Info1Click(Form1);
    });
}

} // namespace
