#pragma once

// Every call through which the Win32 backend reads the time or waits for it:
// the tick count (TickCount.cpp) and the timers' pacing (Timer.cpp) make no
// other. A stock Windows times these very differently from wine (which makes
// everything precise to the millisecond), so tests put a model of a stock
// Windows behind this seam (tests/support/win32/StockWindows.h).
//
// Times are in units of 100 ns, the system's own.

#include "platform/win32/WindowsHeader.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <thread>

namespace platform::win32 {

class SystemTiming {
public:
    virtual ~SystemTiming() = default;

    // The interrupt time read precisely (QueryInterruptTimePrecise): it goes
    // on counting while the machine sleeps or hibernates. None before
    // Windows 10, which lacks the call.
    virtual std::optional<std::uint64_t> InterruptTimePrecise() = 0;
    // The performance counter (QueryPerformanceCounter), precise to well
    // under a microsecond.
    virtual std::uint64_t PerformanceCounter() = 0;
    // The plain tick count in milliseconds (GetTickCount64): it counts sleep,
    // but moves only at the system's clock interrupt, 15.625 ms apart on a
    // stock Windows whatever resolution a program asks for.
    virtual std::uint64_t TickCount64() = 0;

    // A waitable timer that expires when it is due, not at the next clock
    // interrupt after (CREATE_WAITABLE_TIMER_HIGH_RESOLUTION). Null before
    // Windows 10 version 1803, which refuses the flag.
    virtual HANDLE CreateHighResolutionTimer() = 0;
    // Due after `relative` from now.
    virtual void SetTimer(HANDLE timer, std::uint64_t relative) = 0;
    virtual void CloseTimer(HANDLE timer) = 0;

    enum class Woken { Stopped, TimerDue, TimedOut };
    // Waits until `stop` is signalled, `timer` (when not null) is due, or
    // `timeoutMs` (INFINITE for none) has passed. A time-out expires at a
    // clock interrupt: 15.625 ms apart unless a higher resolution was asked.
    virtual Woken Wait(HANDLE stop, HANDLE timer, DWORD timeoutMs) = 0;

    // The system's clock interrupt made 1 ms apart (timeBeginPeriod(1)) and
    // given back (timeEndPeriod(1)). False when it cannot be raised.
    virtual bool RaiseResolution() = 0;
    virtual void LowerResolution() = 0;

    // A thread of its own for work that waits on the above.
    virtual std::thread StartThread(std::function<void()> work) = 0;
};

// The timing in force: the system's unless a test set another.
SystemTiming& Timing();
// Null restores the system's. Returns the timing set before (null for the
// system's). Set it while no timer of the backend is armed.
SystemTiming* SetTiming(SystemTiming* timing);
// Changes whenever a timing is set: state kept about one timing is not
// carried over to the next (which may live at the same address).
unsigned TimingGeneration();

}  // namespace platform::win32
