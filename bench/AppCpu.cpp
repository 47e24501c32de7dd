// The real window with its clock running (or standing) for a while, with no
// person: built as main() builds it, start clicked by the program itself.
//
//   app_cpu [--idle] [--minimized] [--pace=screen|window] SECONDS
//
// Start is clicked half a second after the window is up (not with --idle);
// with --minimized the window is minimised then too, which takes a window
// manager to mean anything. The measured stretch begins half a second later,
// when start-up and the window manager's work are over, and lasts SECONDS:
// CPU seconds, wake-ups, paints of the milliseconds label. --pace chooses what
// paces the timer's frames (platform::qt::SetPacing); by default the platform's
// choice.

#include "platform/Application.h"
#include "tests/support/qt/Native.h"
#include "app/Unit1.h"
#include "tests/app/Controls.h"
#include "bench/WindowMeter.h"

#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    bool idle = false;
    bool minimized = false;
    double seconds = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--idle")
            idle = true;
        else if (argument == "--minimized")
            minimized = true;
        else if (argument == "--pace=screen")
            platform::qt::SetPacing(platform::qt::Pacing::Screen);
        else if (argument == "--pace=window")
            platform::qt::SetPacing(platform::qt::Pacing::Window);
        else
            seconds = std::atof(argv[i]);
    }
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: app_cpu [--idle] [--minimized] [--pace=screen|window] SECONDS\n");
        return 2;
    }

    TApplication application(argc, argv);
    Application->Initialize();
    Application->SetTitle("Ketralune");
    Application->CreateForm(Form1);

    bench::PaintMeter meter(&platform::qt::Widget(controls::MillisecondsLabel(*Form1)));
    bench::Usage from;
    constexpr int kStartMs = 500;
    constexpr int kSettleMs = 1000;
    QTimer::singleShot(kStartMs, Qt::PreciseTimer, qApp, [&] {
        if (!idle)
            QTest::mouseClick(&platform::qt::Widget(controls::StartButton(*Form1)), Qt::LeftButton);
        if (minimized)
            platform::qt::Window(*Form1).showMinimized();
    });
    QTimer::singleShot(kSettleMs, Qt::PreciseTimer, qApp, [&] {
        meter.Reset();
        from = bench::Usage::Now();
    });
    // Precise: a coarse timer may end a long stretch up to 5% late.
    QTimer::singleShot(kSettleMs + static_cast<int>(seconds * 1000), Qt::PreciseTimer, qApp, [&] {
        const bench::Usage to = bench::Usage::Now();
        const std::string name = std::string(idle ? "app_idle" : "app_running") + (minimized ? "_minimized" : "");
        bench::Report(name.c_str(), from, to, meter, &platform::qt::Window(*Form1));
        QCoreApplication::quit();
    });
    Application->Run();
    return 0;
}
