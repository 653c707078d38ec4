/*
 * Answers screen metrics through one static TScreen, which Screen points to and which declares no
 * fields.
 */
#include "platform/vcl/controls/Screen.h"

#include "platform/win/Windows.h"

namespace {
TScreen TheScreen;
} // namespace

TScreen* const Screen = &TheScreen;

int TScreen::Width() const {
    return GetSystemMetrics(SM_CXSCREEN);
}

int TScreen::Height() const {
    return GetSystemMetrics(SM_CYSCREEN);
}

TRect TScreen::DesktopRect() const {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    // Sizes are added to the origin: left -60 and width 1440 give right 1380.
    return Rect(left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                top + GetSystemMetrics(SM_CYVIRTUALSCREEN));
}
