#include "platform/Backend.h"

#include "platform/qt/Native.h"
#include "platform/qt/Text.h"

#include <QApplication>
#include <QFont>
#include <QIcon>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// On X11 Qt puts a window's repainted pixels on the screen through shared
// memory and then waits for the server to have read them: a round trip per
// frame, which wakes the program three times and the server twice. Our
// windows are small and a frame repaints a label or two; sending those pixels
// with the request itself costs both sides less (bench/cpu.sh: about one
// wake-up per frame instead of three, and less CPU for both). Whoever sets
// the variable themselves keeps their choice. Read by the platform when the
// Qt application is made, so set before.
void PreferFlushesWithoutSharedMemory()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

struct HeldMessage {
    QtMsgType type;
    QString text;
};

std::string g_program;
QtMessageHandler g_previousHandler = nullptr;
std::vector<HeldMessage> g_heldMessages;

// While Qt opens the display its warnings are held back: when it cannot, it
// prints a page of advice (reinstall the application) and aborts with a core
// dump. We say in two lines what went wrong and exit instead.
void HoldStartupMessage(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type != QtFatalMsg) {
        g_heldMessages.push_back({type, text});
        return;
    }
    const std::string said = g_program + ": " + platform::qt::UnreachableDisplayProblem(g_program) + "\n";
    std::fputs(said.c_str(), stderr);
    std::fflush(stderr);
    // Straight out: Qt is half set up and no destructor may run on it.
    std::_Exit(1);
}

std::string BaseName(const char* path)
{
    const std::string name = path && *path ? path : "application";
    return name.substr(name.find_last_of('/') + 1);
}

// Set up before the Qt application and ended once it is made: it settles
// what Qt reads as it starts, and turns a display that cannot be opened into
// words and an exit code.
class StartupGuard {
public:
    explicit StartupGuard(const char* program)
    {
        PreferFlushesWithoutSharedMemory();
        g_program = BaseName(program);
        g_heldMessages.clear();
        g_previousHandler = qInstallMessageHandler(HoldStartupMessage);
    }

    void End()
    {
        qInstallMessageHandler(g_previousHandler);
        // The display is open: what Qt said on the way is passed on as usual.
        for (const auto& message : std::exchange(g_heldMessages, {}))
            qt_message_output(message.type, QMessageLogContext(), message.text);
    }
};

}  // namespace

namespace platform::qt {
namespace {

class Application : public NativeApplication {
public:
    Application(int& argc, char** argv) : startupGuard_(argc > 0 ? argv[0] : nullptr), qt_(argc, argv)
    {
        startupGuard_.End();
        // Forms ask for the Japanese Windows UI faces, which no Linux system
        // has; without a substitute fontconfig falls back to a Latin face and
        // Japanese text comes out in a patchwork of fonts.
        QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"),
                                   {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
        QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"),
                                   {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans Mono CJK JP")});
    }

    void SetVersionInfo(std::u16string_view productName, std::u16string_view version,
                        std::u16string_view desktopId) override
    {
        QApplication::setApplicationName(ToQString(productName));
        QApplication::setApplicationVersion(ToQString(version));
        QGuiApplication::setDesktopFileName(ToQString(desktopId));
    }

    void SetIcon(const std::string& name) override { QApplication::setWindowIcon(QIcon(IconResource(name))); }
    void Run() override { QApplication::exec(); }
    void Quit() override { QCoreApplication::quit(); }

private:
    StartupGuard startupGuard_;
    QApplication qt_;
};

}  // namespace
}  // namespace platform::qt

std::unique_ptr<platform::NativeApplication> platform::MakeNativeApplication(int& argc, char** argv)
{
    return std::make_unique<qt::Application>(argc, argv);
}

void platform::SystemBeep()
{
    QApplication::beep();
}

namespace platform {

namespace {

const char* Setting(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

std::string HowToGetADisplay(const std::string& program)
{
    return "Run it from a desktop session, or under a virtual display (Debian packages xvfb and xauth), e.g.:  "
           "xvfb-run -a "
           + program;
}

}  // namespace

std::optional<std::string> DisplayProblem(const std::string& program)
{
    if (Setting("QT_QPA_PLATFORM") || Setting("DISPLAY") || Setting("WAYLAND_DISPLAY"))
        return std::nullopt;
    return "No display to open a window on: neither DISPLAY nor WAYLAND_DISPLAY is set.\n" + HowToGetADisplay(program);
}

}  // namespace platform

namespace platform::qt {

std::string UnreachableDisplayProblem(const std::string& program)
{
    std::string which = "the display";
    if (const char* platform = Setting("QT_QPA_PLATFORM"))
        which = std::string("the display platform \"") + platform + "\"";
    else if (const char* x11 = Setting("DISPLAY"))
        which = std::string("the display \"") + x11 + "\"";
    else if (const char* wayland = Setting("WAYLAND_DISPLAY"))
        which = std::string("the Wayland display \"") + wayland + "\"";
    return "cannot open " + which + ": no display server answers there, or it refused the connection.\n"
           + HowToGetADisplay(program);
}

}  // namespace platform::qt
