/*
 * Plays a script of commands against a program on a headless screen. Run hands the commands before
 * "start" to Setup and those after the program's end to After. In between, Start blocks in
 * RunApplication, and the screen's idle handler takes the commands from there and gives them to
 * During. Both sides advance the same position, FNext, so the script goes on wherever control
 * happens to be. The first failure is recorded by Fail and stops the script; while the program
 * runs, it is then told to end.
 */
#include "ScenarioRunner.h"

#include "platform/host/FakeCpuProbe.h"
#include "platform/raster/Png.h"
#include "platform/vcl/classes/Conversion.h"
#include "platform/vcl/controls/Control.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/ColorDialog.h"
#include "platform/vcl/forms/Form.h"
#include "platform/vcl/streaming/PropertyText.h"
#include "platform/win/user/MessageBoxes.h"
#include "platform/win/user/ResourceOverride.h"
#include "tests/support/ReplicatedSurface.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace scenario {
namespace {

// What a command needs that the script did not give.
class Usage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole argument must be a decimal number: "-5" is taken, "12px" and an empty argument are
// refused. Index 0 is the verb, so a command's first operand is 1.
long Number(const Command& c, std::size_t i) {
    if (i >= c.Args.size())
        throw Usage("missing number");
    char* end = nullptr;
    long value = std::strtol(c.Args[i].c_str(), &end, 10);
    if (c.Args[i].empty() || !end || *end != 0)
        throw Usage("not a number: " + c.Args[i]);
    return value;
}

// As Number, but in long long, for byte counts and bounds that a 32-bit long could not hold.
long long BigNumber(const Command& c, std::size_t i) {
    if (i >= c.Args.size())
        throw Usage("missing number");
    char* end = nullptr;
    long long value = std::strtoll(c.Args[i].c_str(), &end, 10);
    if (c.Args[i].empty() || !end || *end != 0)
        throw Usage("not a number: " + c.Args[i]);
    return value;
}

const std::string& Arg(const Command& c, std::size_t i) {
    if (i >= c.Args.size())
        throw Usage("missing argument");
    return c.Args[i];
}

// Gives 0xRRGGBB with red in the high byte, the reverse of a TColor, so callers that deal with
// TColor swap red and blue. Exactly six digits are required: "FFF" is refused, not read as 000FFF.
unsigned ParseRgb(const std::string& text) {
    if (text.size() != 6)
        throw Usage("a colour is RRGGBB: " + text);
    char* end = nullptr;
    unsigned long value = std::strtoul(text.c_str(), &end, 16);
    if (!end || *end != 0)
        throw Usage("a colour is RRGGBB: " + text);
    return unsigned(value);
}

std::string Hex(unsigned rgb) {
    char buf[8];
    // The mask keeps the number to six digits, which fit the buffer with the closing zero.
    std::snprintf(buf, sizeof buf, "%06X", rgb & 0xFFFFFF);
    return buf;
}

// A key name of a script: a letter or digit, a named key, and modifiers before "+".
struct Key {
    unsigned Vk = 0;
    unsigned Modifiers = 0;
    // What the key types. It stays empty for keys such as arrows and function keys, and for
    // letters and digits held with Alt or Ctrl.
    std::string Text;
};

// Strips modifiers from the left, then looks up what remains. "Ctrl+Shift+a" sets both modifiers
// and leaves "a", which gives the key code of 'A' and, because of Ctrl, no text.
Key ParseKey(const std::string& name) {
    Key key;
    std::string rest = name;
    for (;;) {
        auto plus = rest.find('+');
        // A plus at the very end separates nothing, so "Ctrl+" stays whole and is refused below as
        // an unknown key.
        if (plus == std::string::npos || plus + 1 == rest.size())
            break;
        std::string mod = rest.substr(0, plus);
        if (mod == "Alt")
            key.Modifiers |= display::ModAlt;
        else if (mod == "Ctrl")
            key.Modifiers |= display::ModControl;
        else if (mod == "Shift")
            key.Modifiers |= display::ModShift;
        else
            throw Usage("unknown modifier: " + mod);
        rest = rest.substr(plus + 1);
    }
    static const std::map<std::string, unsigned> named = {
        {"Escape", VK_ESCAPE}, {"Enter", VK_RETURN}, {"Space", VK_SPACE}, {"Tab", VK_TAB},
        {"Left", VK_LEFT},     {"Right", VK_RIGHT},  {"Up", VK_UP},       {"Down", VK_DOWN},
        {"Home", VK_HOME},     {"End", VK_END},      {"Back", VK_BACK},   {"Delete", VK_DELETE},
        {"Menu", VK_APPS},
    };
    if (auto it = named.find(rest); it != named.end()) {
        key.Vk = it->second;
        if (key.Vk == VK_SPACE)
            key.Text = " ";
        else if (key.Vk == VK_RETURN)
            key.Text = "\r";
        else if (key.Vk == VK_ESCAPE)
            key.Text = "\x1b";
        return key;
    }
    if (rest.size() >= 2 && rest[0] == 'F' && std::isdigit(static_cast<unsigned char>(rest[1]))) {
        int n = std::atoi(rest.c_str() + 1);
        // "F5" becomes VK_F1 + 4. "F13" falls through to the error, while a plain "F" has no digit
        // and is the letter.
        if (n >= 1 && n <= 12) {
            key.Vk = unsigned(VK_F1 + n - 1);
            return key;
        }
    }
    if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0]))) {
        char c = rest[0];
        // Key codes of letters and digits are their upper-case ASCII codes.
        key.Vk = unsigned(std::toupper(static_cast<unsigned char>(c)));
        // Shift alone decides the case of the text: both "a" and "A" type "a", and "Shift+a" types
        // "A".
        if (!(key.Modifiers & (display::ModAlt | display::ModControl)))
            key.Text = std::string(1, (key.Modifiers & display::ModShift)
                                          ? char(std::toupper(static_cast<unsigned char>(c)))
                                          : char(std::tolower(static_cast<unsigned char>(c))));
        return key;
    }
    throw Usage("unknown key: " + name);
}

