#pragma once
// A headless window system with one owner window. A modal loop (menu, message box) waits for
// input through the backend; the test's script runs one step each time it does.
#include "tests/support/HeadlessFixture.h"

#include "platform/win/user/MessageBoxes.h"

#include <functional>
#include <string>
#include <vector>

// One step of a test's script, run while a modal loop waits.
using ScriptStep = testsupport::Step;

class ModalFixture : public testsupport::HeadlessFixture {
protected:
    using Step = ScriptStep;

    // What the owner window received.
    struct Seen {
        UINT Message = 0;
        WPARAM WParam = 0;
        bool MenuOpen = false;        // a pop-up menu was being tracked at the time
        bool MenuWindowAlive = false; // the last menu window seen by the script still existed
    };

    static constexpr RECT OwnerRect{0, 0, 300, 200};

    void SetUp() override {
        Start();
        Received().clear();
        OnMessage() = nullptr;
        LastMenuWindow() = nullptr;

        WNDCLASS wc;
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = "ModalFixtureOwner";
        wc.hbrBackground = GetStockObject(LTGRAY_BRUSH);
        RegisterClass(&wc);
        Owner =
            CreateWindowEx(0, "ModalFixtureOwner", "Owner", WS_POPUP | WS_CAPTION | WS_SYSMENU,
                           OwnerRect.left, OwnerRect.top, OwnerRect.right - OwnerRect.left,
                           OwnerRect.bottom - OwnerRect.top, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(Owner, nullptr);
        ShowWindow(Owner, SW_SHOW);
        SetActiveWindow(Owner);
        Pump();
    }

    void TearDown() override {
        Stop();
        OnMessage() = nullptr;
    }

    // One step per wait of the modal loop, noting the pop-up menu's window as each runs.
    void Script(std::vector<Step> steps) {
        for (Step& step : steps)
            step = [step](display::HeadlessBackend& screen) {
                if (HWND menu = win::OpenPopupMenu())
                    LastMenuWindow() = menu;
                step(screen);
            };
        HeadlessFixture::Script(std::move(steps));
    }

    // Dispatches what is pending; time stands still.
    void Pump() {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    static std::vector<Seen> ReceivedOf(UINT message) {
        std::vector<Seen> out;
        for (const Seen& s : Received())
            if (s.Message == message)
                out.push_back(s);
        return out;
    }
    static bool ButtonPressReachedOwner() {
        for (const Seen& s : Received())
            if (s.Message == WM_LBUTTONDOWN || s.Message == WM_RBUTTONDOWN ||
                s.Message == WM_NCLBUTTONDOWN || s.Message == WM_NCRBUTTONDOWN)
                return true;
        return false;
    }

    static std::vector<Seen>& Received() {
        static std::vector<Seen> seen;
        return seen;
    }
    // Extra behaviour of the owner for one test (e.g. opening a box from a timer).
    static std::function<void(HWND, UINT, WPARAM)>& OnMessage() {
        static std::function<void(HWND, UINT, WPARAM)> hook;
        return hook;
    }
    static HWND& LastMenuWindow() {
        static HWND menu = nullptr;
        return menu;
    }

    HWND Owner = nullptr;

private:
    static LRESULT OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        switch (msg) {
        case WM_COMMAND:
        case WM_TIMER:
        case WM_PAINT:
        case WM_USER:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_NCLBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
        case WM_KEYDOWN:
            Received().push_back(Seen{msg, wParam, win::OpenPopupMenu() != nullptr,
                                      LastMenuWindow() && IsWindow(LastMenuWindow())});
            break;
        default:
            break;
        }
        if (OnMessage())
            OnMessage()(hwnd, msg, wParam);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
};
