// Forms: the frame and the outer size, stacking, placement, closing, the pop-up menu on the
// caption bar, modal showing, and what freeing a form leaves behind.
#include "tests/support/FormsFixture.h"
#include "tests/support/TestControls.h"

#include "platform/vcl/controls/Screen.h"

#include <string>

namespace {

// Adds to the shared fixture what most of these tests need: a form of a given client size, its
// display surface and a point on its caption bar.
class FormsTest : public FormsFixture {
protected:
    // The application owns the form, so a test need not free it. No window exists yet: callers can
    // still set properties that must be known beforehand and then make the window with
    // HandleNeeded or Show.
    TForm* MakeForm(TFormBorderStyle style, int clientWidth, int clientHeight) {
        auto* form = new TForm(App);
        form->SetBorderStyle(style);
        form->SetClientWidth(clientWidth);
        form->SetClientHeight(clientHeight);
        return form;
    }
    static display::SurfaceId SurfaceOf(TForm* form) { return win::SurfaceOf(form->Handle()); }
    // Screen point of the caption bar's middle.
    static POINT CaptionPoint(TForm* form) {
        RECT r;
        GetWindowRect(form->Handle(), &r);
        // For a dialog frame of 4 and a caption bar of 20, the bar covers the rows from 4 to 23
        // below the top edge, and 10 falls inside it.
        return POINT{(r.left + r.right) / 2, r.top + 10};
    }
};

TEST_F(FormsTest, TheOuterSizeFollowsFromTheClientSizeAndTheFrame) {
    // The client area is 161 by 104 in every case. With a dialog frame that gives 161 + 8 = 169 by
    // 104 + 20 + 8 = 132 outside; without a frame both sizes are the same.
    struct Case {
        TFormBorderStyle Style;
        bool StyleAfterClientSize; // as a form file may set them
        int OuterWidth, OuterHeight;
    } cases[] = {
        {bsDialog, false, 161 + 8, 104 + 20 + 8}, // dialog frame of 4, caption bar of 20
        {bsDialog, true, 161 + 8, 104 + 20 + 8},
        {bsNone, false, 161, 104},
        {bsNone, true, 161, 104},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Style) << " " << c.StyleAfterClientSize);
        auto* form = new TForm(App);
        if (!c.StyleAfterClientSize)
            form->SetBorderStyle(c.Style);
        form->SetClientWidth(161);
        form->SetClientHeight(104);
        // Changing the border afterwards must keep the client size and adjust the outer size, so
        // both orders end with the same figures.
        if (c.StyleAfterClientSize)
            form->SetBorderStyle(c.Style);
        // Without a window the form has to work the size out from its style; the checks after
        // HandleNeeded then compare it with what the real window reports.
        EXPECT_EQ(form->Width(), c.OuterWidth) << "before the window exists";
        EXPECT_EQ(form->ClientWidth(), 161);
        form->HandleNeeded();
        RECT outer, client;
        GetWindowRect(form->Handle(), &outer);
        GetClientRect(form->Handle(), &client);
        EXPECT_EQ(outer.right - outer.left, c.OuterWidth);
        EXPECT_EQ(outer.bottom - outer.top, c.OuterHeight);
        EXPECT_EQ(form->Width(), c.OuterWidth);
        EXPECT_EQ(form->Height(), c.OuterHeight);
        // A client rectangle starts at (0, 0), so its right and bottom are the width and height.
        EXPECT_EQ(client.right, 161);
        EXPECT_EQ(client.bottom, 104);
        EXPECT_EQ(form->ClientHeight(), 104);
        form->Free();
    }
}