host::FakeCpuProbe::Model CpuModel(const Command& c) {
    const std::string& kind = Arg(c, 1);
    if (kind == "8086")
        return host::FakeCpuProbe::Cpu8086();
    if (kind == "386")
        return host::FakeCpuProbe::Cpu386();
    if (kind == "486")
        return host::FakeCpuProbe::Cpu486WithoutIdentify();
    // Only this kind takes a further argument, the family number.
    if (kind == "family")
        return host::FakeCpuProbe::Family(int(Number(c, 2)));
    throw Usage("cpu is 8086, 386, 486 or family N");
}

// Text against a pattern in which "*" stands for any run of characters.
bool Matches(std::string_view text, std::string_view pattern) {
    // Compares the text before the first star literally, then tries the rest of the pattern at
    // each later position. "Disk C: 12 KB" against "Disk*KB" passes "Disk" and tries the tails
    // after it until "KB" is left.
    auto star = pattern.find('*');
    if (star == std::string_view::npos)
        return text == pattern;
    std::string_view head = pattern.substr(0, star), rest = pattern.substr(star + 1);
    if (text.substr(0, head.size()) != head)
        return false;
    // The end of the text is included, so a star can stand for nothing and a pattern can end in
    // one.
    for (std::size_t i = head.size(); i <= text.size(); ++i)
        if (Matches(text.substr(i), rest))
            return true;
    return false;
}

