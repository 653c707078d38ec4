/*
 * Runs the main window through event handlers that share two globals. FormCreate fills
 * WindowsFlags, which System1Click turns into a processor name, and takes the first
 * ReferenceFreeMemory; Timer1Timer shows the free memory, the gauges and the change since that
 * reading, and Reset1Click replaces it. The colour has its own path: read from the settings file
 * at creation, written back after a choice in the colour dialog.
 */
#include "monitor/Form1.h"

#include "info/Info.h"
#include "monitor/FreeMemoryText.h"
#include "monitor/MemoryChangeText.h"
#include "monitor/SettingsFile.h"
#include "platform/raster/Utf8.h"
#include "platform/vcl/classes/Conversion.h"
#include "platform/vcl/classes/TypeInfo.h"
#include "platform/vcl/controls/Screen.h"
#include "platform/vcl/forms/Application.h"
#include "platform/vcl/streaming/FormResources.h"
#include "sysinfo/DirectoryLine.h"
#include "sysinfo/ProcessorInfo.h"

extern const char Form1Layout[];

TForm1* Form1 = nullptr;
std::int64_t ReferenceFreeMemory = 0;
DWORD WindowsFlags = 0;

namespace {

const bool Registered = [] {
    TClassInfo::Register<TForm1, TForm>("TForm1")
        .Field("Label2", &TForm1::Label2)
        .Field("Label3", &TForm1::Label3)
        .Field("Label4", &TForm1::Label4)
        .Field("Panel1", &TForm1::Panel1)
        .Field("Gauge1", &TForm1::Gauge1)
        .Field("Panel2", &TForm1::Panel2)
        .Field("Gauge2", &TForm1::Gauge2)
        .Field("Panel3", &TForm1::Panel3)
        .Field("Gauge3", &TForm1::Gauge3)
        .Field("Panel4", &TForm1::Panel4)
        .Field("Panel6", &TForm1::Panel6)
        .Field("Marquee1", &TForm1::Marquee1)
        .Field("ColorDialog1", &TForm1::ColorDialog1)
        .Field("Timer1", &TForm1::Timer1)
        .Field("PopupMenu1", &TForm1::PopupMenu1)
        .Field("Obenlinks1", &TForm1::Obenlinks1)
        .Field("Untenrechts1", &TForm1::Untenrechts1)
        .Field("System1", &TForm1::System1)
        .Field("Farbe1", &TForm1::Farbe1)
        .Field("Reset1", &TForm1::Reset1)
        .Field("Info1", &TForm1::Info1)
        .Field("Ende1", &TForm1::Ende1)
        .Method("FormCreate", &TForm1::FormCreate)
        .Method("FormKeyDown", &TForm1::FormKeyDown)
        .Method("Timer1Timer", &TForm1::Timer1Timer)
        .Method("Obenlinks1Click", &TForm1::Obenlinks1Click)
        .Method("Untenrechts1Click", &TForm1::Untenrechts1Click)
        .Method("System1Click", &TForm1::System1Click)
        .Method("Farbe1Click", &TForm1::Farbe1Click)
        .Method("Reset1Click", &TForm1::Reset1Click)
        .Method("Info1Click", &TForm1::Info1Click)
        .Method("Ende1Click", &TForm1::Ende1Click)
        .Method("Marquee1Done", &TForm1::Marquee1Done);
    RegisterFormResource("TForm1", Form1Layout);
    return true;
}();

// Sets a gauge to a free-resource percentage and its label to the value read back.
void ShowResource(TGauge* gauge, TLabel* label, const char* name, UINT which) {
    gauge->SetProgress(int(GetFreeSystemResources(which)));
    label->SetCaption(std::string(name) + IntToStr(gauge->Progress()) + "%");
}

} // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner) {}

void TForm1::FormCreate(TObject*) {
    WindowsFlags = GetWinFlags();
    SetCaption("Vantrel 2.0");
    // A first line that is no integer raises here and leaves the steps below undone, so the window
    // is not moved and ReferenceFreeMemory stays 0.
    ReadWindowColour();
    Untenrechts1Click(this);
    ReferenceFreeMemory = GetFreeSpace(0);
}