TEST_F(FormsTest, DialogFrameStayOnTopAndBorderIconsBecomeWindowStyles) {
    struct Case {
        TFormBorderStyle Style;
        TBorderIcons Icons;
        TFormStyle FormStyle;
        bool SetAfterCreation;
        // Bit masks: every bit of a Present mask must be set and every bit of an Absent mask
        // clear, while 0 demands nothing. The first case asks for minimise and maximise icons, yet
        // a dialog border must leave both boxes out.
        DWORD Present, Absent, ExPresent, ExAbsent;
    } cases[] = {
        {bsDialog,
         {biSystemMenu, biMinimize, biMaximize},
         fsStayOnTop,
         false,
         WS_CAPTION | WS_SYSMENU,
         WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME,
         WS_EX_DLGMODALFRAME | WS_EX_TOPMOST,
         0},
        {bsDialog,
         {biSystemMenu},
         fsStayOnTop,
         true,
         WS_CAPTION | WS_SYSMENU,
         WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
         WS_EX_TOPMOST,
         0},
        {bsDialog, {}, fsNormal, false, WS_CAPTION, WS_SYSMENU, 0, WS_EX_TOPMOST},
        {bsSingle,
         {biSystemMenu, biMinimize},
         fsNormal,
         false,
         WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
         WS_MAXIMIZEBOX,
         0,
         WS_EX_TOPMOST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.Style) << " " << c.SetAfterCreation);
        auto* form = MakeForm(c.Style, 100, 50);
        form->SetBorderIcons(c.Icons);
        // The form style is set either before the window is made, and goes into its creation, or
        // after it, and must then reach the existing window.
        if (!c.SetAfterCreation)
            form->SetFormStyle(c.FormStyle);
        form->HandleNeeded();
        if (c.SetAfterCreation)
            form->SetFormStyle(c.FormStyle);
        auto style = DWORD(GetWindowLongPtr(form->Handle(), GWL_STYLE));
        auto exStyle = DWORD(GetWindowLongPtr(form->Handle(), GWL_EXSTYLE));
        // Compares with the whole mask, not just with zero: WS_CAPTION consists of two bits, and
        // one of them alone would not make a caption bar.
        EXPECT_EQ(style & c.Present, c.Present);
        EXPECT_EQ(style & c.Absent, 0u);
        EXPECT_EQ(exStyle & c.ExPresent, c.ExPresent);
        EXPECT_EQ(exStyle & c.ExAbsent, 0u);
        form->Show();
        Pump();
        // The display takes the stacking layer from the window as it is made.
        if (!c.SetAfterCreation) {
            EXPECT_EQ(Screen->Find(SurfaceOf(form))->Params.Kind,
                      c.FormStyle == fsStayOnTop ? display::SurfaceKind::Topmost
                                                 : display::SurfaceKind::Normal);
        }
        form->Free();
    }
}

TEST_F(FormsTest, PlacementBySystemOrScreenCentre) {
    auto* designed = MakeForm(bsDialog, 100, 50);
    // Passing the current width and height back changes only the position.
    designed->SetBounds(33, 44, designed->Width(), designed->Height());
    auto* byDefault = MakeForm(bsDialog, 100, 50);
    byDefault->SetPosition(poDefault);
    byDefault->SetBounds(300, 300, byDefault->Width(), byDefault->Height()); // not used
    auto* centred = MakeForm(bsDialog, 100, 50);
    centred->SetPosition(poScreenCenter);
    // The position setting takes effect on showing, so the coordinates are checked only after Show
    // and a pump.
    for (TForm* f : {designed, byDefault, centred})
        f->Show();
    Pump();
    EXPECT_EQ(designed->Left(), 33);
    EXPECT_EQ(designed->Top(), 44);
    // Only the difference from 300 can be checked, as the place itself is up to the system; the
    // next checks make sure that Left and Top follow the window there.
    EXPECT_NE(byDefault->Left(), 300) << "the system chooses";
    RECT r;
    GetWindowRect(byDefault->Handle(), &r);
    EXPECT_EQ(r.left, byDefault->Left());
    EXPECT_EQ(r.top, byDefault->Top());
    GetWindowRect(centred->Handle(), &r);
    // The leading :: picks the global screen object of the forms library; plain Screen is the
    // fixture's display, which the tests drive.
    EXPECT_EQ(::Screen->Width(), 640);
    EXPECT_EQ(::Screen->Height(), 480);
    // A client size of 100 by 50 makes the form 108 by 78 outside, so it starts at (640 - 108) / 2
    // = 266 and (480 - 78) / 2 = 201.
    EXPECT_EQ(r.left, (640 - (r.right - r.left)) / 2);
    EXPECT_EQ(r.top, (480 - (r.bottom - r.top)) / 2);
}

