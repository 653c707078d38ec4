#pragma once
// The real program (its entry, form files and handlers) on the headless screen, driven from the
// screen's idle handler as a user would drive it: a queue of steps, each run when the program
// waits for something to happen. Message boxes are answered with OK as soon as they are up and
// recorded, so a test can tell how often and what the program reported.
#include "app/VantrelProgram.h"
#include "monitor/Form1.h"

#include "testing/HeadlessSystem.h"

#include "platform/vcl/forms/Application.h"
#include "platform/vcl/forms/ColorDialog.h"
#include "platform/win/user/MessageBoxes.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace driver {

// A fresh directory that is the current directory while the object lives, removed after.
class WorkDirectory {
public:
    WorkDirectory() {
        char pattern[] = "/tmp/vantrel-soak-XXXXXX";
        if (mkdtemp(pattern))
            FPath = pattern;
        FPrevious = std::filesystem::current_path();
        if (!FPath.empty())
            std::filesystem::current_path(FPath);
    }
    ~WorkDirectory() {
        std::error_code ec;
        std::filesystem::current_path(FPrevious, ec);
        if (!FPath.empty())
            std::filesystem::remove_all(FPath, ec);
    }
    WorkDirectory(const WorkDirectory&) = delete;
    WorkDirectory& operator=(const WorkDirectory&) = delete;

    bool Made() const { return !FPath.empty(); }
    const std::filesystem::path& Path() const { return FPath; }

private:
    std::filesystem::path FPath;
    std::filesystem::path FPrevious;
};

struct SeenBox {
    std::string Text;
    std::string Caption;
};

class ProgramDriver {
public:
    // One step; true when the program must go on (handle input or time) before the next step.
    using Step = std::function<bool(display::HeadlessBackend&)>;
    // Asked for more steps when the queue runs dry; false ends the program.
    using Refill = std::function<bool(ProgramDriver&)>;

    explicit ProgramDriver(std::unique_ptr<host::Machine> machine, int width = 640,
                           int height = 480)
        : FMachine(std::move(machine)), FWidth(width), FHeight(height) {}

