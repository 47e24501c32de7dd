#include "Application.h"

#include "Cp932.h"
#include "Form.h"
#include "Modal.h"
#include "Timer.h"

#include <QFont>
#include <QIcon>
#include <QMessageBox>
#include <cstdlib>

TApplication* Application = nullptr;

namespace {

// On X11 Qt puts a window's repainted pixels on the screen through shared
// memory and then waits for the server to have read them: a round trip per
// frame, which wakes the program three times and the server twice. Our
// windows are small and a frame repaints a label or two; sending those pixels
// with the request itself costs both sides less (bench/cpu.sh: about one
// wake-up per frame instead of three, and less CPU for both). Whoever sets
// the variable themselves keeps their choice. Called before the Qt
// application exists, which is when the platform reads it.
int& PreferFlushesWithoutSharedMemory(int& argc)
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    return argc;
}

}  // namespace

TApplication::TApplication(int& argc, char** argv) : qt_(PreferFlushesWithoutSharedMemory(argc), argv)
{
    Application = this;
}

TApplication::~TApplication()
{
    forms_.clear();
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize()
{
    // Forms ask for the Japanese Windows UI faces, which no Linux system has;
    // without a substitute fontconfig falls back to a Latin face and Japanese
    // text comes out in a patchwork of fonts.
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                               {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"),
                               {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP")});
}

void TApplication::SetTitle(std::string title)
{
    title_ = std::move(title);
}

void TApplication::SetVersionInfo(const QString& productName, const QString& version, const QString& desktopId)
{
    QApplication::setApplicationName(productName);
    QApplication::setApplicationVersion(version);
    QGuiApplication::setDesktopFileName(desktopId);
}

void TApplication::SetIcon(const QString& resource)
{
    QApplication::setWindowIcon(QIcon(resource));
}

void TApplication::AdoptForm(std::unique_ptr<TForm> form)
{
    TForm* created = form.get();
    forms_.push_back(std::move(form));
    created->DoCreate();
}

void TApplication::Run()
{
    if (terminated_ || !MainForm())
        return;
    MainForm()->show();
    QApplication::exec();
}

void TApplication::Terminate()
{
    terminated_ = true;
    QMetaObject::invokeMethod(&qt_, &QCoreApplication::quit, Qt::QueuedConnection);
}

void TApplication::ShowException(const std::exception& error)
{
    QMessageBox box(QMessageBox::Critical, platform::FromCp932(title_), QString::fromUtf8(error.what()),
                    QMessageBox::Ok);
    platform::RunModal(box);
}

void TApplication::Dispatch(const std::function<void()>& handler)
{
    if (!handler)
        return;
    struct Running {
        int& depth;
        explicit Running(int& d) : depth(d) { ++depth; }
        ~Running() { --depth; }
    };
    try {
        const Running running(handlerDepth_);
        handler();
    } catch (const std::exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(std::runtime_error("unknown error"));
    }
}

void TApplication::DispatchInput(const std::function<void()>& handler)
{
    TTimer::DeliverDueTicks();
    Dispatch(handler);
}

void TApplication::DeliverDueTicksBetweenHandlers()
{
    if (!HandlerRunning())
        TTimer::DeliverDueTicks();
}

void ShowMessage(const std::string& text)
{
    QMessageBox box(QMessageBox::NoIcon, platform::FromCp932(Application ? Application->Title() : std::string()),
                    platform::FromCp932(text), QMessageBox::Ok);
    platform::RunModal(box);
}

namespace platform {

std::optional<std::string> DisplayProblem()
{
#ifdef _WIN32
    return std::nullopt;
#endif
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    if (set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY"))
        return std::nullopt;
    return "No display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set.\n"
           "Run it from a desktop session, or under a virtual one, e.g.:  xvfb-run -a ketralune";
}

}  // namespace platform