TEST_F(FormsTest, ACentredFormCentresOnTheScreenThatBeginsBesideTheDocks) {
    // Docks at the left and top edges: the screen begins left of and above (0, 0), the work
    // area's corner.
    Screen->SetScreenOrigin({-40, -30});
    auto* centred = MakeForm(bsDialog, 100, 50);
    centred->SetPosition(poScreenCenter);
    centred->Show();
    Pump();
    RECT r;
    GetWindowRect(centred->Handle(), &r);
    // The same 108 by 78 form now starts at -40 + 266 = 226 and -30 + 201 = 171.
    EXPECT_EQ(r.left, -40 + (640 - (r.right - r.left)) / 2);
    EXPECT_EQ(r.top, -30 + (480 - (r.bottom - r.top)) / 2);
}

TEST_F(FormsTest, ShowActivatesAlsoAFormThatWasVisibleBeforeItsWindowWasMade) {
    auto* form = MakeForm(bsDialog, 100, 50);
    form->SetVisible(true); // as "Visible = True" in a form file
    // The window is made while the form already counts as visible, so Show finds nothing to change
    // in that property and must activate the form all the same.
    form->HandleNeeded();
    form->Show();
    Pump();
    EXPECT_TRUE(form->Showing());
    EXPECT_EQ(GetActiveWindow(), form->Handle());
}

TEST_F(FormsTest, TheActiveControlTakesTheFocusWhenTheFormIsShown) {
    auto* form = MakeForm(bsDialog, 200, 100);
    // The constructor's argument is the owner, which frees the panel; SetParent separately decides
    // in which window it appears. Both are needed for a control that can take the focus.
    auto* first = new TTestPanel(form);
    first->SetParent(form);
    auto* second = new TTestPanel(form);
    second->SetParent(form);
    form->SetActiveControl(second); // before the window exists, as a form file sets it
    form->Show();
    Pump();
    EXPECT_EQ(GetFocus(), second->Handle());
    // The opposite direction: the focus moves first and the form's property has to follow.
    first->SetFocus();
    Pump();
    EXPECT_EQ(form->ActiveControl(), first) << "focusing a control makes it the active one";
    // The inactive panel goes first and the active one second. The form must forget the latter, or
    // ActiveControl would point to a freed object.
    second->Free();
    first->Free();
    EXPECT_EQ(form->ActiveControl(), nullptr);
}