void TForm1::Untenrechts1Click(TObject*) {
    int w = GetSystemMetrics(SM_CXFULLSCREEN);
    int h = GetSystemMetrics(SM_CYFULLSCREEN);
    // The full-screen metrics give the client area of a maximized window. With 1920 x 1017 and a
    // window of 300 x 200, the top becomes 817 and the left 1600, which keeps 20 pixels free at
    // the right.
    SetTop(h - Height());
    SetLeft(w - Width() - 20);
}

void TForm1::Obenlinks1Click(TObject*) {
    SetTop(0);
    SetLeft(0);
}

void TForm1::Timer1Timer(TObject*) {
    Panel4->SetCaption(FreeMemoryText(GetFreeSpace(0)));

    ShowResource(Gauge1, Label2, "System ", GFSR_SYSTEMRESOURCES);
    ShowResource(Gauge2, Label3, "GDI ", GFSR_GDIRESOURCES);
    ShowResource(Gauge3, Label4, "User ", GFSR_USERRESOURCES);
    // Judged on the gauge's own value, as the labels are, so colour and text agree: 29 is red, 30
    // is green.
    for (TGauge* gauge : {Gauge1, Gauge2, Gauge3})
        gauge->SetForeColor(gauge->Progress() < 30 ? clRed : clGreen);

    // Positive when memory was gained since the reference. This is a second reading, so it can
    // differ slightly from the one shown in Panel4. No change at all keeps the neutral colour.
    std::int64_t change = GetFreeSpace(0) - ReferenceFreeMemory;
    Panel6->SetColor(change < 0 ? clRed : clBtnFace);
    Panel6->SetCaption(MemoryChangeText(change));
}

void TForm1::System1Click(TObject*) {
    // Has to precede the redraw, because a hidden window is not painted.
    Marquee1->SetVisible(true);
    // The panel paints itself idle once now, which hands its font to its canvas for measuring.
    RedrawWindow(Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);

    std::string windowsDirectory = DirectoryLine(GetWindowsDirectory);
    std::string systemDirectory = DirectoryLine(GetSystemDirectory);

    HDC display = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    TStringList* items = Marquee1->Items();
    // Without this, a second click would append the whole list again below the first.
    items->Clear();
    items->Add("[Grafikauflösung]");
    items->Add(IntToStr(Screen->Width()) + "x" + IntToStr(Screen->Height()));
    items->Add("[Farben]");
    items->Add(IntToStr(GetDeviceCaps(display, SIZEPALETTE)));
    items->Add("[WindowsVerzeichnis]");
    items->Add(windowsDirectory);
    items->Add("[WinSystemverzeichnis]");
    items->Add(systemDirectory);
    items->Add("[Prozessor Typ]");
    items->Add(std::string(raster::Utf8Prefix(ProcessorName(WindowsFlags), 40)));
    DeleteDC(display);

    Marquee1->Activate();
}

void TForm1::Marquee1Done(TObject*) {
    Marquee1->SetVisible(false);
}

void TForm1::Farbe1Click(TObject*) {
    if (!ColorDialog1->Execute())
        return;
    // A cancelled dialog has returned by now, leaving colour and file as they were. The new colour
    // must be set before the write, which saves whatever Color() returns.
    SetColor(ColorDialog1->Color());
    WriteWindowColour();
}

void TForm1::Reset1Click(TObject*) {
    // The caption follows at the next timer tick, not at once.
    ReferenceFreeMemory = GetFreeSpace(0);
}

void TForm1::Info1Click(TObject*) {
    // Stored in the global before ShowModal, since the window's OK button closes it through that
    // pointer.
    InfoFenster = NewForm<TInfoFenster>(Application);
    try {
        InfoFenster->ShowModal();
    } catch (...) {
        // Both ways out free the window and null the pointer, so InfoFenster never outlives the
        // showing; the exception then travels on.
        FreeAndNil(InfoFenster);
        throw;
    }
    FreeAndNil(InfoFenster);
}

void TForm1::Ende1Click(TObject*) {
    Close();
}

void TForm1::FormKeyDown(TObject*, WORD& key, TShiftState) {
    // Escape takes a new reference here, whereas in the info window it closes.
    if (key == VK_ESCAPE)
        Reset1Click(this);
}

void TForm1::ReadWindowColour() {
    // With no readable file the window keeps the colour it already has; a conversion error passes
    // through to the caller.
    if (std::optional<TColor> colour = ReadSavedColour(host::CurrentFileServices()))
        SetColor(*colour);
}

void TForm1::WriteWindowColour() {
    WriteSavedColour(host::CurrentFileServices(), Color());
}
