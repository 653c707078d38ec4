// System metrics of a VGA screen in the platform's look; the screen and work area come from
// the display.
#include "platform/win/kernel/System.h"
#include "platform/win/user/UserState.h"

// Answers a metric index from the backend's screen and work area, from the frame and caption sizes
// the non-client code lays windows out with, or from fixed pixel sizes. Unknown indexes give 0,
// and so does every index while the user state is not running.
int GetSystemMetrics(int index) {
    using namespace win;
    if (!UserIfRunning())
        return 0;
    switch (index) {
    case SM_CXSCREEN:
        return Backend().ScreenRect().Width();
    case SM_CYSCREEN:
        return Backend().ScreenRect().Height();
    case SM_XVIRTUALSCREEN:
        return Backend().ScreenRect().Left;
    case SM_YVIRTUALSCREEN:
        return Backend().ScreenRect().Top;
    case SM_CXVIRTUALSCREEN:
        return Backend().ScreenRect().Width();
    case SM_CYVIRTUALSCREEN:
        return Backend().ScreenRect().Height();
    case SM_CXFULLSCREEN:
        return Backend().WorkArea().Width();
    case SM_CYFULLSCREEN:
        // A maximized window's client height: a work area 1000 high leaves 980 under the 20-pixel
        // caption.
        return Backend().WorkArea().Height() - CaptionHeight(WS_CAPTION);
    case SM_CYCAPTION:
        return CaptionHeight(WS_CAPTION);
    case SM_CXBORDER:
    case SM_CYBORDER:
        return NonClientInsets(WS_BORDER, 0).Left;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME:
        // Left is the bare frame width, here 4; Top would add the caption for captioned styles.
        return NonClientInsets(WS_DLGFRAME, 0).Left;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return CaptionHeight(WS_CAPTION);
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return 16;
    case SM_CYMENU:
        return 18;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    default:
        return 0;
    }
}