TEST_F(FormsTest, ClosingTheMainFormEndsTheLoopAnotherFormHides) {
    struct Case {
        const char* How;
        // Gets the form to close, but Alt+F4 does not use it: the key goes to whichever window is
        // active, so the form meant must be active at that moment.
        std::function<void(display::HeadlessBackend&, TForm*)> Close;
    } cases[] = {
        {"Alt+F4", [](display::HeadlessBackend& s, TForm*) { s.TypeKey(VK_F4, display::ModAlt); }},
        {"the window manager",
         [](display::HeadlessBackend& s, TForm* f) { s.Close(win::SurfaceOf(f->Handle())); }},
        {"Close", [](display::HeadlessBackend&, TForm* f) { f->Close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.How);
        // Closing the main form terminates the application, so each case needs a new one. Freeing
        // the old one also frees the forms it owns.
        App->Free();
        App = new TApplication(nullptr);
        TForm* main = nullptr;
        // The first form made through CreateForm becomes the main form; the one from MakeForm
        // below does not, and closing it must not end the loop.
        App->CreateForm(main);
        main->SetBounds(10, 10, 200, 100);
        auto* other = MakeForm(bsDialog, 80, 40);
        other->SetBounds(300, 10, other->Width(), other->Height());
        bool closeAsked = false;
        // The handler only notes the question and leaves the action alone, so the default for a
        // form that is not the main one applies: it is hidden.
        other->OnClose = TCloseEvent::Lambda([&](TObject*, TCloseAction&) { closeAsked = true; });
        // The closing and its checks are separate steps, because a key press or a request from the
        // window manager takes effect only when the loop handles its messages.
        Script({[&](display::HeadlessBackend& s) {
                    other->Show();
                    c.Close(s, other);
                },
                [&](display::HeadlessBackend&) {
                    EXPECT_TRUE(closeAsked);
                    EXPECT_FALSE(other->Visible());
                    EXPECT_FALSE(IsWindowVisible(other->Handle()));
                    EXPECT_TRUE(main->Visible());
                    // Alt+F4 in the next step must reach the main form.
                    SetActiveWindow(main->Handle());
                },
                [&](display::HeadlessBackend& s) { c.Close(s, main); }});
        App->Run(); // returns once the main form has closed
        EXPECT_TRUE(App->Terminated());
        EXPECT_TRUE(IsWindow(main->Handle())) << "the main form stays until the program ends";
    }
}

TEST_F(FormsTest, TheSystemMenusCloseEntryClosesTheForm) {
    auto* form = MakeForm(bsDialog, 200, 100);
    form->SetBounds(40, 30, form->Width(), form->Height());
    bool asked = false;
    form->OnClose = TCloseEvent::Lambda([&](TObject*, TCloseAction&) { asked = true; });
    form->Show();
    Pump();
    RECT r;
    GetWindowRect(form->Handle(), &r);
    // Scripted before the click below, because the menu has to be answered while it is open.
    Script({[&](display::HeadlessBackend& s) {
        auto items = win::PopupMenuItems();
        ASSERT_EQ(items.size(), 1u);
        // The second member of an entry is its rectangle on the screen, and the click goes to its
        // middle.
        POINT p{(items[0].second.left + items[0].second.right) / 2,
                (items[0].second.top + items[0].second.bottom) / 2};
        s.Click(p.x, p.y);
    }});
    // Past the frame of 4 and then 5 pixels into the box, measured from the window's outer corner.
    Screen->Click(r.left + 4 + 5, r.top + 4 + 5); // the system-menu box
    Pump();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(form->Visible());
    EXPECT_TRUE(IsWindow(form->Handle())) << "closing hides; the form is not destroyed";
}

TEST_F(FormsTest, OnCloseCanKeepAFormOpenOrFreeIt) {
    auto* keep = MakeForm(bsDialog, 80, 40);
    // The handler changes the proposed action: caNone refuses the closing, caFree asks for the
    // form to be freed as well.
    keep->OnClose = TCloseEvent::Lambda([](TObject*, TCloseAction& a) { a = caNone; });
    auto* freed = MakeForm(bsDialog, 80, 40);
    freed->OnClose = TCloseEvent::Lambda([](TObject*, TCloseAction& a) { a = caFree; });
    keep->Show();
    freed->Show();
    Pump();
    // Counted with both forms alive, so that a drop by one afterwards stands for the freed form
    // alone.
    int before = App->ComponentCount();
    keep->Close();
    freed->Close();
    // Close with caFree only schedules the freeing. The form is still owned by the application
    // here, as messages for it may be waiting; the pump below completes it.
    EXPECT_EQ(App->ComponentCount(), before) << "freed only once its queued messages are done";
    Pump();
    EXPECT_TRUE(keep->Visible());
    EXPECT_EQ(App->ComponentCount(), before - 1);
    EXPECT_EQ(App->FindComponent(""), nullptr);
}

TEST_F(FormsTest, ARightPressOnTheCaptionBarOrAControlOpensThePopupMenu) {
    TTestPopupMenu::TLog opened;
    // Both menus write to the same log, one entry per opening with the menu and the screen point.
    TTestPopupMenu formMenu(opened), panelMenu(opened);
    auto* form = MakeForm(bsDialog, 200, 100);
    form->SetBounds(40, 30, form->Width(), form->Height());
    form->SetPopupMenu(&formMenu);
    auto* panel = new TTestPanel(form);
    panel->SetParent(form);
    // Neither this control nor its panel has a menu of its own, so the press must be passed up
    // from inner to panel to form.
    auto* inner = new TTestPanel(form);
    inner->SetBounds(0, 0, 50, 30);
    inner->SetParent(panel);
    auto* own = new TTestPanel(form);
    own->SetBounds(120, 0, 50, 30);
    // A control with its own menu must use that one and not the form's.
    own->SetPopupMenu(&panelMenu);
    own->SetParent(form);
    form->Show();
    Pump();
    struct Case {
        const char* Where;
        POINT At;
        TPopupMenu* Menu;
    } cases[] = {
        {"caption bar", CaptionPoint(form), &formMenu},
        {"form background", OnScreen(form->Handle(), 150, 80), &formMenu},
        {"a panel's child", OnScreen(inner->Handle(), 20, 20), &formMenu},
        {"a control with its own", OnScreen(own->Handle(), 20, 20), &panelMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Where);
        // The log is shared by all cases; emptied here, it must hold exactly one entry after each
        // click.
        opened.clear();
        Screen->Click(c.At.x, c.At.y, display::Button::Right);
        Pump();
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].first, c.Menu);
        // The menu receives the pressed point in screen coordinates, also when the press was on a
        // nested control.
        EXPECT_EQ(opened[0].second.x, c.At.x);
        EXPECT_EQ(opened[0].second.y, c.At.y);
    }
    // The menus are local variables and end with the test, so the form that refers to them is
    // freed first.
    form->Free();
}

