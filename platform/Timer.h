#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

// A periodic timer whose ticks run on the event loop, between handlers.
//
// Intervals shorter than a frame of the screen tick once per frame: a tick
// more often than the screen can show costs CPU and shows nothing. Precision
// is kept where it is read: before any handler of user input runs, a tick
// that is due is delivered (Application::DispatchInput), so the handler sees
// the state up to that moment.
class TTimer : public QObject {
public:
    explicit TTimer(QObject* owner);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);

    std::function<void()> OnTimer;

    // Delivers one tick of every enabled timer whose interval has passed.
    static void DeliverDueTicks();

    // How often the timer really ticks for the interval asked for.
    static int PeriodFor(int interval);

private:
    void Tick();
    void Restart();

    QTimer timer_;
    QElapsedTimer sinceTick_;
    int interval_ = 1000;
    bool enabled_ = false;
    bool ticking_ = false;
};
