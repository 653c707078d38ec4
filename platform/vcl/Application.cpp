/*
 * Drives a program from start to end: RunApplication makes the global application object, runs the
 * given body and frees the object again. The message loop goes on until FTerminated is set, which
 * happens when WM_QUIT is taken from the queue. An Exception thrown by a message handler is shown
 * in a box and the loop continues, while one that leaves the body gives exit code 1.
 */
#include "platform/vcl/Application.h"

#include "platform/vcl/Form.h"

#include <cstdio>

TApplication* Application = nullptr;

namespace {

void DispatchExceptionToApplication(TObject* sender) {
    if (Application)
        Application->HandleException(sender);
}

} // namespace

TApplication::TApplication(TComponent* owner) : TComponent(owner) {
    HandleDispatchException = DispatchExceptionToApplication;
}

TApplication::~TApplication() {
    // Forms go while the application still stands, last made first.
    DestroyComponents();
    // A hook that other code has put in since then stays in place.
    if (HandleDispatchException == DispatchExceptionToApplication)
        HandleDispatchException = nullptr;
}

// The first form becomes the main form before its layout loads, so its own OnCreate already finds
// it as MainForm.
void TApplication::InitForm(TForm* form) {
    if (!FMainForm)
        FMainForm = form;
    form->LoadLayout();
    form->DoCreate();
}

void TApplication::Run() {
    if (FMainForm && !FTerminated)
        FMainForm->Show();
    while (!FTerminated)
        HandleMessage();
}

bool TApplication::ProcessMessage() {
    MSG msg;
    if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    if (msg.message == WM_QUIT) {
        FTerminated = true;
        return true;
    }
    TranslateMessage(&msg);
    try {
        DispatchMessage(&msg);
    } catch (...) {
        HandleException(this);
    }
    return true;
}

void TApplication::HandleMessage() {
    if (ProcessMessage())
        return;
    MSG msg;
    // Wait for the next message without taking it; ProcessMessage handles it.
    if (!GetMessage(&msg, nullptr, 0, 0)) {
        FTerminated = true;
        return;
    }
    // GetMessage has taken the message off the queue, so it is dispatched right here.
    TranslateMessage(&msg);
    try {
        DispatchMessage(&msg);
    } catch (...) {
        HandleException(this);
    }
}

void TApplication::ProcessMessages() {
    while (ProcessMessage()) {
    }
}

// Posts WM_QUIT and returns, so the calling handler runs to its end; FTerminated changes when the
// loop takes that message.
void TApplication::Terminate() {
    if (!FTerminated)
        PostQuitMessage(0);
}

// Must be called from inside a catch block: the bare throw raises the current exception again to
// find its type. One that is neither type passes on to the caller.
void TApplication::HandleException(TObject*) {
    try {
        throw;
    } catch (const Exception& e) {
        ShowException(e);
    } catch (const std::exception& e) {
        ShowException(Exception(e.what()));
    }
}

void TApplication::ShowException(const Exception& e) {
    std::string text = e.Message() + ".";
    MessageBox(text, FTitle, MB_OK | MB_ICONSTOP);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, unsigned flags) {
    HWND owner = nullptr;
    return ::MessageBox(owner, text.c_str(), caption.c_str(), flags);
}

std::string ApplicationErrorText(const std::string& className, const std::string& module,
                                 const void* address, const std::string& message) {
    char where[32];
    std::snprintf(where, sizeof where, "%p", address);
    std::string stop = (!message.empty() && message.back() == '.') ? "" : ".";
    return "Exception " + className + " in\nModul " + module + " bei " + where + ".\n" + message +
           stop + "\n";
}

int RunApplication(const std::function<void()>& body) {
    Application = new TApplication(nullptr);
    int code = 0;
    try {
        body();
    } catch (const Exception& e) {
        std::string text = ApplicationErrorText(e.ClassName(), Application->ExeName(),
                                                reinterpret_cast<const void*>(&body), e.Message());
        ::MessageBox(nullptr, text.c_str(), "Anwendungsfehler", MB_OK | MB_ICONSTOP);
        code = 1;
    }
    // Application stays set while Free runs, because TForm::BeforeDestruction reports a failing
    // OnDestroy through it.
    TApplication* app = Application;
    app->Free();
    Application = nullptr;
    return code;
}
