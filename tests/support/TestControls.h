#pragma once
// Small controls of the tests' own: a panel-like windowed control that paints its face, a graphic
// control that fills far beyond its bounds (so that clipping shows), a timer-like component, a
// pop-up menu that only notes where it was asked to show, and a log they write what they do to.
#include "platform/vcl/controls/CustomControl.h"
#include "platform/vcl/controls/GraphicControl.h"
#include "platform/vcl/controls/Menus.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

inline std::vector<std::string>& TestLog() {
    static std::vector<std::string> log;
    return log;
}

inline std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : " ") + p;
    return out;
}

// Paints a black 10 x 10 square at its top-left over the erased face, and remembers the colour it
// found in its middle before that (what the erase left).
class TTestPanel : public TCustomControl {
public:
    explicit TTestPanel(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 100, 60); }
    COLORREF SeenBeforePaint = CLR_INVALID;

protected:
    void Paint() override {
        TestLog().push_back(Name().empty() ? "panel" : Name());
        SeenBeforePaint = COLORREF(Canvas()->Pixels(Width() / 2, Height() - 2));
        Canvas()->Brush()->SetColor(clBlack);
        Canvas()->FillRect(Rect(0, 0, 10, 10));
    }
};

// Fills a rectangle much larger than itself in its Color; Paints nothing when Blank.
class TTestShape : public TGraphicControl {
public:
    explicit TTestShape(TComponent* owner) : TGraphicControl(owner) {
        SetBounds(0, 0, 30, 20);
        FColor = clRed;
    }
    bool Blank = false;
    void SetOpaque(bool opaque) {
        TControlStyle style = ControlStyle();
        if (opaque)
            style.Include(csOpaque);
        else
            style.Exclude(csOpaque);
        SetControlStyle(style);
    }

protected:
    void Paint() override {
        TestLog().push_back(Name().empty() ? "shape" : Name());
        if (Blank)
            return;
        Canvas()->Brush()->SetColor(Color());
        Canvas()->FillRect(Rect(-500, -500, 500, 500));
    }
};

// Notes each menu that was to show, and the screen point, in the log it is given; shows nothing.
class TTestPopupMenu : public TPopupMenu {
public:
    using TLog = std::vector<std::pair<TPopupMenu*, TPoint>>;
    explicit TTestPopupMenu(TLog& log) : TPopupMenu(nullptr), FLog(log) {}
    void Popup(int x, int y) override { FLog.push_back({this, Point(x, y)}); }

private:
    TLog& FLog;
};

// Fires OnTick every Interval milliseconds through a platform timer of its own, of no window or
// of the window given to SetWindow first.
class TTestTicker : public TComponent {
public:
    explicit TTestTicker(TComponent* owner) : TComponent(owner) {}
    ~TTestTicker() override { Stop(); }

    void SetWindow(HWND hwnd) { FWindow = hwnd; }
    int Interval() const { return FInterval; }
    void SetInterval(int interval) {
        FInterval = interval;
        Stop();
        static UINT nextId = 100;
        FId = SetTimer(FWindow, FWindow ? ++nextId : 0, UINT(interval), &TTestTicker::Tick);
        Tickers()[FId] = this;
    }
    TNotifyEvent OnTick;
    // Fired from the destructor, while the owner is still whole.
    TNotifyEvent OnGone;

protected:
    void BeforeDestruction() override {
        TComponent::BeforeDestruction();
        if (OnGone.Assigned())
            OnGone(this);
    }

private:
    void Stop() {
        if (FId) {
            KillTimer(FWindow, FId);
            Tickers().erase(FId);
            FId = 0;
        }
    }
    static std::map<UINT, TTestTicker*>& Tickers() {
        static std::map<UINT, TTestTicker*> tickers;
        return tickers;
    }
    static void Tick(HWND, UINT, UINT id, DWORD) {
        auto found = Tickers().find(id);
        if (found != Tickers().end() && found->second->OnTick.Assigned())
            found->second->OnTick(found->second);
    }

    HWND FWindow = nullptr;
    int FInterval = 0;
    UINT FId = 0;
};

#include "platform/vcl/classes/TypeInfo.h"

// Registered once for every test file, so that form files can name them.
inline const bool TestControlsRegistered =
    TClassInfo::Register<TTestPanel, TCustomControl>("TTestPanel")
        .Publish("Color")
        .Publish("Font")
        .Publish("ParentColor")
        .Publish("ParentFont")
        .Publish("PopupMenu")
        .Publish("OnClick") &&
    TClassInfo::Register<TTestShape, TGraphicControl>("TTestShape")
        .Publish("Color")
        .Publish("ParentColor")
        .Publish("OnClick") &&
    TClassInfo::Register<TTestTicker, TComponent>("TTestTicker")
        .Integer("Interval", &TTestTicker::Interval, &TTestTicker::SetInterval)
        .Event("OnTick", &TTestTicker::OnTick, &TTestTicker::OnTick);
