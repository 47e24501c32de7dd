/*
 * Puts a simulated Windows clock behind the backend's system function table, so that tests move
 * time by hand. Constructing a model installs the table; backend calls then land in System's
 * static functions, which reach the model through a global pointer and work on its state under one
 * mutex. A backend thread that waits is listed as a waiter with the time it should wake, and
 * really blocks on an event. The test thread's Advance calls move the clock from one wake time to
 * the next, letting the threads come to rest in between. Events and threads are real system
 * objects, while waitable timers exist as entries in a map.
 */
#include "tests/support/win32/StockWindows.h"

#include "tests/support/win32/Native.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>
#include <wchar.h>

#ifndef CREATE_WAITABLE_TIMER_MANUAL_RESET
#define CREATE_WAITABLE_TIMER_MANUAL_RESET 0x00000001
#endif
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace testing_support {
namespace {

// Marks a timer that is not set and a wait without a time limit. As the largest value it drops out
// of any std::min and compares later than the clock.
constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
// The system time (100 ns since 1601) at interrupt time 0: 1 January 2024.
constexpr std::uint64_t kBoot = 133'485'408'000'000'000;
// Waits that end at once, time standing still, before the model holds the
// thread to the next interrupt.
constexpr unsigned kSpinLimit = 1000;
constexpr UINT kNoError = 0;
constexpr UINT kCannotDo = 97;  // TIMERR_NOCANDO

// Converts to the clock's units of 100 ns and drops the remainder: 250 ns gives 2. The duration
// must not be negative, since the cast would wrap it to a huge time.
std::uint64_t Units(std::chrono::nanoseconds duration)
{
    return static_cast<std::uint64_t>(duration.count()) / 100u;
}

// The next multiple of step at or after time: with step 100, 250 gives 300 and 300 stays 300.
std::uint64_t RoundUp(std::uint64_t time, std::uint64_t step)
{
    return (time + step - 1) / step * step;
}

// The system's function signatures leave no room for a context pointer, so the static functions
// find their model here. It is set before the table is installed and cleared after the old table
// is back.
StockWindows* live = nullptr;

// Modules of the model's own, never handed to the system.
const HMODULE kKernel32 = reinterpret_cast<HMODULE>(std::uintptr_t{0x7A100000});
const HMODULE kKernelBase = reinterpret_cast<HMODULE>(std::uintptr_t{0x7A200000});
const HMODULE kWinmm = reinterpret_cast<HMODULE>(std::uintptr_t{0x7A300000});
constexpr std::uintptr_t kFirstTimer = 0x7B000000;

// The immediate wakes of this thread at one instant.
struct Spin {
    std::uint64_t at = kNever;
    unsigned count = 0;
};
thread_local Spin spin;

}  // namespace

// The model's functions, as the backend's table names them.
struct StockWindows::System {
    static StockWindows& Model() { return *live; }

    // Called with mutex_ held. winmm.dll is found only once loadLibrary has marked it as loaded;
    // names compare without regard to case.
    static HMODULE Module(LPCWSTR name)
    {
        StockWindows& model = Model();
        if (_wcsicmp(name, L"kernel32.dll") == 0)
            return kKernel32;
        if (_wcsicmp(name, L"kernelbase.dll") == 0)
            return kKernelBase;
        if (_wcsicmp(name, L"winmm.dll") == 0 && model.winmmLoaded_)
            return kWinmm;
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }

    static HMODULE WINAPI getModuleHandle(LPCWSTR name)
    {
        std::lock_guard lock(Model().mutex_);
        return Module(name);
    }

    static HMODULE WINAPI loadLibrary(LPCWSTR name)
    {
        StockWindows& model = Model();
        std::lock_guard lock(model.mutex_);
        if (_wcsicmp(name, L"winmm.dll") == 0)
            model.winmmLoaded_ = true;
        return Module(name);
    }

    // QueryInterruptTimePrecise is found in kernelbase always, but in kernel32 only if the model
    // was built that way, and on Windows7 in neither. These functions are not in kTable, so a
    // caller gets them through this lookup.
    static FARPROC WINAPI getProcAddress(HMODULE module, LPCSTR name)
    {
        const auto is = [name](const char* wanted) { return std::strcmp(name, wanted) == 0; };
        void (*found)() = nullptr;
        const bool exports = module == kKernelBase
                             || (module == kKernel32 && Model().exports_ == Exports::Kernel32AndKernelBase);
        if (exports && is("QueryInterruptTimePrecise") && Model().version_ != Version::Windows7)
            found = reinterpret_cast<void (*)()>(queryInterruptTimePrecise);
        else if (module == kWinmm && is("timeBeginPeriod"))
            found = reinterpret_cast<void (*)()>(timeBeginPeriod);
        else if (module == kWinmm && is("timeEndPeriod"))
            found = reinterpret_cast<void (*)()>(timeEndPeriod);
        if (!found)
            SetLastError(ERROR_PROC_NOT_FOUND);
        return reinterpret_cast<FARPROC>(found);
    }

    static VOID WINAPI queryInterruptTimePrecise(PULONGLONG time)
    {
        std::lock_guard lock(Model().mutex_);
        *time = Model().now_;
    }

    // While raised_ is above 0, Interrupt() gives the finer step, which affects timers set and
    // waits begun from then on. Due times already rounded stay as they are.
    static UINT WINAPI timeBeginPeriod(UINT period)
    {
        StockWindows& model = Model();
        std::lock_guard lock(model.mutex_);
        if (period < 1)
            return kCannotDo;
        ++model.raised_;
        ++model.raises_;
        return kNoError;
    }

    // With nothing raised, raised_ falls from 0 to -1, and the next raise merely brings it back to
    // 0, leaving Interrupt() at the coarse step.
    static UINT WINAPI timeEndPeriod(UINT)
    {
        StockWindows& model = Model();
        std::lock_guard lock(model.mutex_);
        // Given back without being raised: counted, so that it shows.
        return model.raised_-- > 0 ? kNoError : kCannotDo;
    }

    static std::uint64_t Frequency() { return Model().version_ == Version::Windows7 ? 3'579'545 : 10'000'000; }

    static BOOL WINAPI queryPerformanceFrequency(LARGE_INTEGER* frequency)
    {
        frequency->QuadPart = static_cast<LONGLONG>(Frequency());
        return TRUE;
    }

    static BOOL WINAPI queryPerformanceCounter(LARGE_INTEGER* count)
    {
        StockWindows& model = Model();
        std::lock_guard lock(model.mutex_);
        // Sleeping time that the counter misses is taken off and leaps are added; neither touches
        // now_.
        const std::uint64_t time = model.now_ - model.counterBehind_ + model.counterAhead_;
        const std::uint64_t f = Frequency();
        // Whole seconds and the rest are scaled apart, because time * f could overflow 64 bits. At
        // 3,579,545 per second, a time of 25,000,000 (2.5 s) gives 2 * 3,579,545 + 1,789,772 =
        // 8,948,862.
        count->QuadPart = static_cast<LONGLONG>(time / 10'000'000u * f + time % 10'000'000u * f / 10'000'000u);
        return TRUE;
    }

    static ULONGLONG WINAPI getTickCount64()
    {
        std::lock_guard lock(Model().mutex_);
        // The tick count moves in steps of kInterrupt, even while the period is raised, and is
        // then cut to whole milliseconds.
        return Model().now_ / kInterrupt * kInterrupt / 10'000u;
    }

    static HANDLE WINAPI createWaitableTimerEx(LPSECURITY_ATTRIBUTES, LPCWSTR, DWORD flags, DWORD)
    {
        StockWindows& model = Model();
        std::lock_guard lock(model.mutex_);
        const bool highResolution = flags & CREATE_WAITABLE_TIMER_HIGH_RESOLUTION;
        if (highResolution && model.version_ != Version::Windows10) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        // Handles are made up, 4 apart, and not reused, so a closed timer's handle stays unknown.
        // The timer starts unset, at kNever.
        const HANDLE timer = reinterpret_cast<HANDLE>(kFirstTimer + 4 * model.nextTimer_++);
        model.timers_[timer] = {kNever, highResolution, (flags & CREATE_WAITABLE_TIMER_MANUAL_RESET) != 0};
        return timer;
    }

    static BOOL WINAPI setWaitableTimer(HANDLE handle, const LARGE_INTEGER* due, LONG period, PTIMERAPCROUTINE,
                                        LPVOID, BOOL)
    {
        StockWindows& model = Model();
        std::lock_guard lock(model.mutex_);
        const auto timer = model.timers_.find(handle);
        if (timer == model.timers_.end() || period != 0) {
            SetLastError(timer == model.timers_.end() ? ERROR_INVALID_HANDLE : ERROR_NOT_SUPPORTED);
            return FALSE;
        }
        // A negative due time is relative: -5000 means now_ + 5000. A positive one is system time
        // since 1601, so kBoot is taken off to get interrupt time. One at or before kBoot leaves
        // 0, which the std::max below turns into "due now".
        std::uint64_t at = 0;
        if (due->QuadPart < 0)
            at = model.now_ + static_cast<std::uint64_t>(-due->QuadPart);
        else if (static_cast<std::uint64_t>(due->QuadPart) > kBoot)
            at = static_cast<std::uint64_t>(due->QuadPart) - kBoot;
        at = std::max(at, model.now_);
        // An ordinary timer fires on an interrupt, so its due time moves up to the next one; a
        // high-resolution timer keeps its exact time.
        timer->second.due = timer->second.highResolution ? at : RoundUp(at, model.Interrupt());
        return TRUE;
    }

    static DWORD WINAPI waitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL all, DWORD timeoutMs)
    {
        // WaitFor adds a wake event of its own to the handles, so one place below
        // MAXIMUM_WAIT_OBJECTS has to stay free.
        if (all || count == 0 || count >= MAXIMUM_WAIT_OBJECTS) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return WAIT_FAILED;
        }
        return Model().WaitFor(count, handles, timeoutMs);
    }

    static HANDLE WINAPI createEvent(LPSECURITY_ATTRIBUTES security, BOOL manual, BOOL signalled, LPCWSTR name)
    {
        const HANDLE event = ::CreateEventW(security, manual, signalled, name);
        StockWindows& model = Model();
        std::lock_guard lock(model.mutex_);
        // Recorded so that closeHandle accepts the handle and OpenHandles counts it until then.
        if (event)
            model.handles_.insert(event);
        return event;
    }

    // Carries the real thread function through begin. The new thread owns and deletes it;
    // createThread deletes it only if no thread came into being.
    struct Start {
        StockWindows* model;
        LPTHREAD_START_ROUTINE work;
        void* context;
    };

    static DWORD WINAPI begin(void* start)
    {
        const Start begun = *static_cast<Start*>(start);
        delete static_cast<Start*>(start);
        // running_ drops once the work has returned, so SettleLocked takes an ended thread as
        // settled just like a waiting one.
        const DWORD result = begun.work(begun.context);
        std::lock_guard lock(begun.model->mutex_);
        --begun.model->running_;
        begun.model->changed_.notify_all();
        return result;
    }

    static HANDLE WINAPI createThread(LPSECURITY_ATTRIBUTES security, SIZE_T stack, LPTHREAD_START_ROUTINE work,
                                      LPVOID context, DWORD flags, LPDWORD id)
    {
        StockWindows& model = Model();
        std::unique_lock lock(model.mutex_);
        // Counted before the thread exists: it may run and even end before CreateThread returns,
        // and its decrement in begin must find this increment. The lock is let go meanwhile
        // because the new thread needs it for its own calls.
        ++model.running_;
        lock.unlock();
        auto* start = new Start{&model, work, context};
        const HANDLE thread = ::CreateThread(security, stack, begin, start, flags, id);
        lock.lock();
        if (thread) {
            model.handles_.insert(thread);
        } else {
            delete start;
            --model.running_;
        }
        return thread;
    }

    static BOOL WINAPI closeHandle(HANDLE handle)
    {
        StockWindows& model = Model();
        std::unique_lock lock(model.mutex_);
        // Timers are the model's own and must not reach the system's CloseHandle; erasing the
        // entry closes them. Handles in neither container are refused.
        if (model.timers_.erase(handle))
            return TRUE;
        if (!model.handles_.erase(handle)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        lock.unlock();
        return ::CloseHandle(handle);
    }

    // The entries are matched by position, so their order has to follow the members of
    // SystemFunctions.
    static constexpr platform::win32::SystemFunctions kTable{
        getModuleHandle,  loadLibrary,  getProcAddress,        queryPerformanceCounter, queryPerformanceFrequency,
        getTickCount64,   createWaitableTimerEx, setWaitableTimer, waitForMultipleObjects, createEvent,
        createThread,     closeHandle,
    };
};