// A file that cannot be opened reads as empty, so a caller that needs the difference has to test
// for existence first.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The machine of the script, kept from `start` to the end.
host::FakeMachine* TheMachine = nullptr;
// Settings of the machine given before `start`.
struct MachineSettings {
    // The defaults for a script that sets nothing. Run puts them back at its beginning, so one
    // scenario's settings do not reach the next.
    long long FreeBytes = 16LL * 1024 * 1024;
    std::string WindowsDirectory = "/usr";
    std::string SystemDirectory = "/usr/lib/x86_64-linux-gnu";
} Pending;

} // namespace

// Nothing is touched until Run, which changes to the work directory. A relative output directory
// is therefore taken from there.
Runner::Runner(std::vector<Command> commands, std::function<void()> program,
               std::string workDirectory, std::string outputDirectory)
    : FCommands(std::move(commands)), FProgram(std::move(program)),
      FWorkDirectory(std::move(workDirectory)), FOutputDirectory(std::move(outputDirectory)) {}

// Keeps the first failure only. Ending the program afterwards may cause more, and they must not
// replace the cause. FFailed is also what stops the loops in Run and Idle.
void Runner::Fail(const Command& c, const std::string& message) {
    if (FFailed)
        return;
    FFailed = true;
    FOutcome.Passed = false;
    FOutcome.FailedLine = c.Line;
    FOutcome.Message = "line " + std::to_string(c.Line) + ": " + c.Text + ": " + message;
}

Outcome Runner::Run() {
    fs::path previous = fs::current_path();
    fs::current_path(FWorkDirectory);
    Pending = MachineSettings();
    try {
        while (FNext < FCommands.size() && !FFailed) {
            // The position moves on before the command is carried out. Idle, running inside Start,
            // then continues with the command after "start" instead of repeating it.
            const Command& c = FCommands[FNext++];
            if (c.Args[0] == "start") {
                // Returns once the program has ended; by then Idle may have used up many of the
                // commands that follow.
                Start(c);
                continue;
            }
            if (FEnded)
                After(c);
            else
                Setup(c);
        }
    } catch (const std::exception& e) {
        // Blames the command taken last. If the exception came out of Start, that may be one Idle
        // took and not "start" itself.
        const Command& c = FCommands[FNext ? FNext - 1 : 0];
        Fail(c, e.what());
    }
    // The system lives until here so that commands after the program's end still have it. The
    // processor probe, the forced resources and the current directory belong to the whole process
    // and are put back after a failure too.
    FSystem.reset();
    host::SetCpuProbe(nullptr);
    win::ForceFreeResources(std::nullopt);
    fs::current_path(previous);
    if (!FFailed)
        FOutcome.Passed = true;
    return FOutcome;
}

// Most settings are only stored for Start to use. "cpu" and "heaps" take effect at once, and the
// file commands and "expect" are passed on to After.
bool Runner::Setup(const Command& c) {
    const std::string& verb = c.Args[0];
    try {
        if (verb == "screen") {
            FScreenWidth = int(Number(c, 1));
            FScreenHeight = int(Number(c, 2));
        } else if (verb == "palette") {
            FPalette = int(Number(c, 1));
        } else if (verb == "timers") {
            FTimerSlots = int(Number(c, 1));
        } else if (verb == "desktop") {
            // Stays unset when not given; Picture then leaves the bare desktop as the screen
            // composed it.
            FDesktop = ParseRgb(Arg(c, 1));
        } else if (verb == "font" && Arg(c, 1) == "fixed") {
            FFixedFont = true;
        } else if (verb == "free") {
            Pending.FreeBytes = BigNumber(c, 1);
        } else if (verb == "windir") {
            Pending.WindowsDirectory = Arg(c, 1);
        } else if (verb == "sysdir") {
            Pending.SystemDirectory = Arg(c, 1);
        } else if (verb == "cpu") {
            host::SetCpuProbe(std::make_unique<host::FakeCpuProbe>(CpuModel(c)));
        } else if (verb == "heaps") {
            win::ForceFreeResources(std::array<unsigned, 3>{
                unsigned(Number(c, 1)), unsigned(Number(c, 2)), unsigned(Number(c, 3))});
        } else if (verb == "file" || verb == "readonly" || verb == "directory" ||
                   verb == "expect") {
            After(c);
        } else {
            throw Usage("not a command before start: " + verb);
        }
    } catch (const Usage& e) {
        Fail(c, e.what());
        return false;
    }
    return true;
}

