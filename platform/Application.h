#pragma once

#include <QApplication>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TForm;

// The application object: owns the Qt application and the forms, runs the
// event loop, and is the one place where a handler's exception is caught.
class TApplication {
public:
    TApplication(int& argc, char** argv);
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    void Initialize();

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title);

    // What the desktop learns of the application: its name and version, the
    // name its launcher entry is installed under, and its icon.
    void SetVersionInfo(const QString& productName, const QString& version, const QString& desktopId);
    void SetIcon(const QString& resource);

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

    // Runs an event handler. Nothing it throws crosses into Qt: it is shown
    // with ShowException and the event loop goes on.
    void Dispatch(const std::function<void()>& handler);
    // As Dispatch, for a handler of user input: a timer tick that is due is
    // delivered first, so the handler sees everything up to this moment.
    void DispatchInput(const std::function<void()>& handler);
    // Whether a handler is running (one opened a modal box counts as running).
    bool HandlerRunning() const { return handlerDepth_ > 0; }
    // For whoever reads what a window shows from outside the handlers, e.g. a
    // screen reader: delivers the timer ticks that are due, so the reader
    // gets the state of this moment. Does nothing while a handler runs, which
    // sees the state it is making and never another handler inside it.
    void DeliverDueTicksBetweenHandlers();

private:
    void AdoptForm(std::unique_ptr<TForm> form);

    // Set up before qt_ and ended in the constructor's body: it settles what
    // Qt reads as it starts, and turns a display that cannot be opened into
    // words and an exit code.
    class StartupGuard {
    public:
        explicit StartupGuard(const char* program);
        void End();
    } startupGuard_;
    QApplication qt_;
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
// says so in words rather than letting the toolkit abort.
std::optional<std::string> DisplayProblem(const std::string& program);

// Said when a display is named but cannot be opened: no server answers
// there, or it refused the connection.
std::string UnreachableDisplayProblem(const std::string& program);

}  // namespace platform
