/*
 * Translates X keysyms and state masks into virtual key codes, UTF-8 text and modifier bits,
 * keeping no state between calls. A key's code comes from range checks first and the key table
 * after them, while its text takes a separate path through a code point and the UTF-8 encoder. The
 * modifier functions give bits of one common set, so their results can be combined, and KeyText
 * reads the same bits to decide what Ctrl does.
 */
#include "platform/display/x11/X11Input.h"

#include <X11/keysym.h>

namespace display {

namespace {

// Several keysyms may share one code, as left and right Shift do, so the table cannot be read
// backwards.
struct KeyEntry {
    KeySym Sym;
    unsigned Vk;
};

// Keys with a code of their own; letters and digits are handled by range.
constexpr KeyEntry KeyTable[] = {
    {XK_BackSpace, 8},
    {XK_Tab, 9},
    {XK_ISO_Left_Tab, 9},
    {XK_Return, 13},
    {XK_KP_Enter, 13},
    {XK_Shift_L, 16},
    {XK_Shift_R, 16},
    {XK_Control_L, 17},
    {XK_Control_R, 17},
    {XK_Alt_L, 18},
    {XK_Alt_R, 18},
    {XK_Meta_L, 18},
    {XK_Meta_R, 18},
    {XK_ISO_Level3_Shift, 18},
    {XK_Pause, 19},
    {XK_Caps_Lock, 20},
    {XK_Escape, 27},
    {XK_space, 32},
    {XK_Prior, 33},
    {XK_Next, 34},
    {XK_End, 35},
    {XK_Home, 36},
    {XK_Left, 37},
    {XK_Up, 38},
    {XK_Right, 39},
    {XK_Down, 40},
    {XK_Print, 44},
    {XK_Insert, 45},
    {XK_Delete, 46},
    {XK_Super_L, 91},
    {XK_Super_R, 92},
    {XK_Menu, 93},
    {XK_KP_Multiply, 106},
    {XK_KP_Add, 107},
    {XK_KP_Separator, 108},
    {XK_KP_Subtract, 109},
    {XK_KP_Decimal, 110},
    {XK_KP_Divide, 111},
    {XK_Num_Lock, 144},
    {XK_Scroll_Lock, 145},
    // The keypad without Num Lock moves the caret, as the grey keys do.
    {XK_KP_Home, 36},
    {XK_KP_Up, 38},
    {XK_KP_Prior, 33},
    {XK_KP_Left, 37},
    {XK_KP_Begin, 12},
    {XK_KP_Right, 39},
    {XK_KP_End, 35},
    {XK_KP_Down, 40},
    {XK_KP_Next, 34},
    {XK_KP_Insert, 45},
    {XK_KP_Delete, 46},
    // Punctuation keys carry the codes of the US layout's keys, the umlauts those of the German
    // one.
    {XK_semicolon, 186},
    {XK_equal, 187},
    {XK_plus, 187},
    {XK_comma, 188},
    {XK_minus, 189},
    {XK_period, 190},
    {XK_slash, 191},
    {XK_grave, 192},
    {XK_bracketleft, 219},
    {XK_backslash, 220},
    {XK_bracketright, 221},
    {XK_apostrophe, 222},
    {XK_numbersign, 191},
    {XK_less, 226},
    {XK_udiaeresis, 186},
    {XK_odiaeresis, 192},
    {XK_adiaeresis, 222},
    {XK_ssharp, 219},
    {XK_dead_circumflex, 220},
    {XK_dead_acute, 221},
};

// A linear search; 0 means no entry, which lets VirtualKeyFromKeySyms go on to its next rule.
unsigned FromTable(KeySym sym) {
    for (const KeyEntry& e : KeyTable)
        if (e.Sym == sym)
            return e.Vk;
    return 0;
}

// The lead byte tells the length and each later byte carries six bits: 0x20AC becomes E2 82 AC.
// The range is not checked here; KeyText passes only non-zero results of CodePoint or control
// codes from 1 to 26.
void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// The character a keysym stands for, 0 if it names no character.
unsigned CodePoint(KeySym sym) {
    if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF))
        return unsigned(sym); // Latin-1 keysyms are their code points
    // Unicode keysyms hold the code point in their low 24 bits: 0x010020AC gives 0x20AC.
    if ((sym & 0xFF000000) == 0x01000000) {
        unsigned cp = unsigned(sym & 0x00FFFFFF);
        // Surrogates and values past 0x10FFFF have no valid UTF-8 form, so they count as no
        // character.
        return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF) ? cp : 0;
    }
    if (sym >= XK_KP_0 && sym <= XK_KP_9)
        return unsigned('0' + (sym - XK_KP_0));
    switch (sym) {
    case XK_KP_Space:
        return ' ';
    case XK_KP_Multiply:
        return '*';
    case XK_KP_Add:
        return '+';
    case XK_KP_Subtract:
        return '-';
    case XK_KP_Decimal:
        return '.';
    case XK_KP_Divide:
        return '/';
    case XK_KP_Equal:
        return '=';
    case XK_EuroSign:
        return 0x20AC;
    default:
        return 0;
    }
}

} // namespace

