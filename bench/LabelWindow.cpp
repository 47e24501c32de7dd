// The yardsticks for the running clock's CPU cost: a plain Qt window with four
// 12-pixel labels showing hours, minutes, seconds and milliseconds, their
// texts written from a Qt::PreciseTimer of the period given.
//
//   label_window [--minimized] PERIOD_MS SECONDS
//
// With 16 ms it is the bare window repainting four labels at 60 Hz; with
// 1 ms the naive window that sets the texts on every millisecond. Measured as
// app_cpu measures the real window, on the same schedule (the timer starts,
// and with --minimized the window is minimised, half a second after the window
// is up; the stretch begins half a second later).

#include "bench/WindowMeter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    const bool minimized = argc > 1 && std::strcmp(argv[1], "--minimized") == 0;
    const int first = minimized ? 2 : 1;
    if (argc != first + 2 || std::atoi(argv[first]) < 1 || std::atof(argv[first + 1]) <= 0) {
        std::fprintf(stderr, "usage: label_window [--minimized] PERIOD_MS SECONDS\n");
        return 2;
    }
    const int period = std::atoi(argv[first]);
    const double seconds = std::atof(argv[first + 1]);

    QApplication qt(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("label window"));
    window.resize(238, 182);
    // The face the stopwatch's window ends up with, at its size.
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(12);
    window.setFont(font);
    std::array<QLabel*, 4> labels{};
    for (int i = 0; i < 4; ++i) {
        labels[i] = new QLabel(&window);
        labels[i]->setGeometry(8 + 40 * i, 8, 33, 17);
    }

    bench::PaintMeter meter(labels[3]);
    QElapsedTimer clock;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(period);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 ms = clock.elapsed();
        labels[0]->setText(QString::asprintf("%02d", static_cast<int>(ms / 3'600'000 % 100)));
        labels[1]->setText(QString::asprintf("%02d", static_cast<int>(ms / 60'000 % 60)));
        labels[2]->setText(QString::asprintf("%02d", static_cast<int>(ms / 1000 % 60)));
        labels[3]->setText(QString::asprintf("%03d", static_cast<int>(ms % 1000)));
    });

    bench::Usage from;
    constexpr int kStartMs = 500;
    constexpr int kSettleMs = 1000;
    QTimer::singleShot(kStartMs, Qt::PreciseTimer, qApp, [&] {
        clock.start();
        timer.start();
        if (minimized)
            window.showMinimized();
    });
    QTimer::singleShot(kSettleMs, Qt::PreciseTimer, qApp, [&] {
        meter.Reset();
        from = bench::Usage::Now();
    });
    // Precise: a coarse timer may end a long stretch up to 5% late.
    QTimer::singleShot(kSettleMs + static_cast<int>(seconds * 1000), Qt::PreciseTimer, qApp, [&] {
        const bench::Usage to = bench::Usage::Now();
        const std::string name = std::string(period == 1    ? "naive_1ms"
                                             : period == 16 ? "bare_60hz"
                                                            : "label_window")
                                 + (minimized ? "_minimized" : "");
        bench::Report(name.c_str(), from, to, meter, &window);
        QCoreApplication::quit();
    });
    window.show();
    return QApplication::exec();
}
