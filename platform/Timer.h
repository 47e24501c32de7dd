#pragma once

#include "platform/Component.h"
#include "platform/Native.h"

#include <functional>
#include <memory>

// A periodic timer whose ticks run on the event loop, between handlers.
//
// Intervals shorter than a frame of the screen tick once per frame: a tick
// more often than the screen can show costs CPU and shows nothing. Precision
// is kept where it is read: before any handler of user input runs, a tick
// that is due is delivered (TApplication::DispatchInput), so the handler sees
// the state up to that moment. Whether a tick is due is measured on
// platform::GetTickCount(), the clock the tick handlers themselves read, so
// the two never disagree.
class TTimer : public TComponent {
public:
    explicit TTimer(TForm* owner);
    ~TTimer() override;

    bool Enabled() const;
    void SetEnabled(bool on);
    int Interval() const;
    void SetInterval(int milliseconds);

    // For a timer whose ticks only bring its window's display up to date:
    // while the window cannot be seen (hidden, minimised) the timer does not
    // wake the process at all. What reads the state in the meantime still
    // gets it current, because a due tick is delivered first: before input,
    // before a screen reader reads a control, and when the window can be seen
    // again, before it is drawn.
    bool PausedWhileHidden() const;
    void SetPausedWhileHidden(bool on);
    // Whether the timer is waking the process now: enabled, and not resting
    // because its window cannot be seen.
    bool Waking() const;

    std::function<void()> OnTimer;

    // Delivers one tick of every enabled timer whose interval has passed.
    static void DeliverDueTicks();

    // How often the timer really ticks for the interval asked for, in whole
    // milliseconds (a 60 Hz frame gives 16).
    static int PeriodFor(int interval);

    // For the backend and its tests.
    platform::NativeTimer& Native() const { return *native_; }

private:
    std::unique_ptr<platform::NativeTimer> native_;
};