void Runner::Start(const Command& c) {
    if (FRunning || FEnded) {
        Fail(c, "the program was started already");
        return;
    }
    auto machine = std::make_unique<host::FakeMachine>();
    machine->SetFreeMemoryBytes(Pending.FreeBytes);
    machine->SetWindowsDirectory(Pending.WindowsDirectory);
    machine->SetSystemDirectory(Pending.SystemDirectory);
    // Ownership moves to FSystem below. This pointer lets During change the machine while the
    // program runs, and it is good only until Run resets FSystem.
    TheMachine = machine.get();
    FSystem.emplace(win::HeadlessSetup{.Width = FScreenWidth,
                                       .Height = FScreenHeight,
                                       .PaletteSize = FPalette,
                                       .TimerSlots = FTimerSlots,
                                       .RealFonts = !FFixedFont},
                    std::move(machine));
    display::HeadlessBackend* screen = &FSystem->Screen();
    // From here on the script is driven by the program's own waiting: each time it has nothing
    // left to do, Idle gives it the next input.
    screen->SetIdleHandler([this](display::HeadlessBackend& s) { return Idle(s); });
    FRunning = true;
    FExitCode = RunApplication(FProgram);
    FRunning = false;
    // Set only after RunApplication has returned: it makes the exit code available to "expect
    // exit" and sends the remaining commands to After.
    FEnded = true;
    // The handler holds this runner; without it, later waiting cannot take commands that now
    // belong to Run.
    screen->SetIdleHandler(nullptr);
}

void Runner::EndProgram() {
    if (FEnding)
        return;
    // Set before anything is closed, so that an idle turn caused by the closing takes no further
    // commands and counts as a stall.
    FEnding = true;
    // Close what is open, innermost first, then the application.
    for (auto& box : win::OpenMessageBoxes())
        win::PressMessageBoxButton(box.Window, IDCANCEL);
    // There is no Application if the program never created one.
    if (Application)
        Application->Terminate();
}

// Gives at most one input per idle turn, so that the program has dealt with it before the next
// comes. Returns true while there was something to do, and false for a stall.
bool Runner::Idle(display::HeadlessBackend& screen) {
    if (FEnding)
        return false; // the program was told to end and still waits: a stall
    // Steps left over from an earlier command come before any new command, or a drag could be
    // interrupted by the command after it.
    if (!FPendingSteps.empty()) {
        // Copied and removed before it runs, since running it may change the list.
        PendingStep step = FPendingSteps.front();
        FPendingSteps.erase(FPendingSteps.begin());
        std::string failure;
        if (!step.Run(screen, failure)) {
            // The later steps build on the one that failed, so they are dropped.
            FPendingSteps.clear();
            Fail(step.Of, failure);
            EndProgram();
        }
        return true;
    }
    // Checks and settings give the program nothing to handle, so they run on in the same turn. For
    // a click followed by two expects, the click ends this turn and both expects run in the next,
    // when the click has been handled.
    while (FNext < FCommands.size()) {
        const Command& c = FCommands[FNext++];
        bool goOn = false;
        try {
            goOn = During(c, screen);
        } catch (const Usage& e) {
            Fail(c, e.what());
        } catch (const Exception& e) {
            Fail(c, std::string(e.ClassName()) + ": " + e.Message());
        }
        if (FFailed) {
            EndProgram();
            return true;
        }
        if (goOn)
            return true;
    }
    // The script has run out while the program still waits, so the program is closed here. A
    // script that tests how the program ends by itself must make it end first.
    EndProgram();
    return true;
}

