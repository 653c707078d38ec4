#pragma once
// The application object: its title, its forms, the message loop and the exception boxes.
#include "platform/vcl/Component.h"
#include "platform/vcl/Exceptions.h"

#include <functional>
#include <string>

class TForm;

class TApplication : public TComponent {
public:
    explicit TApplication(TComponent* owner);
    ~TApplication() override;

    // The task entry's title and the caption of the program's message boxes.
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& title) { FTitle = title; }
    // The program's file name as the failure box names it.
    const std::string& ExeName() const { return FExeName; }
    void SetExeName(const std::string& name) { FExeName = name; }

    TForm* MainForm() const { return FMainForm; }
    bool Terminated() const { return FTerminated; }

    // Makes a form of class T owned by the application: sets ref, loads its layout, makes its
    // window and runs its OnCreate. The first form made is the main form.
    template <typename T> void CreateForm(T*& ref) {
        T* form = new T(this);
        ref = form;
        InitForm(form);
    }

    // Shows the main form and runs the message loop until it closes.
    void Run();
    // Waits for and handles one message.
    void HandleMessage();
    // Handles every message pending now.
    void ProcessMessages();
    void Terminate();

    // The box for an exception that left a handler: its message and ".", the title as caption,
    // a stop icon and OK.
    void HandleException(TObject* sender);
    void ShowException(const Exception& e);
    int MessageBox(const std::string& text, const std::string& caption, unsigned flags);

private:
    void InitForm(TForm* form);
    bool ProcessMessage();

    std::string FTitle;
    std::string FExeName = "VANTREL.EXE";
    TForm* FMainForm = nullptr;
    bool FTerminated = false;
};

extern TApplication* Application;

// Runs a program's body with an application object on the running window system. An exception
// that escapes the body (a failure while a form's layout loads) is shown in the "Anwendungsfehler"
// box, and the result is 1; else 0.
int RunApplication(const std::function<void()>& body);
// The text of the failure box for an exception that escaped the program.
std::string ApplicationErrorText(const std::string& className, const std::string& module,
                                 const void* address, const std::string& message);