StockWindows::StockWindows(Version version, std::uint64_t start, Exports exports)
    : version_(version), exports_(exports), now_(start)
{
    // Thrown before anything is changed, so the model already in place keeps its pointer and
    // table.
    if (live)
        throw std::logic_error("one model of Windows at a time");
    live = this;
    previous_ = platform::win32::SetSystemFunctions(&System::kTable);
}

StockWindows::StockWindows(Version version, Exports exports) : StockWindows(version, kStart, exports) {}

StockWindows::~StockWindows()
{
    platform::win32::SetSystemFunctions(previous_);
    live = nullptr;
}

std::uint64_t StockWindows::Interrupt() const
{
    return raised_ > 0 ? kRaisedInterrupt : kInterrupt;
}

// Asks whether a handle is signalled at the present time. With take, an auto-reset timer that has
// fired goes back to kNever, so one expiry ends one wait; a manual-reset timer stays signalled
// until it is set again.
bool StockWindows::Signalled(HANDLE handle, bool take)
{
    const auto timer = timers_.find(handle);
    if (timer == timers_.end())
        return WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
    if (timer->second.due > now_)
        return false;
    if (take && !timer->second.manualReset)
        timer->second.due = kNever;
    return true;
}

// Ends at once if something is already due; otherwise it lists the thread as a waiter and blocks
// until Run reaches wakeAt or a system handle is signalled. Timers are known to the model alone,
// so they count through wakeAt and are kept out of the real wait.
DWORD StockWindows::WaitFor(DWORD count, const HANDLE* handles, DWORD timeoutMs)
{
    std::unique_lock lock(mutex_);
    std::vector<HANDLE> system;  // the system's own handles among them
    std::uint64_t wakeAt = kNever;
    for (DWORD i = 0; i < count; ++i) {
        const HANDLE handle = handles[i];
        if (!handle || handle == INVALID_HANDLE_VALUE) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        const auto timer = timers_.find(handle);
        if (timer != timers_.end())
            wakeAt = std::min(wakeAt, timer->second.due);
        else
            system.push_back(handle);
    }
    if (timeoutMs != INFINITE)
        wakeAt = std::min(wakeAt, RoundUp(now_ + std::uint64_t{timeoutMs} * 10'000u, Interrupt()));

    // Names the result from the caller's own array, the lowest signalled index first, as the
    // system does. Timer expiries and timeouts add to wakes_; an event does not.
    const auto ended = [&]() -> DWORD {
        for (DWORD i = 0; i < count; ++i)
            if (Signalled(handles[i], true)) {
                if (timers_.count(handles[i]))
                    ++wakes_;
                return WAIT_OBJECT_0 + i;
            }
        ++wakes_;
        return WAIT_TIMEOUT;
    };

    if (wakeAt <= now_ || std::any_of(system.begin(), system.end(), [](HANDLE h) {
            return WaitForSingleObject(h, 0) == WAIT_OBJECT_0;
        })) {
        // The count starts afresh whenever the clock has moved since the thread's last immediate
        // wake. At one instant 1000 such waits return at once, and the 1001st goes on to block.
        if (spin.at != now_)
            spin = {now_, 0};
        if (++spin.count <= kSpinLimit)
            return ended();
        // Burning the processor until the clock moves.
        wakeAt = now_ / kInterrupt * kInterrupt + kInterrupt;
    }

    // The waiter lives on this stack, so its pointer must leave waiters_ before the function
    // returns. The event is manual-reset and stays set, so a wake sent before the real wait below
    // begins is not lost.
    Waiter waiter{wakeAt, CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    if (!waiter.wake)
        throw std::runtime_error("the model cannot make an event");
    system.push_back(waiter.wake);
    waiters_.push_back(&waiter);
    // Listing the waiter and giving up the running count happen under one lock, so whoever sees
    // running_ reach 0 also sees this wake time.
    --running_;
    changed_.notify_all();
    lock.unlock();

    const DWORD woken = ::WaitForMultipleObjects(static_cast<DWORD>(system.size()), system.data(), FALSE, INFINITE);

    lock.lock();
    waiters_.remove(&waiter);
    ::CloseHandle(waiter.wake);
    // Woken by Advance, the thread was counted as running again there.
    if (!waiter.woken)
        ++running_;
    if (woken == WAIT_FAILED)
        return WAIT_FAILED;
    return ended();
}

// Handles the calling thread's messages and runs afterEach after each wake, and handles messages
// once more at the end. An empty function is allowed.
void StockWindows::Advance(std::chrono::nanoseconds duration, const std::function<void()>& afterEach)
{
    Run(duration, &afterEach);
}

// Moves time while the calling thread handles no messages, so whatever the timer threads post
// stays queued.
void StockWindows::AdvanceBlocked(std::chrono::nanoseconds duration)
{
    Run(duration, nullptr);
}

// Wakes due waiters one at a time in order of time, each running to its next wait before the next
// is chosen, so waits begun on the way count too. With waits at 100 and 300 and a target of 250,
// the first wakes at 100, the clock ends at 250 and the second stays blocked.
void StockWindows::Run(std::chrono::nanoseconds duration, const std::function<void()>* afterEach)
{
    std::unique_lock lock(mutex_);
    const std::uint64_t target = now_ + Units(duration);
    for (;;) {
        SettleLocked(lock);
        // Waiters not yet woken sort first, then by time; if the first one is already woken, no
        // other is left to wake.
        const auto next = std::min_element(waiters_.begin(), waiters_.end(), [](const Waiter* a, const Waiter* b) {
            return a->woken != b->woken ? !a->woken : a->wakeAt < b->wakeAt;
        });
        if (next == waiters_.end() || (*next)->woken || (*next)->wakeAt > target)
            break;
        // After Sleep a wake time can lie behind the clock; the maximum keeps time from running
        // backwards.
        now_ = std::max(now_, (*next)->wakeAt);
        (*next)->woken = true;
        // Counted on the thread's behalf before the event is set; otherwise SettleLocked could see
        // 0 and return before the thread has resumed.
        ++running_;
        SetEvent((*next)->wake);
        SettleLocked(lock);
        if (!afterEach)
            continue;
        // Message handlers and afterEach may call back into the model, whose functions lock this
        // same non-recursive mutex.
        lock.unlock();
        platform::win32::ProcessMessages();
        if (*afterEach)
            (*afterEach)();
        lock.lock();
    }
    now_ = target;
    lock.unlock();
    if (afterEach)
        platform::win32::ProcessMessages();
}

// Time jumps without waking anyone; waits that came due are woken by the next Run. On Windows7
// counterBehind_ grows by the same amount, so the performance counter stands still across the
// sleep while interrupt time goes on.
void StockWindows::Sleep(std::chrono::nanoseconds duration)
{
    std::unique_lock lock(mutex_);
    SettleLocked(lock);
    now_ += Units(duration);
    if (version_ == Version::Windows7)
        counterBehind_ += Units(duration);
}

// Moves the performance counter alone; interrupt time, the tick count and the waiters are
// unaffected.
void StockWindows::LeapCounter(std::chrono::nanoseconds duration)
{
    std::lock_guard lock(mutex_);
    counterAhead_ += Units(duration);
}

void StockWindows::Settle()
{
    std::unique_lock lock(mutex_);
    SettleLocked(lock);
}

// Waits until no counted thread is running, each having ended or blocked in WaitFor. The lock must
// be held on entry; it is released during the wait, so that the threads can get on, and held again
// afterwards.
void StockWindows::SettleLocked(std::unique_lock<std::mutex>& lock)
{
    // Real time, but only as a bound: a thread that never waits again is a
    // fault, and fails here instead of hanging.
    if (!changed_.wait_for(lock, std::chrono::seconds(20), [this] { return running_ == 0; }))
        throw std::runtime_error("a timer thread neither waits nor ends");
}

std::uint64_t StockWindows::Now() const
{
    std::lock_guard lock(mutex_);
    return now_;
}

// The balance of raises and returns: 0 when they match, negative when more were given back than
// raised.
int StockWindows::Raised() const
{
    std::lock_guard lock(mutex_);
    return raised_;
}

// The total of successful raises, which giving back does not lower.
int StockWindows::Raises() const
{
    std::lock_guard lock(mutex_);
    return raises_;
}

std::uint64_t StockWindows::Wakes() const
{
    std::lock_guard lock(mutex_);
    return wakes_;
}

// Timers, events and threads made through the table and not yet closed. WaitFor's own wake events
// are not among them.
std::size_t StockWindows::OpenHandles() const
{
    std::lock_guard lock(mutex_);
    return timers_.size() + handles_.size();
}

}  // namespace testing_support
