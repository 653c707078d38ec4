/*
 * Describes a window to the manager through X properties. SetInitialProperties drives most of it:
 * process data and names go on first, pop-ups and hints stop after their type, and the other kinds
 * go on to owner, size, protocols, hints and state. Titles pass through OneLine and are then
 * stored twice, as Latin-1 and as UTF-8. The functions keep no state between calls, and a later
 * call replaces the old value; RequestState alone sends a message instead of writing.
 */
#include "platform/display/x11/X11WindowProperties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <unistd.h>

namespace display {

namespace {

void SetUtf8(const X11Connection& c, Window window, Atom property, const std::string& text) {
    XChangeProperty(c.Dpy(), window, property, c.Atoms().Utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
}

void SetLatin1(const X11Connection& c, Window window, Atom property, const std::string& text) {
    std::string latin1 = Utf8ToLatin1(text);
    XChangeProperty(c.Dpy(), window, property, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(latin1.data()), int(latin1.size()));
}

// Xlib takes format-32 data as an array of longs, which is what Atom is, so the vector goes out as
// it stands. An empty vector leaves the property present with no items.
void SetAtoms(const X11Connection& c, Window window, Atom property,
              const std::vector<Atom>& atoms) {
    XChangeProperty(c.Dpy(), window, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(atoms.data()), int(atoms.size()));
}

Atom WindowType(const X11Connection& c, SurfaceKind kind) {
    switch (kind) {
    case SurfaceKind::Dialog:
        return c.Atoms().NetWmWindowTypeDialog;
    case SurfaceKind::PopupMenu:
        return c.Atoms().NetWmWindowTypePopupMenu;
    case SurfaceKind::Hint:
        return c.Atoms().NetWmWindowTypeTooltip;
    // Topmost has no type of its own: what sets it apart is the state from WantedStates.
    case SurfaceKind::Normal:
    case SurfaceKind::Topmost:
        break;
    }
    return c.Atoms().NetWmWindowTypeNormal;
}

} // namespace

std::string Utf8ToLatin1(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0xC3 >> 5 is 6, so two bytes. A continuation byte such
        // as 0xA9 fits no pattern and gives 0.
        int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        // The length is checked against the end of the text first, so that the loop below never
        // reads past it.
        bool whole = length > 0 && i + length <= text.size();
        for (int k = 1; whole && k < length; ++k)
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!whole) { // a stray byte stands for itself no longer: it is not text
            out += '?';
            ++i;
            continue;
        }
        // The mask drops the length bits of the lead byte. For C3 A9: 0xC3 & 0x1F is 3, then (3 <<
        // 6) | 0x29 is 0xE9, one Latin-1 byte.
        unsigned cp = length == 1 ? b : b & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        // A well-formed character beyond Latin-1 costs one '?' however long it is, while a
        // malformed sequence is stepped over byte by byte.
        out += cp <= 0xFF ? char(cp) : '?';
        i += length;
    }
    return out;
}

namespace {

// A window's name as managers show it is one line: a run of control characters (such as the
// line breaks of a hint's text) and the blanks beside it become one blank.
std::string OneLine(const std::string& text) {
    // Without the cast, a signed char would make the bytes of UTF-8 characters negative, and they
    // would count as control characters.
    auto breaks = [](char ch) { return static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F; };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!breaks(text[i])) {
            out += text[i];
            continue;
        }
        // With "a \n\n b", the blank already copied is taken back, the rest of the run is skipped
        // and a single blank is added: "a b".
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        while (i + 1 < text.size() && (breaks(text[i + 1]) || text[i + 1] == ' '))
            ++i;
        // A run at the start or the end of the text leaves no blank. Blanks with no control
        // character beside them stay as they are.
        if (!out.empty() && i + 1 < text.size())
            out += ' ';
    }
    return out;
}

} // namespace

void SetNames(const X11Connection& c, Window window, const std::string& rawTitle,
              const std::string& iconTitle) {
    const std::string title = OneLine(rawTitle);
    const std::string icon = OneLine(iconTitle.empty() ? rawTitle : iconTitle);
    SetLatin1(c, window, XA_WM_NAME, title);
    SetUtf8(c, window, c.Atoms().NetWmName, title);
    SetLatin1(c, window, XA_WM_ICON_NAME, icon);
    SetUtf8(c, window, c.Atoms().NetWmIconName, icon);
}

void SetFixedSize(const X11Connection& c, Window window, const raster::Rect& bounds) {
    XSizeHints hints{};
    hints.flags = USPosition | PPosition | USSize | PSize | PMinSize | PMaxSize | PWinGravity;
    hints.x = bounds.Left;
    hints.y = bounds.Top;
    // X has no windows of zero size, so an empty rectangle asks for 1 by 1.
    hints.width = hints.min_width = hints.max_width = std::max(1, bounds.Width());
    hints.height = hints.min_height = hints.max_height = std::max(1, bounds.Height());
    hints.win_gravity = StaticGravity;
    XSetWMNormalHints(c.Dpy(), window, &hints);
}

std::vector<Atom> WantedStates(const X11Connection& c, SurfaceKind kind) {
    switch (kind) {
    case SurfaceKind::Topmost:
        return {c.Atoms().NetWmStateAbove};
    case SurfaceKind::Dialog:
        return {c.Atoms().NetWmStateModal};
    default:
        return {};
    }
}

void SetStates(const X11Connection& c, Window window, const std::vector<Atom>& states) {
    SetAtoms(c, window, c.Atoms().NetWmState, states);
}

