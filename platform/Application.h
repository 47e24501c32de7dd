#pragma once

#include "platform/Form.h"
#include "platform/Native.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The application object: owns the window system's side of the program and
// the forms, runs the event loop, and is the one place where a handler's
// exception is caught.
class TApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize();

    // Narrow text; it captions every Message and the exception display.
    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }

    // What the desktop learns of the application: its name and version, the
    // name its launcher entry is installed under, and its icon by name.
    void SetVersionInfo(const std::string& productName, const std::string& version, const std::string& desktopId);
    void SetIcon(const std::string& name);

    // Builds the form, then lets it run its OnCreate. The first form created
    // is the main form: closing it ends Run().
    template <class Form>
    void CreateForm(Form*& reference)
    {
        auto form = std::make_unique<Form>();
        reference = form.get();
        AdoptForm(std::move(form));
    }

    TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }

    // Shows the main form and runs the event loop until it closes.
    void Run();
    // Ends the event loop at its next turn (or keeps Run from starting it).
    void Terminate();
    bool Terminated() const { return terminated_; }

    // The exception display: a modal box with the title, an error icon, the
    // exception's message and OK.
    void ShowException(const std::exception& error);

    // Runs an event handler. Nothing it throws crosses into the window
    // system: it is shown with ShowException and the event loop goes on.
    void Dispatch(const std::function<void()>& handler);
    // As Dispatch, for a handler of user input: a timer tick that is due is
    // delivered first, so the handler sees everything up to this moment.
    void DispatchInput(const std::function<void()>& handler);
    // Whether a handler is running (one that opened a modal box counts).
    bool HandlerRunning() const { return handlerDepth_ > 0; }
    // For whoever reads what a window shows from outside the handlers, e.g. a
    // screen reader: delivers the timer ticks that are due, so the reader
    // gets the state of this moment. Does nothing while a handler runs, which
    // sees the state it is making and never another handler inside it.
    void DeliverDueTicksBetweenHandlers();

    // For the backend and its tests.
    platform::NativeApplication& Native() const { return *native_; }

private:
    void AdoptForm(std::unique_ptr<TForm> form);

    std::unique_ptr<platform::NativeApplication> native_;
    std::string title_;
    bool terminated_ = false;
    int handlerDepth_ = 0;
    std::vector<std::unique_ptr<TForm>> forms_;
};

extern TApplication* Application;

// The Message box: modal, centred on the screen, captioned with the
// application title, the text, no icon, one OK button.
void ShowMessage(const std::string& text);

namespace platform {

// Why no window can be opened here, or nothing when one can: the start-up
// says so in words rather than letting the window system abort.
std::optional<std::string> DisplayProblem(const std::string& program);

}  // namespace platform
