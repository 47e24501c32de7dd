#include "platform/win32/SystemTiming.h"

#include "platform/win32/Library.h"

#include <memory>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace platform::win32 {
namespace {

HMODULE WINAPI GetModule(LPCWSTR name)
{
    return GetModuleHandleW(name);
}

HMODULE WINAPI LoadModule(LPCWSTR name)
{
    return LoadLibraryW(name);
}

HANDLE WINAPI MakeEvent(LPSECURITY_ATTRIBUTES security, BOOL manual, BOOL signalled, LPCWSTR name)
{
    return CreateEventW(security, manual, signalled, name);
}

}  // namespace

const SystemFunctions& WindowsFunctions()
{
    static const SystemFunctions windows{
        GetModule,
        LoadModule,
        GetProcAddress,
        QueryPerformanceCounter,
        QueryPerformanceFrequency,
        GetTickCount64,
        CreateWaitableTimerExW,
        SetWaitableTimer,
        WaitForMultipleObjects,
        MakeEvent,
        CreateThread,
        CloseHandle,
    };
    return windows;
}

SystemTiming::SystemTiming(const SystemFunctions& system)
    : system_(system),
      // Windows 10 and later: kernel32 names it, kernelbase holds it.
      interruptTime_([&system] {
          for (const wchar_t* library : {L"kernel32.dll", L"kernelbase.dll"})
              if (const HMODULE module = system.getModuleHandle(library))
                  if (const auto found = FindFunction<QueryTime*>(system.getProcAddress, module, "QueryInterruptTimePrecise"))
                      return found;
          return static_cast<QueryTime*>(nullptr);
      }())
{
    LARGE_INTEGER frequency{};
    system_.queryPerformanceFrequency(&frequency);
    frequency_ = frequency.QuadPart > 0 ? static_cast<std::uint64_t>(frequency.QuadPart) : 1;
}

std::optional<std::uint64_t> SystemTiming::InterruptTimePrecise() const
{
    if (!interruptTime_)
        return std::nullopt;
    ULONGLONG time = 0;
    interruptTime_(&time);
    return time;
}

std::uint64_t SystemTiming::PerformanceCounter() const
{
    LARGE_INTEGER count{};
    system_.queryPerformanceCounter(&count);
    const auto c = static_cast<std::uint64_t>(count.QuadPart);
    // In two parts: counts times 10^7 would overflow after some weeks.
    return c / frequency_ * 10'000'000u + c % frequency_ * 10'000'000u / frequency_;
}

std::uint64_t SystemTiming::TickCount64() const
{
    return system_.getTickCount64();
}

HANDLE SystemTiming::CreateHighResolutionTimer() const
{
    return system_.createWaitableTimerEx(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
}

void SystemTiming::SetTimer(HANDLE timer, std::uint64_t relative) const
{
    // Negative: relative to now. A positive time is an absolute one, long
    // past: the timer would stay signalled and its thread never sleep.
    LARGE_INTEGER due{};
    due.QuadPart = -static_cast<LONGLONG>(relative ? relative : 1);
    system_.setWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
}

SystemTiming::Woken SystemTiming::Wait(HANDLE stop, HANDLE timer, DWORD timeoutMs) const
{
    // A null handle fails the wait at once: before Windows 10 1803 there is
    // no timer to wait on.
    const HANDLE handles[] = {stop, timer};
    switch (system_.waitForMultipleObjects(timer ? 2 : 1, handles, FALSE, timeoutMs)) {
    case WAIT_OBJECT_0 + 1:
        return Woken::TimerDue;
    case WAIT_TIMEOUT:
        return Woken::TimedOut;
    default:
        // Stopped, or a wait that cannot be made: either way the waiting
        // ends rather than spinning.
        return Woken::Stopped;
    }
}

void SystemTiming::FindPeriods()
{
    // winmm, loaded only where this is needed: before Windows 10 1803.
    std::call_once(periodsFound_, [this] {
        if (const HMODULE winmm = system_.loadLibrary(L"winmm.dll")) {
            beginPeriod_ = FindFunction<Period*>(system_.getProcAddress, winmm, "timeBeginPeriod");
            endPeriod_ = FindFunction<Period*>(system_.getProcAddress, winmm, "timeEndPeriod");
        }
    });
}

bool SystemTiming::RaiseResolution()
{
    FindPeriods();
    // The call answers with an error code, TIMERR_NOERROR (0) when raised,
    // not with a BOOL.
    constexpr UINT raised = 0;
    return beginPeriod_ && endPeriod_ && beginPeriod_(1) == raised;
}

void SystemTiming::LowerResolution()
{
    FindPeriods();
    if (endPeriod_)
        endPeriod_(1);
}

HANDLE SystemTiming::CreateStop() const
{
    return system_.createEvent(nullptr, TRUE, FALSE, nullptr);
}

HANDLE SystemTiming::StartThread(LPTHREAD_START_ROUTINE work, void* context) const
{
    return system_.createThread(nullptr, 0, work, context, 0, nullptr);
}

void SystemTiming::Close(HANDLE handle) const
{
    system_.closeHandle(handle);
}

namespace {

struct InForce {
    const SystemFunctions* system = nullptr;
    std::unique_ptr<SystemTiming> timing;
    unsigned generation = 0;
};

InForce& Current()
{
    static InForce current;
    return current;
}

}  // namespace

SystemTiming& Timing()
{
    InForce& current = Current();
    if (!current.timing)
        current.timing = std::make_unique<SystemTiming>(current.system ? *current.system : WindowsFunctions());
    return *current.timing;
}

const SystemFunctions* SetSystemFunctions(const SystemFunctions* system)
{
    InForce& current = Current();
    ++current.generation;
    current.timing.reset();
    const SystemFunctions* previous = current.system;
    current.system = system;
    return previous;
}

unsigned TimingGeneration()
{
    return Current().generation;
}

}  // namespace platform::win32