TEST_F(FormsTest, AModalFormKeepsTheOtherWindowsTimersGoingWhileTheyTakeNoInput) {
    using TEnd = std::function<void(display::HeadlessBackend&, TTestPanel*)>;
    // Takes the button only to fit the common signature; the key goes to the active window, which
    // is the modal form.
    TEnd altF4 = [](display::HeadlessBackend& s, TTestPanel*) {
        s.TypeKey(VK_F4, display::ModAlt);
    };
    // Builds a step that clicks at the given x on the button. The handler below splits the button
    // at 50: a click at 20 sets OK and closes the form, one at 80 only sets OK.
    auto clickAt = [](int x) {
        return [x](display::HeadlessBackend& s, TTestPanel* button) {
            POINT p = OnScreen(button->Handle(), x, 20);
            s.Click(p.x, p.y);
        };
    };
    struct Case {
        const char* How;
        TEnd End;
        bool KeptOpenOnce; // OnClose answers caNone the first time
        // What ShowModal must return. Setting OK alone ends the form with mrOk, while a Close
        // after it replaces the result with mrCancel.
        TModalResult Result;
    } cases[] = {
        {"Alt+F4", altF4, false, mrCancel},
        {"a handler sets OK, then closes", clickAt(20), false, mrCancel},
        {"a handler sets OK", clickAt(80), false, mrOk},
        {"OnClose keeps it open once", altF4, true, mrCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.How);
        auto* main = MakeForm(bsDialog, 200, 100);
        main->SetBounds(10, 10, main->Width(), main->Height());
        auto* mainPanel = new TTestPanel(main);
        mainPanel->SetParent(main);
        int mainClicks = 0;
        mainPanel->OnClick = TNotifyEvent::Lambda([&](TObject*) { ++mainClicks; });
        auto* ticker = new TTestTicker(main);
        int ticks = 0;
        ticker->OnTick = TNotifyEvent::Lambda([&](TObject*) { ++ticks; });
        // Ties the timer to the main form's window, which the modal form disables: disabling must
        // stop its input but not its timers.
        ticker->SetWindow(main->Handle()); // a timer of the window that the modal form disables
        ticker->SetInterval(100);
        // Shown and activated before the modal form, so that it is the window being interrupted
        // and the one to become active again.
        main->Show();
        Pump();

        auto* modal = MakeForm(bsDialog, 120, 60);
        modal->SetBounds(300, 200, modal->Width(), modal->Height());
        auto* button = new TTestPanel(modal);
        button->SetBounds(0, 0, 120, 40);
        button->SetParent(modal);
        button->OnClick = TNotifyEvent::Lambda([&](TObject*) {
            // The left part closes the form after setting OK, as an OK button's handler may.
            modal->SetModalResult(mrOk);
            POINT p;
            GetCursorPos(&p);
            // The cursor position is in screen coordinates and has to be converted before it can
            // be compared with the split at 50.
            if (button->ScreenToClient(p).x < 50)
                modal->Close();
        });
        int closeAsks = 0;
        modal->OnClose = TCloseEvent::Lambda([&](TObject*, TCloseAction& a) {
            // The counter moves only in the case that refuses once. Its first question gets
            // caNone; on the second the action stays as proposed and the form closes.
            if (c.KeptOpenOnce && ++closeAsks == 1)
                a = caNone;
        });
        // Surface of the modal form, noted while it is shown as a dialog; 0 means that the first
        // step did not get that far.
        display::SurfaceId dialog = 0;
        std::vector<Step> steps = {[&](display::HeadlessBackend& s) {
                                       EXPECT_TRUE(modal->Showing());
                                       // While modal: a dialog of the form it interrupts.
                                       auto dialogs =
                                           s.VisibleSurfaces(display::SurfaceKind::Dialog);
                                       auto normal =
                                           s.VisibleSurfaces(display::SurfaceKind::Normal);
                                       EXPECT_EQ(dialogs.size(), 1u);
                                       EXPECT_EQ(normal.size(), 1u);
                                       // The expectations above do not stop the step when they
                                       // fail, so the lists are checked again before their first
                                       // elements are read.
                                       if (dialogs.size() == 1 && normal.size() == 1) {
                                           dialog = dialogs[0];
                                           EXPECT_EQ(s.Find(dialog)->Params.Owner, normal[0]);
                                       }
                                       EXPECT_FALSE(IsWindowEnabled(main->Handle()));
                                       POINT p = OnScreen(mainPanel->Handle(), 10, 10);
                                       // A click on the disabled form, which must not arrive; the
                                       // next step checks the counter, after the loop has had a
                                       // chance to deliver it.
                                       s.Click(p.x, p.y);
                                       // Drops the ticks counted before this point, so that the
                                       // 1000 ms that follow give exactly 1000 / 100 = 10.
                                       ticks = 0;
                                       s.Advance(1000);
                                   },
                                   [&](display::HeadlessBackend& s) {
                                       EXPECT_EQ(ticks, 10);
                                       EXPECT_EQ(mainClicks, 0);
                                       c.End(s, button);
                                   }};
        // The first attempt is refused, so one more step confirms that the form is still showing
        // and then closes it for good.
        if (c.KeptOpenOnce)
            steps.push_back([&](display::HeadlessBackend& s) {
                EXPECT_TRUE(modal->Showing());
                c.End(s, button);
            });
        Script(steps);
        // Returns only after the steps have closed the form, which is why they are scripted first.
        EXPECT_EQ(modal->ShowModal(), c.Result);
        EXPECT_FALSE(modal->Visible());
        // Must hold before the lookup below, which needs the surface of a real window.
        ASSERT_NE(dialog, 0u);
        // ShowModal hides the form without destroying its window, so the surface can still be
        // looked up and must be an ordinary one again.
        EXPECT_EQ(Screen->Find(dialog)->Params.Kind, display::SurfaceKind::Normal)
            << "modal no more";
        EXPECT_TRUE(IsWindowEnabled(main->Handle()));
        // Activation has to return to the interrupted form, and for that it must be enabled again.
        EXPECT_EQ(GetActiveWindow(), main->Handle());
        Screen->SetIdleHandler(nullptr);
        modal->Free();
        main->Free();
    }
}

