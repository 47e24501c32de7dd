#pragma once

// A model of a stock Windows's timing, put under the Win32 backend's own
// timing code (platform/win32/SystemTiming.h) in place of the system's
// functions for as long as it lives: the backend's branches for each Windows
// run as they would there. Wine makes every timer and count precise to the
// millisecond and has every function; a stock Windows does not, and this
// shows what the program does there.
//
// The model, as Windows documents its behaviour:
// - The clock interrupt comes every 15.625 ms, from time 0 on; every 1 ms
//   while a resolution raised with timeBeginPeriod(1) is outstanding.
// - A wait's time-out expires at the first interrupt at or after it is due;
//   a time-out of 0 and a wait on a handle already signalled end at once,
//   and a wait on a handle that is none (null) fails at once.
// - A waitable timer is due at a negative due time's distance from now; a
//   positive due time is an absolute system time (100 ns since 1601), all of
//   them past for a program. One made with CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
//   expires exactly when due, any other at the interrupt after; a timer made
//   without CREATE_WAITABLE_TIMER_MANUAL_RESET is no longer signalled once a
//   wait has ended on it.
// - The plain tick count (GetTickCount64) moves only at the 15.625 ms
//   interrupt, whatever resolution was asked for. The precise interrupt time
//   and the performance counter are exact.
// - Windows 10 version 1803 and later has every function. Windows 10 before
//   1803 refuses the high-resolution flag (ERROR_INVALID_PARAMETER). Windows
//   7 and 8 refuse it too and lack QueryInterruptTimePrecise (GetProcAddress
//   finds none); the model's Windows 7 is the hardest case: its performance
//   counter (3.579545 MHz, the ACPI timer's) stops while the machine sleeps.
// - kernel32 and kernelbase are loaded; winmm (timeBeginPeriod and
//   timeEndPeriod) is found once LoadLibraryW has loaded it. Windows's
//   reference names kernel32 for QueryInterruptTimePrecise, but no import
//   library lists it, and the kernel32 of some Windows 10 releases does not
//   export it: kernelbase, which holds it, always does. The model exports it
//   from both, or from kernelbase alone.
//
// Time is virtual and moves only when the test moves it: nothing depends on
// how fast the machine runs. The backend's timer threads are real threads;
// the model wakes each at its virtual instant and waits until it waits
// again, and then handles the window thread's messages as its loop would. A
// thread whose waits end at once again and again, time standing still, is
// held to the next clock interrupt, as the processor time it burns would
// carry a real machine's clock on: its wakes are counted, and the test fails
// on them instead of hanging. Make and destroy the model on the window
// thread, with no timer of the backend armed (a test disarms them before it
// ends).

#include "platform/win32/SystemTiming.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <set>

namespace testing_support {

class StockWindows {
public:
    enum class Version { Windows10, Windows10Before1803, Windows7 };
    // Where a Windows that has QueryInterruptTimePrecise exports it.
    enum class Exports { Kernel32AndKernelBase, KernelBaseOnly };

    // 100 ns units, the system's.
    static constexpr std::uint64_t kInterrupt = 156'250;
    static constexpr std::uint64_t kRaisedInterrupt = 10'000;

    // The interrupt time at which the model begins, unless told: some hours
    // after boot, between two interrupts.
    static constexpr std::uint64_t kStart = kInterrupt * 1'000'000 + 3'000;

    explicit StockWindows(Version version, std::uint64_t start = kStart,
                          Exports exports = Exports::Kernel32AndKernelBase);
    StockWindows(Version version, Exports exports);
    ~StockWindows();
    StockWindows(const StockWindows&) = delete;
    StockWindows& operator=(const StockWindows&) = delete;

    // Moves time on; every wait that ends in between ends at its instant,
    // after which the window thread's messages are handled and then
    // `afterEach` runs.
    void Advance(std::chrono::nanoseconds duration, const std::function<void()>& afterEach = {});
    // The same with the window thread busy: its messages wait.
    void AdvanceBlocked(std::chrono::nanoseconds duration);
    // The machine sleeps for this long: no thread runs, and the performance
    // counter of the model's Windows 7 stands still.
    void Sleep(std::chrono::nanoseconds duration);
    // The performance counter leaps ahead of the time, as it did on some
    // multi-processor machines of Windows 7's day.
    void LeapCounter(std::chrono::nanoseconds duration);
    // Until every thread of the backend waits or has ended.
    void Settle();

    // The true time now, in 100 ns.
    std::uint64_t Now() const;
    // Raised resolutions not given back.
    int Raised() const;
    // Resolutions raised in all.
    int Raises() const;
    // Waits of the backend's threads that ended other than by their stop.
    std::uint64_t Wakes() const;
    // Handles the model's functions made that are not closed yet.
    std::size_t OpenHandles() const;

private:
    struct System;
    struct Waiter {
        std::uint64_t wakeAt;
        HANDLE wake;
        bool woken = false;
    };
    struct Timer {
        std::uint64_t due;  // the instant it is signalled from
        bool highResolution;
        bool manualReset;
    };

    void Run(std::chrono::nanoseconds duration, const std::function<void()>* afterEach);
    void SettleLocked(std::unique_lock<std::mutex>& lock);
    std::uint64_t Interrupt() const;
    DWORD WaitFor(DWORD count, const HANDLE* handles, DWORD timeoutMs);
    bool Signalled(HANDLE handle, bool take);

    const Version version_;
    const Exports exports_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t now_;
    std::uint64_t counterBehind_ = 0;  // sleep the performance counter missed
    std::uint64_t counterAhead_ = 0;   // its leaps
    int raised_ = 0;
    int raises_ = 0;
    std::uint64_t wakes_ = 0;
    bool winmmLoaded_ = false;
    int running_ = 0;  // threads neither waiting nor ended
    std::list<Waiter*> waiters_;
    std::map<HANDLE, Timer> timers_;
    std::set<HANDLE> handles_;  // the system's events and threads made here
    std::uintptr_t nextTimer_ = 0;
    const platform::win32::SystemFunctions* previous_;
};

}  // namespace testing_support
