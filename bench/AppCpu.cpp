// The real window with its clock running (or standing) for a while, with no
// person: built as main() builds it, start clicked by the program itself.
//
//   app_cpu [--idle] SECONDS
//
// Measures from the click (or, with --idle, from the same moment without a
// click) to the end: CPU seconds, wake-ups, paints of the milliseconds label.

#include "Application.h"
#include "Unit1.h"
#include "WindowMeter.h"

#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    bool idle = false;
    double seconds = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--idle") == 0)
            idle = true;
        else
            seconds = std::atof(argv[i]);
    }
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: app_cpu [--idle] SECONDS\n");
        return 2;
    }

    TApplication application(argc, argv);
    Application->Initialize();
    Application->SetTitle("Ketralune");
    Application->CreateForm(Form1);

    bench::PaintMeter meter(Form1->Label4);
    bench::Usage from;
    // The first paints of the window are start-up, not the clock: begin once
    // they are done.
    constexpr int kSettleMs = 500;
    QTimer::singleShot(kSettleMs, Qt::PreciseTimer, qApp, [&] {
        meter.Reset();
        from = bench::Usage::Now();
        if (!idle)
            QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    });
    // Precise: a coarse timer may end a long stretch up to 5% late.
    QTimer::singleShot(kSettleMs + static_cast<int>(seconds * 1000), Qt::PreciseTimer, qApp, [&] {
        const bench::Usage to = bench::Usage::Now();
        bench::Report(idle ? "app_idle" : "app_running", from, to, meter);
        QCoreApplication::quit();
    });
    Application->Run();
    return 0;
}