// Returns true when the program must have a turn before the next command, and false when the
// script can go straight on. Failed checks are reported through FFailed, not through the result.
bool Runner::During(const Command& c, display::HeadlessBackend& screen) {
    const std::string& verb = c.Args[0];
    if (verb == "advance") {
        screen.Advance(Number(c, 1));
        return true;
    }
    if (verb == "move") {
        screen.MovePointer(int(Number(c, 1)), int(Number(c, 2)));
        return true;
    }
    if (verb == "click" || verb == "rclick") {
        screen.Click(int(Number(c, 1)), int(Number(c, 2)),
                     verb == "click" ? display::Button::Left : display::Button::Right);
        return true;
    }
    if (verb == "press" || verb == "release") {
        display::Button button = display::Button::Left;
        // The verb and the two coordinates make three arguments, so a fourth can only be the
        // button.
        if (c.Args.size() > 3) {
            if (c.Args[3] != "right" || c.Args.size() > 4)
                throw Usage("the button is left out or right");
            button = display::Button::Right;
        }
        // Buttons act where the pointer is, so it has to be moved first.
        screen.MovePointer(int(Number(c, 1)), int(Number(c, 2)));
        if (verb == "press")
            screen.PressButton(button);
        else
            screen.ReleaseButton(button);
        return true;
    }
    if (verb == "drag") {
        // As a hand would: the press is handled before the pointer moves, the move before the
        // release.
        int x1 = int(Number(c, 1)), y1 = int(Number(c, 2));
        int x2 = int(Number(c, 3)), y2 = int(Number(c, 4));
        screen.MovePointer(x1, y1);
        screen.PressButton(display::Button::Left);
        // The coordinates are captured by value because the step runs in a later turn, when these
        // variables are gone.
        FPendingSteps.push_back({c, [x2, y2](display::HeadlessBackend& s, std::string&) {
                                     s.MovePointer(x2, y2);
                                     return true;
                                 }});
        FPendingSteps.push_back({c, [](display::HeadlessBackend& s, std::string&) {
                                     s.ReleaseButton(display::Button::Left);
                                     return true;
                                 }});
        return true;
    }
    if (verb == "key") {
        Key key = ParseKey(Arg(c, 1));
        screen.PressKey(key.Vk, key.Modifiers, key.Text);
        screen.ReleaseKey(key.Vk, key.Modifiers);
        return true;
    }
    if (verb == "ok" || verb == "cancel") {
        // The colour dialog's buttons are clicked as a user would; a message box is answered.
        if (auto dialog = TColorDialog::OpenDialog()) {
            // An open colour dialog is preferred to a message box, and is clicked in the middle of
            // the button so that its own mouse handling is exercised.
            TRect r = verb == "ok" ? dialog->OkButton : dialog->CancelButton;
            screen.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2, display::Button::Left);
            return true;
        }
        auto boxes = win::OpenMessageBoxes();
        if (boxes.empty())
            throw Usage("no message box or colour dialog is open");
        win::PressMessageBoxButton(boxes.back().Window, verb == "ok" ? IDOK : IDCANCEL);
        return true;
    }
    if (verb == "colour") {
        auto dialog = TColorDialog::OpenDialog();
        if (!dialog)
            throw Usage("no colour dialog is open");
        unsigned rgb = ParseRgb(Arg(c, 1));
        // RGB puts red in the low byte: the script's FF8000 becomes 0x0080FF, the form in which
        // the basic colours are held.
        TColor wanted = TColor(RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
        const auto& basics = TColorDialog::BasicColors();
        auto it = std::find(basics.begin(), basics.end(), wanted);
        if (it == basics.end())
            throw Usage("not one of the dialog's basic colours: " + Arg(c, 1));
        // Swatches and basic colours are in the same order, so the index of one finds the other.
        TRect swatch = dialog->BasicSwatches[std::size_t(it - basics.begin())];
        screen.Click((swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2,
                     display::Button::Left);
        // Whether the dialog took the colour can be seen only after it has handled the click, so
        // the check and the click on OK wait for the next turn.
        FPendingSteps.push_back({c, [wanted](display::HeadlessBackend& s, std::string& failure) {
                                     auto open = TColorDialog::OpenDialog();
                                     if (!open || open->Current != wanted) {
                                         failure = "the dialog did not take the colour";
                                         return false;
                                     }
                                     TRect ok = open->OkButton;
                                     s.Click((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2,
                                             display::Button::Left);
                                     return true;
                                 }});
        return true;
    }
    if (verb == "menu") {
        TForm* main = Application ? Application->MainForm() : nullptr;
        if (!main)
            throw Usage("there is no main window");
        // The right click goes to the middle of the client area, and the entry is looked up one
        // turn later, when the menu has had time to open.
        TPoint centre =
            main->ClientToScreen(Point(main->ClientWidth() / 2, main->ClientHeight() / 2));
        screen.Click(centre.x, centre.y, display::Button::Right);
        std::string caption = Arg(c, 1);
        FPendingSteps.push_back({c, [caption](display::HeadlessBackend& s, std::string& failure) {
                                     for (auto& [text, r] : win::PopupMenuItems()) {
                                         // Only the part before the tab is compared: an entry
                                         // "Copy\tCtrl+C" is found as "Copy". Without a tab the
                                         // whole text counts.
                                         if (text.substr(0, text.find('\t')) == caption) {
                                             s.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2,
                                                     display::Button::Left);
                                             return true;
                                         }
                                     }
                                     failure = win::OpenPopupMenu() ? "no such entry in the menu"
                                                                    : "no menu opened";
                                     return false;
                                 }});
        return true;
    }
    if (verb == "free") {
        // Goes to the running machine directly; Pending was read by Start and has no effect any
        // more.
        TheMachine->SetFreeMemoryBytes(BigNumber(c, 1));
        return false;
    }
    if (verb == "windir") {
        TheMachine->SetWindowsDirectory(Arg(c, 1));
        return false;
    }
    if (verb == "sysdir") {
        TheMachine->SetSystemDirectory(Arg(c, 1));
        return false;
    }
    if (verb == "cpu") {
        host::SetCpuProbe(std::make_unique<host::FakeCpuProbe>(CpuModel(c)));
        return false;
    }
    if (verb == "heaps") {
        win::ForceFreeResources(std::array<unsigned, 3>{
            unsigned(Number(c, 1)), unsigned(Number(c, 2)), unsigned(Number(c, 3))});
        return false;
    }
    if (verb == "screenshot") {
        // An absolute file name replaces the output directory, as joining paths does.
        fs::path out = fs::path(FOutputDirectory) / Arg(c, 1);
        if (!raster::WritePng(Picture(c, screen), out.string()))
            throw Usage("cannot write " + out.string());
        return false;
    }
    if (verb == "expect") {
        Expect(c, &screen);
        return false;
    }
    if (verb == "file" || verb == "readonly" || verb == "directory") {
        After(c);
        return false;
    }
    throw Usage("not a command while the program runs: " + verb);
}

raster::Surface Runner::Picture(const Command& c, display::HeadlessBackend& screen) const {
    raster::Surface whole = screen.Composite();
    raster::Rect part = whole.Bounds();
    int zoom = 1;
    // The count includes the verb: two arguments are the whole screen, six add a rectangle and
    // seven a zoom.
    if (c.Args.size() > 2) {
        if (c.Args.size() != 6 && c.Args.size() != 7)
            throw Usage("screenshot FILE [X Y WIDTH HEIGHT [ZOOM]]");
        part = raster::Rect::FromSize(int(Number(c, 2)), int(Number(c, 3)), int(Number(c, 4)),
                                      int(Number(c, 5)));
        zoom = c.Args.size() == 7 ? int(Number(c, 6)) : 1;
        // The rectangle must lie wholly on the screen, because the loop below reads each of its
        // pixels from the composed picture.
        if (part.IsEmpty() || !whole.Bounds().Contains(part) || zoom < 1 || zoom > 8)
            throw Usage("not a part of the screen, or a zoom outside 1 to 8");
    }
    const raster::Rect screenRect = screen.ScreenRect();
    raster::Surface picture(part.Width(), part.Height());
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const int sx = part.Left + x, sy = part.Top + y;
            // Where no surface covers the point, the script's desktop colour is used if one was
            // given. The composed picture counts from 0 while SurfaceAt takes screen coordinates,
            // hence the added screen origin.
            const bool desktop =
                FDesktop && screen.SurfaceAt({screenRect.Left + sx, screenRect.Top + sy}) == 0;
            picture.Set(x, y, desktop ? raster::Pixel(*FDesktop) : whole.At(sx, sy));
        }
    return zoom == 1 ? picture : testsupport::Replicated(picture, zoom);
}

