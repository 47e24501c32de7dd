#pragma once

// What the window benchmarks measure of their own process: CPU time,
// voluntary context switches (each one a wake-up from waiting for events),
// and how often a label is painted and with how many different texts. Given
// the X server's process id in BENCH_XSERVER_PID, also the CPU time that the
// server spends meanwhile, so that its work for the program's start-up and
// exit stays out of the figure.

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QObject>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QString>

#include <sys/resource.h>
#include <unistd.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>

namespace bench {

// CPU seconds of one thread so far, from the scheduler's nanosecond
// accounting (/proc/PID/task/TID/schedstat); -1 when unknown.
inline double ThreadCpuSeconds(const std::string& schedstat)
{
    double seconds = -1;
    if (FILE* file = std::fopen(schedstat.c_str(), "r")) {
        unsigned long long onCpu = 0;
        if (std::fscanf(file, "%llu", &onCpu) == 1)
            seconds = onCpu / 1e9;
        std::fclose(file);
    }
    return seconds;
}

// The same, of every thread of a process.
inline double ProcessCpuSeconds(const char* pid)
{
    const std::string tasks = std::string("/proc/") + pid + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (!dir)
        return -1;
    double total = 0;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        total += std::max(ThreadCpuSeconds(tasks + "/" + entry->d_name + "/schedstat"), 0.0);
    }
    closedir(dir);
    return total;
}

struct Usage {
    double wallSeconds = 0;
    double userSeconds = 0;
    double systemSeconds = 0;
    long wakeups = 0;
    double xserverSeconds = -1;
    // The main thread's share (-1 when unknown): the rest is the window
    // system's threads (Qt's Wayland plugin reads the compositor's messages on
    // two of its own).
    double mainThreadSeconds = -1;

    double CpuSeconds() const { return userSeconds + systemSeconds; }

    static Usage Now()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
        const char* xserver = std::getenv("BENCH_XSERVER_PID");
        return {static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9, seconds(usage.ru_utime), seconds(usage.ru_stime),
                usage.ru_nvcsw, xserver && *xserver ? ProcessCpuSeconds(xserver) : -1,
                ThreadCpuSeconds("/proc/self/task/" + std::to_string(getpid()) + "/schedstat")};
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
inline void Report(const char* what, const Usage& from, const Usage& to, const PaintMeter& meter, const QWidget* window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double seconds = to.wallSeconds - from.wallSeconds;
    const bool xserver = from.xserverSeconds >= 0 && to.xserverSeconds >= 0;
    std::printf("program=%s seconds=%.2f cpu_s=%.3f user_s=%.3f system_s=%.3f wakeups_per_s=%.1f paints_per_s=%.2f "
                "texts_per_s=%.2f "
                "screen_hz=%.2f",
                what, seconds, to.CpuSeconds() - from.CpuSeconds(), to.userSeconds - from.userSeconds,
                to.systemSeconds - from.systemSeconds, (to.wakeups - from.wakeups) / seconds, meter.Paints() / seconds,
                meter.Changes() / seconds, screen ? screen->refreshRate() : 0.0);
    if (xserver)
        std::printf(" stretch_xserver_cpu_s=%.3f", to.xserverSeconds - from.xserverSeconds);
    if (from.mainThreadSeconds >= 0 && to.mainThreadSeconds >= 0)
        std::printf(" main_thread_cpu_s=%.3f", to.mainThreadSeconds - from.mainThreadSeconds);
    // Whether the window could be seen at the end: a minimised run is only
    // one if the window manager really took the window off the screen.
    const QWindow* handle = window->windowHandle();
    std::printf(" exposed=%d", handle && handle->isExposed() ? 1 : 0);
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace bench