void RequestState(const X11Connection& c, Window window, Atom state) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = c.Atoms().NetWmState;
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1; // add
    e.xclient.data.l[1] = long(state);
    e.xclient.data.l[3] = 1; // from an application
    // The manager is the client that selected SubstructureRedirect on the root, so the message
    // goes there with that mask, though it names our window. It is only a request: nothing here
    // tells whether the manager grants it.
    XSendEvent(c.Dpy(), c.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

void SetInitialProperties(const X11Connection& c, Window window, const SurfaceParams& params,
                          Window owner) {
    Display* dpy = c.Dpy();
    const X11Atoms& a = c.Atoms();

    XClassHint classHint{const_cast<char*>("vantrel"), const_cast<char*>("Vantrel")};
    XSetClassHint(dpy, window, &classHint);

    // _NET_WM_PID means something only together with the machine it runs on.
    long pid = getpid();
    // The pid is held in a long because Xlib reads a long for each format-32 item; a pid_t would
    // be too short where long has 64 bits.
    XChangeProperty(dpy, window, a.NetWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    // The array is zeroed and its last byte is kept from gethostname, so even a name cut short
    // ends in a zero.
    char host[HOST_NAME_MAX + 1] = {};
    if (gethostname(host, sizeof host - 1) == 0)
        SetLatin1(c, window, a.WmClientMachine, host);

    SetNames(c, window, params.Title, params.IconTitle);
    bool managed = params.Kind != SurfaceKind::PopupMenu && params.Kind != SurfaceKind::Hint;
    if (!managed) {
        SetAtoms(c, window, a.NetWmWindowType, {WindowType(c, params.Kind)});
        return;
    }
    SetKindProperties(c, window, params.Kind, owner);

    SetFixedSize(c, window, params.Bounds);
    // With WM_DELETE_WINDOW listed, a manager asks for the close by message instead of cutting the
    // connection. Listing _NET_WM_PING promises that the event code answers pings.
    Atom protocols[] = {a.WmDeleteWindow, a.NetWmPing};
    XSetWMProtocols(dpy, window, protocols, 2);

    XWMHints wmHints{};
    wmHints.flags = InputHint | StateHint;
    wmHints.input = True;
    wmHints.initial_state = NormalState;
    XSetWMHints(dpy, window, &wmHints);

    // No decoration (our code draws the frame); the manager may move and close, nothing else.
    enum : long { FunctionsFlag = 1, DecorationsFlag = 2, FuncMove = 4, FuncClose = 32 };
    // The fields are flags, functions, decorations, input mode and status. Flags of 3 make the
    // next two count: functions are 4 | 32 = 36, and the 0 for decorations means none.
    long motif[5] = {FunctionsFlag | DecorationsFlag, FuncMove | FuncClose, 0, 0, 0};
    XChangeProperty(dpy, window, a.MotifWmHints, a.MotifWmHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(motif), 5);

    SetStates(c, window, WantedStates(c, params.Kind));
}

void SetKindProperties(const X11Connection& c, Window window, SurfaceKind kind, Window owner) {
    SetAtoms(c, window, c.Atoms().NetWmWindowType, {WindowType(c, kind)});
    if (owner != None)
        XSetTransientForHint(c.Dpy(), window, owner);
    else
        XDeleteProperty(c.Dpy(), window, XA_WM_TRANSIENT_FOR);
}

void SetIconProperty(const X11Connection& c, Window window, const std::vector<IconImage>& icon) {
    // Format-32 property data is passed as longs whatever their width: each size is its width,
    // its height and its pixels. One size a request, the later ones appended: the buffer need only
    // hold the largest.
    // Filled row by row through pointers, and not zeroed first: element by element it was 7 % of
    // the start-up.
    std::size_t largest = 0;
    for (const IconImage& size : icon)
        if (size.Pixels && !size.Pixels->IsEmpty())
            largest = std::max(largest, std::size_t(size.Pixels->Width()) * size.Pixels->Height());
    if (largest == 0) {
        XDeleteProperty(c.Dpy(), window, c.Atoms().NetWmIcon);
        return;
    }
    // The two extra items are the width and height. With sizes 16x16 and 32x32 the buffer holds 2
    // + 1024 longs, and the requests carry 258 and 1026.
    auto data = std::make_unique_for_overwrite<unsigned long[]>(2 + largest);
    // The mode changes only after a size has been written, so the first usable one replaces the
    // old icon even when empty entries come before it.
    int mode = PropModeReplace;
    for (const IconImage& size : icon) {
        if (!size.Pixels || size.Pixels->IsEmpty())
            continue;
        const raster::Surface& image = *size.Pixels;
        unsigned long* out = data.get();
        *out++ = static_cast<unsigned long>(image.Width());
        *out++ = static_cast<unsigned long>(image.Height());
        for (int y = 0; y < image.Height(); ++y) {
            const raster::Pixel* row = image.Row(y);
            // The top byte is forced to opaque, whatever the pixel holds there: 0x00123456 becomes
            // 0xFF123456.
            for (int x = 0; x < image.Width(); ++x)
                *out++ = 0xFF000000UL | (row[x] & 0xFFFFFFUL);
        }
        // The count is in items, not bytes. Xlib has taken the data when the call returns, so the
        // next size can overwrite the buffer.
        XChangeProperty(c.Dpy(), window, c.Atoms().NetWmIcon, XA_CARDINAL, 32, mode,
                        reinterpret_cast<const unsigned char*>(data.get()), int(out - data.get()));
        mode = PropModeAppend;
    }
}

} // namespace display
