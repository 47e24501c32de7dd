#pragma once

// Every call through which the Win32 backend reads the time or waits for it:
// the tick count (TickCount.cpp) and the timers' pacing (Timer.cpp) make no
// other. Each Windows times these differently (and wine unlike any: it makes
// everything precise to the millisecond), and each takes its own branch of
// this code. So the system's functions are called through a table: the
// system's own, or one a test puts in to run this very code on a model of
// another Windows (tests/support/win32/StockWindows.h).
//
// Times are in units of 100 ns, the system's.

#include "platform/win32/WindowsHeader.h"

#include <cstdint>
#include <mutex>
#include <optional>

namespace platform::win32 {

// The system's functions the timing calls. Those a version may lack
// (QueryInterruptTimePrecise, and winmm's timeBeginPeriod and timeEndPeriod,
// loaded only where needed) are looked up by name through the first three.
struct SystemFunctions {
    HMODULE(WINAPI* getModuleHandle)(LPCWSTR);
    HMODULE(WINAPI* loadLibrary)(LPCWSTR);
    FARPROC(WINAPI* getProcAddress)(HMODULE, LPCSTR);
    BOOL(WINAPI* queryPerformanceCounter)(LARGE_INTEGER*);
    BOOL(WINAPI* queryPerformanceFrequency)(LARGE_INTEGER*);
    ULONGLONG(WINAPI* getTickCount64)();
    HANDLE(WINAPI* createWaitableTimerEx)(LPSECURITY_ATTRIBUTES, LPCWSTR, DWORD, DWORD);
    BOOL(WINAPI* setWaitableTimer)(HANDLE, const LARGE_INTEGER*, LONG, PTIMERAPCROUTINE, LPVOID, BOOL);
    DWORD(WINAPI* waitForMultipleObjects)(DWORD, const HANDLE*, BOOL, DWORD);
    HANDLE(WINAPI* createEvent)(LPSECURITY_ATTRIBUTES, BOOL, BOOL, LPCWSTR);
    HANDLE(WINAPI* createThread)(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE, LPVOID, DWORD, LPDWORD);
    BOOL(WINAPI* closeHandle)(HANDLE);
};

// The system's own.
const SystemFunctions& WindowsFunctions();

class SystemTiming {
public:
    explicit SystemTiming(const SystemFunctions& system);
    SystemTiming(const SystemTiming&) = delete;
    SystemTiming& operator=(const SystemTiming&) = delete;

    // The interrupt time read precisely (QueryInterruptTimePrecise): it goes
    // on counting while the machine sleeps or hibernates. None before
    // Windows 10, which lacks the call.
    std::optional<std::uint64_t> InterruptTimePrecise() const;
    // The performance counter, precise to well under a microsecond.
    std::uint64_t PerformanceCounter() const;
    // The plain tick count in milliseconds (GetTickCount64): it counts sleep,
    // but moves only at the system's clock interrupt, 15.625 ms apart on a
    // stock Windows whatever resolution a program asks for.
    std::uint64_t TickCount64() const;

    // A waitable timer that expires when it is due, not at the next clock
    // interrupt after (CREATE_WAITABLE_TIMER_HIGH_RESOLUTION). Null before
    // Windows 10 version 1803, which refuses the flag.
    HANDLE CreateHighResolutionTimer() const;
    // Due after `relative` from now.
    void SetTimer(HANDLE timer, std::uint64_t relative) const;

    enum class Woken { Stopped, TimerDue, TimedOut };
    // Waits until `stop` is signalled, `timer` (when not null) is due, or
    // `timeoutMs` (INFINITE for none) has passed. A time-out expires at a
    // clock interrupt: 15.625 ms apart unless a higher resolution was asked.
    Woken Wait(HANDLE stop, HANDLE timer, DWORD timeoutMs) const;

    // The system's clock interrupt made 1 ms apart (timeBeginPeriod(1)) and
    // given back (timeEndPeriod(1)). False when it cannot be raised; only a
    // raise that succeeded is given back.
    bool RaiseResolution();
    void LowerResolution();

    // A manual-reset event, not signalled; null where none can be made.
    HANDLE CreateStop() const;
    // A thread of its own for work that waits on the above; null where none
    // can be started.
    HANDLE StartThread(LPTHREAD_START_ROUTINE work, void* context) const;
    // Closes what the three above made.
    void Close(HANDLE handle) const;

private:
    using QueryTime = VOID WINAPI(PULONGLONG);
    using Period = UINT WINAPI(UINT);

    void FindPeriods();

    const SystemFunctions system_;
    QueryTime* const interruptTime_;
    std::uint64_t frequency_;
    std::once_flag periodsFound_;
    Period* beginPeriod_ = nullptr;
    Period* endPeriod_ = nullptr;
};

// The timing in force: the system's unless a test put other functions in.
SystemTiming& Timing();
// Null restores the system's. Returns the functions in force before (null
// for the system's). Set them while no timer of the backend is armed; the
// table must outlive its use.
const SystemFunctions* SetSystemFunctions(const SystemFunctions* system);
// Changes whenever functions are set: state kept about one timing is not
// carried over to the next.
unsigned TimingGeneration();

}  // namespace platform::win32
