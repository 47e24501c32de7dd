#pragma once

#include "platform/ToolkitOnly.h"

#include "platform/Dispatch.h"
#include "platform/Form.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The application object: the program's side of the window system, the forms
// it made, the title of every box, and the exception display.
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
    // exception's message and OK. Every handler's escaping exception comes
    // here (platform::dispatch).
    void ShowException(const std::exception& error);

    // For the backend and its tests.
    platform::NativeApplication& Native() const { return *native_; }

private:
    void AdoptForm(std::unique_ptr<TForm> form);

    std::unique_ptr<platform::NativeApplication> native_;
    platform::dispatch::ExceptionDisplay previousDisplay_;
    std::string title_;
    bool terminated_ = false;
    std::vector<std::unique_ptr<TForm>> forms_;
};

extern TApplication* Application;

// The Message box: modal, centred on the screen, captioned with the
// application title, the text, no icon, one OK button; without an
// application object, nothing.
void ShowMessage(const std::string& text);
