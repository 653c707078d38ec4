#include "platform/vcl/Screen.h"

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