TEST_F(FormsTest, AFreedFormLeavesTheHeapsAsTheyWere) {
    // Taken before the first form exists; each round must come back to exactly these figures.
    THeapFigures start = THeapFigures::Now();
    // Repeating shows that nothing adds up from one form to the next and that a later form finds
    // the same state as the first.
    for (int round = 0; round < 3; ++round) {
        auto* form = MakeForm(bsDialog, 200, 100);
        auto* panel = new TTestPanel(form);
        panel->SetParent(form);
        auto* inner = new TTestPanel(form);
        inner->SetParent(panel);
        auto* shape = new TTestShape(form);
        shape->SetParent(inner);
        shape->Canvas()->TextOut(0, 0, "x"); // a context of its own outside a paint
        panel->Canvas()->TextOut(0, 0, "y");
        auto* ticker = new TTestTicker(form);
        ticker->SetInterval(50);
        form->Show();
        Pump();
        // Proves that the form and its controls do show in the figures; otherwise the equality
        // below would say nothing.
        EXPECT_NE(THeapFigures::Now(), start);
        // Only the form is freed: it owns the panels, the shape and the ticker, and they go with
        // it. The figures must be right at once, without a pump.
        form->Free();
        EXPECT_EQ(THeapFigures::Now(), start) << "round " << round;
    }
}

