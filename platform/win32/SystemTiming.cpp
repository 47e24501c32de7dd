#include "platform/win32/SystemTiming.h"

#include "platform/win32/Library.h"

#include <utility>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace platform::win32 {
namespace {

// A function of a system library that older Windows may lack, found when
// first asked for; the library is never unloaded.
template <typename Function>
Function* Find(const wchar_t* library, const char* name, bool load)
{
    return FindFunction<Function*>(load ? LoadLibraryW(library) : GetModuleHandleW(library), name);
}

using QueryTime = VOID WINAPI(PULONGLONG);
using Period = UINT WINAPI(UINT);

class Windows : public SystemTiming {
public:
    std::optional<std::uint64_t> InterruptTimePrecise() override
    {
        // Windows 10 and later: kernel32 names it, kernelbase holds it.
        static QueryTime* const query = [] {
            QueryTime* found = Find<QueryTime>(L"kernel32.dll", "QueryInterruptTimePrecise", false);
            return found ? found : Find<QueryTime>(L"kernelbase.dll", "QueryInterruptTimePrecise", false);
        }();
        if (!query)
            return std::nullopt;
        ULONGLONG time = 0;
        query(&time);
        return time;
    }

    std::uint64_t PerformanceCounter() override
    {
        static const std::uint64_t frequency = [] {
            LARGE_INTEGER f{};
            QueryPerformanceFrequency(&f);
            return f.QuadPart > 0 ? static_cast<std::uint64_t>(f.QuadPart) : 1;
        }();
        LARGE_INTEGER count{};
        QueryPerformanceCounter(&count);
        const auto c = static_cast<std::uint64_t>(count.QuadPart);
        // In two parts: counts times 10^7 would overflow after some weeks.
        return c / frequency * 10'000'000u + c % frequency * 10'000'000u / frequency;
    }

    std::uint64_t TickCount64() override { return GetTickCount64(); }

    HANDLE CreateHighResolutionTimer() override
    {
        return CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    }

    void SetTimer(HANDLE timer, std::uint64_t relative) override
    {
        // Negative: relative to now. Zero would be an absolute time long past.
        LARGE_INTEGER due{};
        due.QuadPart = -static_cast<LONGLONG>(relative ? relative : 1);
        SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
    }

    void CloseTimer(HANDLE timer) override { CloseHandle(timer); }

    Woken Wait(HANDLE stop, HANDLE timer, DWORD timeoutMs) override
    {
        const HANDLE handles[] = {stop, timer};
        switch (WaitForMultipleObjects(timer ? 2 : 1, handles, FALSE, timeoutMs)) {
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

    bool RaiseResolution() override
    {
        // winmm, loaded only where this is needed: before Windows 10 1803.
        static Period* const begin = Find<Period>(L"winmm.dll", "timeBeginPeriod", true);
        return begin && begin(1) == 0;
    }

    void LowerResolution() override
    {
        static Period* const end = Find<Period>(L"winmm.dll", "timeEndPeriod", true);
        if (end)
            end(1);
    }

    std::thread StartThread(std::function<void()> work) override { return std::thread(std::move(work)); }
};

SystemTiming*& Override()
{
    static SystemTiming* timing = nullptr;
    return timing;
}

unsigned& Generation()
{
    static unsigned generation = 0;
    return generation;
}

}  // namespace

SystemTiming& Timing()
{
    static Windows system;
    SystemTiming* timing = Override();
    return timing ? *timing : system;
}

SystemTiming* SetTiming(SystemTiming* timing)
{
    ++Generation();
    return std::exchange(Override(), timing);
}

unsigned TimingGeneration()
{
    return Generation();
}

}  // namespace platform::win32