    // Queueing steps
    void Then(Step step) { FSteps.push_back(std::move(step)); }
    // Runs `action` between two waits of the program; it must not enter a modal loop itself.
    void Do(std::function<void()> action) {
        Then([action = std::move(action)](display::HeadlessBackend&) {
            action();
            return false;
        });
    }
    void Advance(display::Millis ms) {
        Then([ms](display::HeadlessBackend& s) {
            s.Advance(ms);
            return true;
        });
    }
    void Key(unsigned vk, std::string text = {}) {
        Then([vk, text](display::HeadlessBackend& s) {
            s.PressKey(vk, 0, text);
            s.ReleaseKey(vk, 0);
            return true;
        });
    }
    // Right-clicks the main window and picks the pop-up menu's entry with this caption.
    void Menu(const std::string& caption) {
        OpenMenu();
        PickMenuEntry(caption);
    }
    // Right-clicks the middle of the main window; with `unlessOpen`, only when no pop-up menu is
    // open.
    void OpenMenu(bool unlessOpen = false) {
        Then([this, unlessOpen](display::HeadlessBackend& s) {
            if (unlessOpen && win::OpenPopupMenu())
                return false;
            TForm* main = Application ? Application->MainForm() : nullptr;
            if (!main)
                return Failed("there is no main window");
            TPoint centre =
                main->ClientToScreen(Point(main->ClientWidth() / 2, main->ClientHeight() / 2));
            s.Click(centre.x, centre.y, display::Button::Right);
            return true;
        });
    }
    void PickMenuEntry(const std::string& caption) {
        Then([this, caption](display::HeadlessBackend& s) {
            for (auto& [text, r] : win::PopupMenuItems()) {
                if (text.substr(0, text.find('\t')) == caption) {
                    s.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
                    return true;
                }
            }
            return Failed("no menu entry " + caption);
        });
    }
    // While the colour dialog is open: clicks the basic colour's swatch, then OK.
    void ChooseColour(TColor wanted) {
        Then([this, wanted](display::HeadlessBackend& s) {
            auto dialog = TColorDialog::OpenDialog();
            const auto& basics = TColorDialog::BasicColors();
            auto it = std::find(basics.begin(), basics.end(), wanted);
            if (!dialog || it == basics.end())
                return Failed("no colour dialog, or no basic colour");
            TRect swatch = dialog->BasicSwatches[std::size_t(it - basics.begin())];
            s.Click((swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2);
            return true;
        });
        Then([this, wanted](display::HeadlessBackend& s) {
            auto dialog = TColorDialog::OpenDialog();
            if (!dialog || dialog->Current != wanted)
                return Failed("the colour dialog did not take the colour");
            TRect ok = dialog->OkButton;
            s.Click((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
            return true;
        });
    }
    void CancelColourDialog() {
        Then([this](display::HeadlessBackend& s) {
            auto dialog = TColorDialog::OpenDialog();
            if (!dialog)
                return Failed("no colour dialog is open");
            TRect r = dialog->CancelButton;
            s.Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            return true;
        });
    }
    void SetRefill(Refill refill) { FRefill = std::move(refill); }

    // Runs the program until the steps are done (then it is told to end) and returns its exit
    // code; -1 when it could not run to its end.
    int Run() {
        // The program's globals as a fresh process has them; earlier runs in this one set them.
        ReferenceFreeMemory = 0;
        WindowsFlags = 0;
        win::HeadlessSystem system({.Width = FWidth, .Height = FHeight}, std::move(FMachine));
        FScreen = &system.Screen();
        FScreen->SetIdleHandler([this](display::HeadlessBackend& s) { return Idle(s); });
        int code = -1;
        try {
            code = RunApplication(VantrelProgram);
        } catch (const std::exception& e) {
            FFailures.push_back(std::string("the program stopped: ") + e.what());
            // What the entry would have freed, so that the next run in this process starts clean.
            if (Application)
                Application->Free();
        }
        FScreen = nullptr;
        return code; // and the system shuts down
    }

    const std::vector<SeenBox>& Boxes() const { return FBoxes; }
    // What went wrong in the steps themselves (a menu entry not found, a stall).
    const std::vector<std::string>& Failures() const { return FFailures; }
    display::HeadlessBackend& Screen() { return *FScreen; }
    std::size_t PendingSteps() const { return FSteps.size(); }

private:
    bool Failed(const std::string& what) {
        FFailures.push_back(what);
        FSteps.clear();
        FStopped = true;
        return false;
    }

    bool Idle(display::HeadlessBackend& screen) {
        if (FEnding) {
            FFailures.push_back("the program did not end when told to");
            return false;
        }
        // A box is answered before anything else happens.
        auto boxes = win::OpenMessageBoxes();
        if (!boxes.empty()) {
            const auto& top = boxes.back();
            FBoxes.push_back({top.Text, top.Caption});
            if (!win::PressMessageBoxButton(top.Window, IDOK))
                FFailures.push_back("a message box without OK: " + top.Text);
            return true;
        }
        for (;;) {
            if (FSteps.empty() && (FStopped || !(FRefill && FRefill(*this))))
                break;
            while (!FSteps.empty()) {
                Step step = std::move(FSteps.front());
                FSteps.pop_front();
                if (step(screen))
                    return true;
            }
        }
        FEnding = true;
        if (Application)
            Application->Terminate();
        return true;
    }

    std::unique_ptr<host::Machine> FMachine;
    int FWidth;
    int FHeight;
    display::HeadlessBackend* FScreen = nullptr;
    std::deque<Step> FSteps;
    Refill FRefill;
    bool FEnding = false;
    bool FStopped = false; // a step failed: no more steps
    std::vector<SeenBox> FBoxes;
    std::vector<std::string> FFailures;
};

} // namespace driver