TEST_F(FormsTest, AWindowTheFullUserHeapCannotHoldIsRefusedWithAnException) {
    auto* form = MakeForm(bsDialog, 100, 50);
    int charged = 0;
    // Takes up window records until one is refused. The refused attempt is not counted, so charged
    // is exactly the number to give back.
    while (win::HeapCharge(win::HeapRecord::Window))
        ++charged;
    EXPECT_THROW(form->HandleNeeded(), EOutOfResources);
    // The failed attempt must leave the form without a handle, so that HandleNeeded can try again
    // once there is room.
    EXPECT_FALSE(form->HandleAllocated());
    // Gives back as many records as were taken, since the charges would otherwise outlast this
    // test.
    for (int i = 0; i < charged; ++i)
        win::HeapRelease(win::HeapRecord::Window);
    form->HandleNeeded();
    EXPECT_TRUE(form->HandleAllocated());
}

TEST_F(FormsTest, ComponentsGoWhileTheFormIsStillWhole) {
    auto* form = MakeForm(bsDialog, 100, 50);
    auto* panel = new TTestPanel(form);
    panel->SetName("Panel1");
    panel->SetParent(form);
    // Created after the panel, which must still be there when the ticker goes.
    auto* ticker = new TTestTicker(form);
    // The window has to exist beforehand; otherwise the handler could not tell whether it outlives
    // the component.
    form->HandleNeeded();
    std::string seen;
    // Runs from within form->Free. At that moment the form must still have its window, find the
    // panel by name and allow a call on it.
    ticker->OnGone = TNotifyEvent::Lambda([&](TObject*) {
        // What an OnDone handler of a component that goes would do with the form.
        seen = std::string(form->HandleAllocated() ? "window " : "no window ") +
               (form->FindComponent("Panel1") == panel ? "panel" : "no panel");
        panel->Hide();
    });
    form->Free();
    // The text is put together only in the handler, so a match also shows that the handler ran.
    EXPECT_EQ(seen, "window panel");
}

} // namespace