// Also serves Setup and During for the file commands. It catches Usage itself, so those callers
// learn of a failure from FFailed.
void Runner::After(const Command& c) {
    const std::string& verb = c.Args[0];
    try {
        if (verb == "file") {
            // Relative names land in the work directory, which Run made current. An existing file
            // is replaced.
            std::ofstream(Arg(c, 1), std::ios::binary | std::ios::trunc) << Arg(c, 2);
        } else if (verb == "readonly") {
            chmod(Arg(c, 1).c_str(), 0444);
        } else if (verb == "directory") {
            fs::create_directories(Arg(c, 1));
        } else if (verb == "expect") {
            // No screen is passed, which limits the check to the exit code and files.
            Expect(c, nullptr);
        } else {
            throw Usage("not a command after the program ended: " + verb);
        }
    } catch (const Usage& e) {
        Fail(c, e.what());
    }
}

// A check that does not hold is recorded by Fail; a command that makes no sense throws Usage,
// which the callers turn into a failure.
bool Runner::Expect(const Command& c, display::HeadlessBackend* screen) {
    const std::string& what = Arg(c, 1);
    if (what == "exit") {
        if (!FEnded)
            throw Usage("the program has not ended");
        if (FExitCode != Number(c, 2))
            Fail(c, "exit code " + std::to_string(FExitCode));
        return !FFailed;
    }
    if (what == "file") {
        // Tested separately because ReadFile gives an empty string for a missing file too, which
        // would pass for an expected empty one.
        if (!fs::exists(Arg(c, 2)))
            Fail(c, "there is no file");
        else if (std::string got = ReadFile(Arg(c, 2)); got != Arg(c, 3))
            Fail(c, "the file holds \"" + got + "\"");
        return !FFailed;
    }
    if (what == "nofile") {
        // The link itself is examined, not its target, so a link that leads nowhere still counts
        // as existing.
        if (fs::exists(fs::symlink_status(Arg(c, 2))))
            Fail(c, "the file exists");
        return !FFailed;
    }
    if (!screen)
        throw Usage("the program is not running");
    if (what == "messagebox") {
        auto boxes = win::OpenMessageBoxes();
        // The box opened last is the one checked. Its text may be matched with stars, but the
        // caption must be equal.
        if (boxes.empty())
            Fail(c, "no message box is open");
        else if (!Matches(boxes.back().Text, Arg(c, 2)) || boxes.back().Caption != Arg(c, 3))
            Fail(c, "the box says \"" + boxes.back().Text + "\" captioned \"" +
                        boxes.back().Caption + "\"");
        return !FFailed;
    }
    if (what == "nomessagebox") {
        auto boxes = win::OpenMessageBoxes();
        if (!boxes.empty())
            Fail(c, "a box is open: \"" + boxes.back().Text + "\"");
        return !FFailed;
    }
    if (what == "noform") {
        if (Application && Application->FindComponent(Arg(c, 2)))
            Fail(c, "it is there");
        return !FFailed;
    }
    if (what == "nomenu") {
        if (win::OpenPopupMenu())
            Fail(c, "a menu is open");
        return !FFailed;
    }
    if (what == "dialogcolour") {
        auto dialog = TColorDialog::OpenDialog();
        if (!dialog) {
            Fail(c, "no colour dialog is open");
            return false;
        }
        unsigned got = unsigned(ColorToRGB(dialog->Current));
        // Swaps red and blue back into script order: 0x0080FF gives FF0000 from the low byte and
        // 8000 from the middle, together FF8000.
        unsigned rgb = ((got & 0xFF) << 16) | (got & 0xFF00) | ((got >> 16) & 0xFF);
        if (rgb != ParseRgb(Arg(c, 2)))
            Fail(c, "the dialog shows " + Hex(rgb));
        return !FFailed;
    }
    if (what == "pixel") {
        unsigned want = ParseRgb(Arg(c, 4));
        // The high byte of a pixel is no part of the colour and is masked off.
        unsigned got = screen->PixelAt(int(Number(c, 2)), int(Number(c, 3))) & 0xFFFFFF;
        if (got != want)
            Fail(c, "the pixel is " + Hex(got));
        return !FFailed;
    }
    // FORM.CONTROL.PROPERTY VALUE
    auto dot = what.find('.');
    if (dot == std::string::npos)
        throw Usage("expect what?");
    // The first dot splits off the form: "MainForm.Panel1.Caption" looks up MainForm and leaves
    // "Panel1.Caption" as the path.
    TComponent* root = Application ? Application->FindComponent(what.substr(0, dot)) : nullptr;
    if (!root) {
        Fail(c, "there is no " + what.substr(0, dot));
        return false;
    }
    std::string path = what.substr(dot + 1);
    std::string got;
    // Right and Bottom of a control are no properties; scripts may name them all the same.
    auto last = path.rfind('.');
    std::string tail = last == std::string::npos ? path : path.substr(last + 1);
    if (tail == "Right" || tail == "Bottom") {
        std::string owner = last == std::string::npos ? "" : path.substr(0, last);
        // "MainForm.Right" names no control, so the form itself is measured.
        TComponent* holder = owner.empty() ? root : root->FindComponent(owner);
        // The cast gives null for a component that was not found as well as for one that is no
        // control, so one test covers both.
        auto* control = dynamic_cast<TControl*>(holder);
        if (!control) {
            Fail(c, "there is no control " + owner);
            return false;
        }
        // Worked out from position and size: Left 10 and Width 75 give a Right of 85, the first
        // column outside the control.
        got = IntToStr(tail == "Right" ? control->Left() + control->Width()
                                       : control->Top() + control->Height());
    } else {
        got = GetPropText(root, path);
    }
    // FORM.CONTROL.PROPERTY >= VALUE, or <=: a bound on a number.
    if (c.Args.size() == 4 && (c.Args[2] == ">=" || c.Args[2] == "<=")) {
        long long bound = BigNumber(c, 3);
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
        // be mistaken for a new one.
        errno = 0;
        long long value = std::strtoll(got.c_str(), &end, 10);
        // A property such as "12 KB" is reported as no number instead of being compared as 12.
        if (got.empty() || *end != 0 || errno == ERANGE) {
            Fail(c, "it is \"" + got + "\", not a number");
            return false;
        }
        // The condition is the violation of the bound, so a value equal to it passes both ways.
        if (c.Args[2] == ">=" ? value < bound : value > bound)
            Fail(c, "it is " + got);
        return !FFailed;
    }
    if (c.Args.size() != 3)
        throw Usage("expect PROPERTY VALUE, PROPERTY >= NUMBER or PROPERTY <= NUMBER");
    // Compared as text, character by character: "010" is not "10".
    if (got != Arg(c, 2))
        Fail(c, "it is \"" + got + "\"");
    return !FFailed;
}

} // namespace scenario
