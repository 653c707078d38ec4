#include "platform/vcl/forms/Application.h"

#include "platform/vcl/controls/ControlCanvas.h"
#include "platform/vcl/controls/Hints.h"
#include "platform/vcl/controls/WinControl.h"
#include "platform/vcl/forms/Form.h"
#include "platform/win/user/MessagePump.h"
#include "platform/win/user/UserApplication.h"

#include <cstdio>
#include <exception>
#include <new>

TApplication* Application = nullptr;

namespace {

void DispatchExceptionToApplication(TObject* sender) {
    if (Application)
        Application->HandleException(sender);
}

} // namespace

TApplication::TApplication(TComponent* owner) : TComponent(owner) {
    if (!Application) {
        Application = this;
        SetHintOwner(this);
    }
    HandleDispatchException = DispatchExceptionToApplication;
    // Registered now, so that the first form is charged only for what it makes itself.
    RegisterControlClass();
}

TApplication::~TApplication() {
    // Forms go while the application still stands, last made first.
    DestroyComponents();
    FreeDeviceContexts();
    if (Application == this) {
        Application = nullptr;
        SetHintOwner(nullptr);
        if (HandleDispatchException == DispatchExceptionToApplication)
            HandleDispatchException = nullptr;
    }
}

void TApplication::SetTitle(const std::string& title) {
    FTitle = title;
    win::SetApplicationTitle(title);
}

void TApplication::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FMainForm)
        FMainForm = nullptr;
}

void TApplication::InitForm(TForm* form) {
    if (!FMainForm)
        FMainForm = form;
    form->LoadLayout();
    form->DoCreate();
}

void TApplication::FormFailed(TForm* form) {
    if (FMainForm == form)
        FMainForm = nullptr;
    form->Free();
}

void TApplication::Run() {
    if (FMainForm && !FTerminated)
        FMainForm->Show();
    while (!FTerminated && FMainForm)
        HandleMessage();
}

void TApplication::DispatchOne(const MSG& msg) {
    TranslateMessage(&msg);
    try {
        DispatchMessage(&msg);
    } catch (const std::exception&) {
        HandleException(this);
    }
}

bool TApplication::ProcessMessage() {
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    if (msg.message == WM_QUIT)
        FTerminated = true;
    else
        DispatchOne(msg);
    return true;
}

void TApplication::HandleMessage() {
    if (ProcessMessage())
        return;
    // Nothing to do: no canvas keeps a context while the program waits.
    FreeDeviceContexts();
    MSG msg;
    if (!GetMessage(&msg, nullptr, 0, 0)) {
        FTerminated = true;
        return;
    }
    DispatchOne(msg);
}

void TApplication::Terminate() {
    PostQuitMessage(0);
}

void TApplication::HandleException(TObject*) {
    std::exception_ptr current = std::current_exception();
    if (!current)
        return;
    try {
        std::rethrow_exception(current);
    } catch (const Exception& e) {
        ShowException(e);
    } catch (const std::bad_alloc&) {
        ShowException(EOutOfMemory("Zu wenig Arbeitsspeicher"));
    } catch (const std::exception& e) {
        ShowException(Exception(e.what()));
    }
}

void TApplication::ShowException(const Exception& e) {
    MessageBox(e.Message() + ".", FTitle, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    // A box belongs to a window, also when another program is active: then to the main form.
    HWND owner = GetActiveWindow();
    if (!owner && FMainForm && FMainForm->HandleAllocated())
        owner = FMainForm->Handle();
    return ::MessageBox(owner, text.c_str(), caption.c_str(), flags);
}

std::string ApplicationErrorText(const std::string& className, const std::string& module,
                                 const void* address, const std::string& message) {
    std::string stop = !message.empty() && message.back() == '.' ? "" : ".";
    return Format("Exception %s in\nModul %s bei %p.\n%s%s\n",
                  {className, module, address, message, stop});
}

int RunApplication(const std::function<void()>& body) {
    auto* app = new TApplication(nullptr);
    int code = 0;
    try {
        body();
    } catch (const Exception& e) {
        std::string text = ApplicationErrorText(e.ClassName(), app->ExeName(), &e, e.Message());
        // Without a box (the USER heap may be full) the failure is still told.
        if (::MessageBox(nullptr, text.c_str(), "Anwendungsfehler", MB_OK | MB_ICONSTOP) == 0)
            std::fputs(text.c_str(), stderr);
        code = 1;
    }
    // A loop ended by a quit with a code of its own (a lost display connection: 1) ends with it.
    if (code == 0 && win::QuitReceived())
        code = win::QuitCode();
    app->Free();
    return code;
}
