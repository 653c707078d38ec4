#pragma once
// The application object: its title, its forms, the message loop and the exception boxes.
#include "platform/vcl/classes/Component.h"
#include "platform/vcl/classes/Exceptions.h"
#include "platform/win/Windows.h"

#include <functional>
#include <string>

class TForm;

class TApplication : public TComponent {
public:
    // The first application made is the global Application until it goes.
    explicit TApplication(TComponent* owner);
    ~TApplication() override;

    // The caption of the program's message boxes, and the task entry's title of the windows
    // made after it is set.
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& title);
    // The program's file name as the failure box names it.
    const std::string& ExeName() const { return FExeName; }

    TForm* MainForm() const { return FMainForm; }
    bool Terminated() const { return FTerminated; }

    // Makes a form of class T owned by the application: sets ref, loads the layout from the form
    // file registered under T's class name, makes the window (hidden) and runs OnCreate (an
    // exception leaving OnCreate is shown and creation completes). The first form made is the
    // main form. A failure while loading the layout frees the form, clears ref and passes on.
    template <typename T> void CreateForm(T*& ref) {
        T* form = new T(this);
        ref = form;
        try {
            InitForm(form);
        } catch (...) {
            ref = nullptr;
            FormFailed(form);
            throw;
        }
    }

    // Shows the main form and runs the message loop until it closes.
    void Run();
    // Waits for and handles one message.
    void HandleMessage();
    // Ends the message loop once the messages before it are handled.
    void Terminate();

    // Shows the exception in flight in one modal box: its message and ".", the title as caption,
    // a stop icon and OK. Call it from a catch block.
    void HandleException(TObject* sender);
    void ShowException(const Exception& e);
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void InitForm(TForm* form);
    void FormFailed(TForm* form);
    bool ProcessMessage();
    void DispatchOne(const MSG& msg);

    std::string FTitle = "VANTREL";
    std::string FExeName = "VANTREL.EXE";
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
};

extern TApplication* Application;

// Runs a program's body with an application object on the running window system and frees the
// application (and so its forms) afterwards. An exception that escapes the body (a failure while
// a form's layout loads) is shown in the "Anwendungsfehler" box, and the result is 1; else the
// exit code of the quit that ended the message loop (0 after Terminate, 1 when the display
// connection was lost), or 0.
int RunApplication(const std::function<void()>& body);
// The text of that box: "Exception <class> in\nModul <module> bei <address>.\n<message>" and a
// full stop unless the message ends with one, then a line break.
std::string ApplicationErrorText(const std::string& className, const std::string& module,
                                 const void* address, const std::string& message);
