#pragma once

#include "platform/ToolkitOnly.h"

#include "platform/Component.h"
#include "platform/Form.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

// A periodic timer whose ticks run on the event loop, between handlers: never
// inside a running handler, nor inside its own (while its exception is on
// screen, say).
//
// Intervals shorter than a frame of the screen tick once per frame: a tick
// more often than the screen can show costs CPU and shows nothing. Precision
// is kept where it is read: a tick that is due is delivered first
// (platform/Dispatch.h: the due work). Whether a tick is due is measured on
// platform::GetTickCount(), the clock the tick handlers themselves read, so
// the two never disagree.
class TTimer : private platform::TimerEvents, public TComponent, private TForm::SeenListener {
public:
    explicit TTimer(TForm* owner);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    int Interval() const { return interval_; }
    // At least 1 ms.
    void SetInterval(int milliseconds);

    // For a timer whose ticks only bring its window's display up to date:
    // while the window cannot be seen (hidden, minimised) the timer does not
    // wake the process at all. What reads the state in the meantime still
    // gets it current, the due tick first; and when the window can be seen
    // again, before it is drawn.
    bool PausedWhileHidden() const { return pausedWhileHidden_; }
    void SetPausedWhileHidden(bool on);
    // Whether the window system's timer is armed for it now: enabled, and
    // not resting because its window cannot be seen.
    bool Waking() const { return armed_; }
    // How often it asks the window system to wake it: its interval, or the
    // frame period of its window's display when that is longer. It follows
    // the window to another display, and the display to another rate.
    std::chrono::nanoseconds Period() const;

    std::function<void()> OnTimer;

    // Delivers one tick of every enabled timer whose interval has passed.
    static void DeliverDueTicks();

private:
    bool Due() const;
    bool Seen() const;
    void Fired() override;
    void Tick();
    void Rearm(bool restart);
    void SeenMayHaveChanged(bool aboutToPaint) override;
    void DisplayChanged() override;
    std::chrono::nanoseconds PeriodNow() const;

    std::unique_ptr<platform::NativeTimer> native_;
    int interval_ = 1000;
    bool enabled_ = false;
    bool pausedWhileHidden_ = false;
    bool armed_ = false;
    bool ticking_ = false;
    bool wasSeen_ = true;
    std::chrono::nanoseconds armedPeriod_{0};
    std::uint32_t lastTick_ = 0;  // GetTickCount() at the last tick or at enabling
};
