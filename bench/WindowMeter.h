#pragma once

// What the window benchmarks measure of their own process: CPU time,
// voluntary context switches (each one a wake-up from waiting for events),
// and how often a label is painted and with how many different texts.

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QObject>
#include <QScreen>
#include <QString>

#include <sys/resource.h>
#include <time.h>

#include <cstdio>

namespace bench {

struct Usage {
    double wallSeconds = 0;
    double userSeconds = 0;
    double systemSeconds = 0;
    long wakeups = 0;

    double CpuSeconds() const { return userSeconds + systemSeconds; }

    static Usage Now()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
        return {static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9, seconds(usage.ru_utime), seconds(usage.ru_stime),
                usage.ru_nvcsw};
    }
};

// Counts the paints of one label and the paints that show a text it has not
// painted just before: the rate at which the user sees the display change.
class PaintMeter : public QObject {
public:
    explicit PaintMeter(QLabel* label) : label_(label) { label->installEventFilter(this); }

    void Reset()
    {
        paints_ = 0;
        changes_ = 0;
    }
    long Paints() const { return paints_; }
    long Changes() const { return changes_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == label_ && event->type() == QEvent::Paint) {
            ++paints_;
            if (label_->text() != lastPainted_) {
                ++changes_;
                lastPainted_ = label_->text();
            }
        }
        return false;
    }

private:
    QLabel* label_;
    QString lastPainted_;
    long paints_ = 0;
    long changes_ = 0;
};

// One line of key=value pairs, read by bench/cpu.sh. Rates are per second of
// the stretch as it really lasted.
inline void Report(const char* what, const Usage& from, const Usage& to, const PaintMeter& meter)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double seconds = to.wallSeconds - from.wallSeconds;
    std::printf("program=%s seconds=%.2f cpu_s=%.3f user_s=%.3f system_s=%.3f wakeups_per_s=%.1f paints_per_s=%.1f texts_per_s=%.1f "
                "screen_hz=%.1f\n",
                what, seconds, to.CpuSeconds() - from.CpuSeconds(), to.userSeconds - from.userSeconds,
                to.systemSeconds - from.systemSeconds, (to.wakeups - from.wakeups) / seconds,
                meter.Paints() / seconds, meter.Changes() / seconds, screen ? screen->refreshRate() : 0.0);
    std::fflush(stdout);
}

}  // namespace bench