unsigned VirtualKeyFromKeySyms(KeySym unshifted, KeySym produced) {
    // The produced keysym must be looked at first: the key that is XK_KP_Home unshifted gives
    // XK_KP_7 with Num Lock, hence 96 + 7 = 103, and 36 without it.
    if (produced >= XK_KP_0 && produced <= XK_KP_9)
        return 96 + unsigned(produced - XK_KP_0);
    // A keypad keysym without a table entry falls through to the rules for the unshifted one.
    if (produced >= XK_KP_Space && produced <= XK_KP_Delete)
        if (unsigned vk = FromTable(produced))
            return vk;
    if (unshifted >= XK_a && unshifted <= XK_z)
        return 'A' + unsigned(unshifted - XK_a);
    if (unshifted >= XK_A && unshifted <= XK_Z)
        return unsigned(unshifted);
    // Going by the unshifted keysym keeps the code steady under Shift: on a German layout Shift+7
    // produces a slash, yet the code stays 55, not 191.
    if (unshifted >= XK_0 && unshifted <= XK_9)
        return unsigned(unshifted);
    // F1 gives 112 and F24 gives 135.
    if (unshifted >= XK_F1 && unshifted <= XK_F24)
        return 112 + unsigned(unshifted - XK_F1);
    if (unsigned vk = FromTable(unshifted))
        return vk;
    // Last resort, for a key whose own keysym has no code but whose produced one does.
    return FromTable(produced);
}

std::string KeyText(KeySym produced, unsigned modifiers) {
    std::string out;
    // These keysyms lie outside the ranges CodePoint knows, so they are answered first, whatever
    // modifiers are held.
    switch (produced) {
    case XK_BackSpace:
        return "\b";
    case XK_Tab:
    case XK_ISO_Left_Tab:
        return "\t";
    case XK_Return:
    case XK_KP_Enter:
        return "\r";
    case XK_Escape:
        return "\x1b";
    default:
        break;
    }
    unsigned cp = CodePoint(produced);
    if (cp == 0)
        return out;
    // Ctrl+letter gives its control code; with Alt as well it is the AltGr combination and gives
    // the character itself.
    if ((modifiers & ModControl) && !(modifiers & ModAlt)) {
        // Both cases fold together: Ctrl+a gives 97 - 32 = 65, then 65 - 65 + 1 = 1.
        unsigned upper = cp >= 'a' && cp <= 'z' ? cp - 32 : cp;
        if (upper >= 'A' && upper <= 'Z')
            AppendUtf8(out, upper - 'A' + 1);
        // Still empty for a character that is no letter, so Ctrl+1 yields no text.
        return out;
    }
    AppendUtf8(out, cp);
    return out;
}

// Mod1 is taken as Alt; Caps Lock and the remaining bits are dropped.
unsigned ModifiersFromState(unsigned state) {
    unsigned m = 0;
    if (state & ShiftMask)
        m |= ModShift;
    if (state & ControlMask)
        m |= ModControl;
    if (state & Mod1Mask)
        m |= ModAlt;
    if (state & Button1Mask)
        m |= ModLeftButton;
    if (state & Button2Mask)
        m |= ModMiddleButton;
    if (state & Button3Mask)
        m |= ModRightButton;
    return m;
}

// One case per modifier is enough, since KeyTable gives left and right keys the same code;
// XK_ISO_Level3_Shift also arrives as 18 and so counts as Alt.
unsigned ModifierOfKey(unsigned virtualKey) {
    switch (virtualKey) {
    case 16:
        return ModShift;
    case 17:
        return ModControl;
    case 18:
        return ModAlt;
    default:
        return 0;
    }
}

unsigned ModifierOfButton(Button button) {
    switch (button) {
    case Button::Left:
        return ModLeftButton;
    case Button::Middle:
        return ModMiddleButton;
    case Button::Right:
        return ModRightButton;
    }
    // Reached only by a value outside the three named buttons.
    return 0;
}

} // namespace display
