#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>

class QWidget;
class QWindow;

// A periodic timer whose ticks run on the event loop, between handlers.
//
// Intervals shorter than a frame of the screen tick once per frame: a tick
// more often than the screen can show costs CPU and shows nothing. Frames are
// counted at the screen's own refresh rate, not in whole milliseconds, so a
// 60 Hz screen gets 60 ticks a second and not 62.5. Precision is kept where
// it is read: before any handler of user input runs, a tick that is due is
// delivered (Application::DispatchInput), so the handler sees the state up to
// that moment.
//
// Whether a tick is due is measured on platform::GetTickCount(), the clock that the
// tick handlers themselves read, so the two can never disagree.
class TTimer : public QObject {
public:
    explicit TTimer(QObject* owner);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);

    // For a timer whose ticks only bring its window's display up to date:
    // while the window cannot be seen (hidden, minimised, on another desktop)
    // the timer does not wake the process at all. What reads the state in the
    // meantime still gets it current, because a due tick is delivered first:
    // before input, before a screen reader reads a control
    // (TApplication::DeliverDueTicksBetweenHandlers), and when the window can
    // be seen again, before its first paint.
    bool PausedWhileHidden() const { return pauseWhileHidden_; }
    void SetPausedWhileHidden(bool on);
    // Whether the timer is waking the process now: enabled, and not resting
    // because its window cannot be seen.
    bool Waking() const { return timer_.isActive() || frameRequested_; }

    std::function<void()> OnTimer;

    // Delivers one tick of every enabled timer whose interval has passed.
    static void DeliverDueTicks();

    // How often the timer really ticks for the interval asked for, in whole
    // milliseconds (a 60 Hz frame gives 16).
    static int PeriodFor(int interval);

    // What paces the ticks of intervals shorter than a frame. Screen: a timer
    // at the screen's refresh rate. Window: the window's own frame clock
    // (QWindow::requestUpdate), on platforms where it follows the display.
    // Automatic picks Window where the platform is known to pace update
    // requests by the display and Screen elsewhere (on X11 an update request
    // is answered after a fixed 5 ms, which is not a frame).
    enum class Pacing { Automatic, Screen, Window };
    static void SetPacing(Pacing pacing);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Tick();
    void OnFrame();
    bool Due() const;
    bool Shown() const;
    void ShownMayHaveChanged(bool aboutToPaint);
    void Schedule(bool restartFrames);
    void ArmForNextFrame();
    bool WindowPaced() const;
    void WatchWindow();
    std::int64_t PeriodNs() const;

    QTimer timer_;
    QPointer<QWidget> topLevel_;
    QPointer<QWindow> window_;
    std::uint32_t lastTick_ = 0;  // GetTickCount() at the last tick or at enabling
    std::int64_t nextFrameNs_ = 0;
    int interval_ = 1000;
    bool enabled_ = false;
    bool ticking_ = false;
    bool pauseWhileHidden_ = false;
    bool frameRequested_ = false;
    bool shown_ = false;
};
