#include "platform/Application.h"

#include "platform/Cp932.h"

TApplication* Application = nullptr;

namespace {

// Message texts are narrow text; an exception's is whatever the thrower
// wrote, shown byte for byte as narrow text too. The box is the
// application's: its title, opened for its main form.
void Box(const TApplication& application, const std::string& text, platform::BoxIcon icon)
{
    const std::string title = application.Title();
    TForm* main = application.MainForm();
    const platform::dispatch::ModalScope modal;
    platform::ShowBox(main ? &main->Native() : nullptr, platform::FromCp932(title), platform::FromCp932(text), icon);
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : native_(platform::MakeNativeApplication(argc, argv))
{
    Application = this;
    previousDisplay_ = platform::dispatch::SetExceptionDisplay([this](const std::exception& error) { ShowException(error); });
}

TApplication::~TApplication()
{
    // Forms and their controls go while the window system is still there.
    forms_.clear();
    platform::dispatch::SetExceptionDisplay(std::move(previousDisplay_));
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize()
{}

void TApplication::SetVersionInfo(const std::string& productName, const std::string& version,
                                  const std::string& desktopId)
{
    native_->SetVersionInfo(platform::FromCp932(productName), platform::FromCp932(version),
                            platform::FromCp932(desktopId));
}

void TApplication::SetIcon(const std::string& name)
{
    native_->SetIcon(name);
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form)
{
    TForm* created = form.get();
    if (forms_.empty())
        created->WhenClosed([this] { Terminate(); });
    forms_.push_back(std::move(form));
    created->DoCreate();
}

void TApplication::Run()
{
    if (terminated_ || !MainForm())
        return;
    MainForm()->Show();
    native_->Run();
}

void TApplication::Terminate()
{
    terminated_ = true;
    native_->Quit();
}

void TApplication::ShowException(const std::exception& error)
{
    Box(*this, error.what(), platform::BoxIcon::Error);
}

void ShowMessage(const std::string& text)
{
    if (Application)
        Box(*Application, text, platform::BoxIcon::None);
}
