/*
 * Compares the use of the User and GDI heaps before a control is made and after it is freed, to
 * catch handles that the control keeps. A case supplies one function that builds the control on
 * the form and one that changes it, so resources replaced during its life are covered as well as
 * those it ends with. Messages are pumped before both measurements, so that work still queued does
 * not blur the figures.
 */
#include "tests/support/ControlsFixture.h"

#include "platform/vcl/controls/Gauge.h"
#include "platform/vcl/controls/Image.h"
#include "platform/vcl/controls/Label.h"
#include "platform/vcl/controls/Panel.h"
#include "platform/vcl/controls/Timer.h"
#include "platform/vcl/graphics/Bitmap.h"
#include "platform/win/kernel/Heaps.h"

#include <functional>
#include <vector>

namespace {

class LifetimeTest : public ControlsFixture {};

// Each control, shown, painted, changed and painted again, then freed, gives back every window,
// timer, context, font, brush and bitmap it took: the heaps are back at their figures.
TEST_F(LifetimeTest, AFreedControlLeavesNothingInTheHeaps) {
    struct Case {
        const char* What;
        std::function<TComponent*(TForm*)> Make;
        std::function<void(TComponent*)> Change;
    };
    const std::vector<Case> cases = {
        {"label",
         [](TForm* f) {
             auto* l = new TLabel(f);
             l->SetParent(f);
             l->SetCaption("System");
             return l;
         },
         [](TComponent* c) {
             auto* l = static_cast<TLabel*>(c);
             l->SetCaption("System 100%");
             l->Font()->SetHeight(-20);
         }},
        {"panel with a gauge",
         [](TForm* f) {
             auto* p = new TPanel(f);
             p->SetParent(f);
             p->SetCaption("12.345 MB");
             // The panel owns the gauge, which makes it the panel's component 0 for the change
             // below and frees it along with the panel.
             auto* g = new TGauge(p);
             g->SetParent(p);
             return p;
         },
         [](TComponent* c) {
             auto* p = static_cast<TPanel*>(c);
             p->SetBorderStyle(bsSingle); // a window of its own again
             p->Font()->SetStyle(TFontStyles{fsBold});
             static_cast<TGauge*>(p->Components(0))->SetProgress(40);
         }},
        {"image",
         [](TForm* f) {
             auto* i = new TImage(f);
             i->SetParent(f);
             // This bitmap is gone when the function returns, before the image is first painted,
             // so the image has to manage without it.
             TBitmap b;
             b.SetSize(8, 8);
             i->Picture()->Assign(&b);
             return i;
         },
         [](TComponent* c) { static_cast<TImage*>(c)->SetStretch(true); }},
        {"timer",
         [](TForm* f) {
             auto* t = new TTimer(f);
             t->SetOnTimer(TNotifyEvent::Lambda([](TObject*) {}));
             return t;
         },
         [](TComponent* c) { static_cast<TTimer*>(c)->SetInterval(50); }},
    };
    // The form is shown before the first measurement, so its own window and drawing objects are
    // part of the starting figures.
    ShowForm();
    // Window classes stay registered for the run: the timers' one is registered beforehand.
    {
        TTimer first(nullptr);
        first.SetOnTimer(TNotifyEvent::Lambda([](TObject*) {}));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        win::PumpPending();
        std::size_t user = win::HeapUsed(win::Heap::User);
        std::size_t gdi = win::HeapUsed(win::Heap::Gdi);
        TComponent* control = c.Make(Form);
        win::RunFor(100);
        c.Change(control);
        win::RunFor(100);
        // Guards the test itself: were the counters blind to the control, the two equalities below
        // would hold without proving anything. The heaps are added up because a control need not
        // take something from both.
        EXPECT_GT(win::HeapUsed(win::Heap::User) + win::HeapUsed(win::Heap::Gdi), user + gdi);
        control->Free();
        win::PumpPending();
        EXPECT_EQ(win::HeapUsed(win::Heap::User), user);
        EXPECT_EQ(win::HeapUsed(win::Heap::Gdi), gdi);
    }
}

} // namespace
