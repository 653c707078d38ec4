#pragma once
// The main window: free memory, the three resource gauges and the memory change since a
// reference point, on a tiny always-on-top dialog.
#include "components/Marquee.h"
#include "platform/vcl/controls/Gauge.h"
#include "platform/vcl/controls/Label.h"
#include "platform/vcl/controls/Menus.h"
#include "platform/vcl/controls/Panel.h"
#include "platform/vcl/controls/Timer.h"
#include "platform/vcl/forms/ColorDialog.h"
#include "platform/vcl/forms/Form.h"

#include <cstdint>

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* owner);

    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* Label4 = nullptr;
    TPanel* Panel1 = nullptr;
    TGauge* Gauge1 = nullptr;
    TPanel* Panel2 = nullptr;
    TGauge* Gauge2 = nullptr;
    TPanel* Panel3 = nullptr;
    TGauge* Gauge3 = nullptr;
    TPanel* Panel4 = nullptr;
    TPanel* Panel6 = nullptr;
    TMarquee* Marquee1 = nullptr;
    TColorDialog* ColorDialog1 = nullptr;
    TTimer* Timer1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TMenuItem* Obenlinks1 = nullptr;
    TMenuItem* Untenrechts1 = nullptr;
    TMenuItem* System1 = nullptr;
    TMenuItem* Farbe1 = nullptr;
    TMenuItem* Reset1 = nullptr;
    TMenuItem* Info1 = nullptr;
    TMenuItem* Ende1 = nullptr;

    void FormCreate(TObject* sender);
    void FormKeyDown(TObject* sender, WORD& key, TShiftState shift);
    void Timer1Timer(TObject* sender);
    void Obenlinks1Click(TObject* sender);
    void Untenrechts1Click(TObject* sender);
    void System1Click(TObject* sender);
    void Farbe1Click(TObject* sender);
    void Reset1Click(TObject* sender);
    void Info1Click(TObject* sender);
    void Ende1Click(TObject* sender);
    void Marquee1Done(TObject* sender);

    // The window colour from the settings file; a first line that is no integer raises the
    // conversion error.
    void ReadWindowColour();
    void WriteWindowColour();
};

extern TForm1* Form1;
// The free-memory reading against which the memory change is shown: 0 at start, then taken by
// FormCreate and by the reset. A 64-bit count: 32 bits cannot hold today's free memory.
extern std::int64_t ReferenceFreeMemory;
// GetWinFlags as read by FormCreate.
extern DWORD WindowsFlags;
