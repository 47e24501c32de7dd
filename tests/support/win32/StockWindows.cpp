#include "tests/support/win32/StockWindows.h"

#include "tests/support/win32/Native.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace testing_support {
namespace {

constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

std::uint64_t Units(std::chrono::nanoseconds duration)
{
    return static_cast<std::uint64_t>(duration.count()) / 100u;
}

}  // namespace

StockWindows::StockWindows(Version version, std::uint64_t start)
    : version_(version), now_(start), previous_(platform::win32::SetTiming(this))
{
}

StockWindows::~StockWindows()
{
    platform::win32::SetTiming(previous_);
}

void StockWindows::Advance(std::chrono::nanoseconds duration, const std::function<void()>& afterEach)
{
    std::unique_lock lock(mutex_);
    const std::uint64_t target = now_ + Units(duration);
    for (;;) {
        SettleLocked(lock);
        const auto next = std::min_element(waiters_.begin(), waiters_.end(), [](const Waiter* a, const Waiter* b) {
            return a->woken != b->woken ? !a->woken : a->wakeAt < b->wakeAt;
        });
        if (next == waiters_.end() || (*next)->woken || (*next)->wakeAt > target)
            break;
        now_ = std::max(now_, (*next)->wakeAt);
        (*next)->woken = true;
        ++running_;
        SetEvent((*next)->wake);
        SettleLocked(lock);
        lock.unlock();
        platform::win32::ProcessMessages();
        if (afterEach)
            afterEach();
        lock.lock();
    }
    now_ = target;
    lock.unlock();
    platform::win32::ProcessMessages();
}

void StockWindows::Sleep(std::chrono::nanoseconds duration)
{
    std::unique_lock lock(mutex_);
    SettleLocked(lock);
    now_ += Units(duration);
    if (version_ == Version::Windows7)
        counterStopped_ += Units(duration);
}

void StockWindows::Settle()
{
    std::unique_lock lock(mutex_);
    SettleLocked(lock);
}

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

int StockWindows::Raised() const
{
    std::lock_guard lock(mutex_);
    return raised_;
}

std::optional<std::uint64_t> StockWindows::InterruptTimePrecise()
{
    std::lock_guard lock(mutex_);
    if (version_ == Version::Windows7)
        return std::nullopt;
    return now_;
}

std::uint64_t StockWindows::PerformanceCounter()
{
    std::lock_guard lock(mutex_);
    return now_ - counterStopped_;
}

std::uint64_t StockWindows::TickCount64()
{
    std::lock_guard lock(mutex_);
    return now_ / kInterrupt * kInterrupt / 10'000u;
}

HANDLE StockWindows::CreateHighResolutionTimer()
{
    std::lock_guard lock(mutex_);
    if (version_ == Version::Windows7)
        return nullptr;
    // Never handed to the system: a number of the model's own.
    const HANDLE timer = reinterpret_cast<HANDLE>(nextTimer_++);
    timers_[timer] = kNever;
    return timer;
}

void StockWindows::SetTimer(HANDLE timer, std::uint64_t relative)
{
    std::lock_guard lock(mutex_);
    timers_.at(timer) = now_ + std::max<std::uint64_t>(relative, 1);
}

void StockWindows::CloseTimer(HANDLE timer)
{
    std::lock_guard lock(mutex_);
    timers_.erase(timer);
}

StockWindows::Woken StockWindows::Wait(HANDLE stop, HANDLE timer, DWORD timeoutMs)
{
    std::unique_lock lock(mutex_);
    std::uint64_t wakeAt = timer ? timers_.at(timer) : kNever;
    if (timeoutMs != INFINITE) {
        const std::uint64_t interrupt = raised_ > 0 ? kRaisedInterrupt : kInterrupt;
        const std::uint64_t due = now_ + std::uint64_t{timeoutMs} * 10'000u;
        wakeAt = std::min(wakeAt, (due + interrupt - 1) / interrupt * interrupt);
    }
    Waiter waiter{wakeAt, CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    if (!waiter.wake)
        throw std::runtime_error("the model cannot make an event");
    waiters_.push_back(&waiter);
    --running_;
    changed_.notify_all();
    lock.unlock();

    const HANDLE handles[] = {stop, waiter.wake};
    const DWORD woken = WaitForMultipleObjects(2, handles, FALSE, INFINITE);

    lock.lock();
    waiters_.remove(&waiter);
    CloseHandle(waiter.wake);
    // Woken by Advance, the thread was counted as running again there.
    if (!waiter.woken)
        ++running_;
    if (woken != WAIT_OBJECT_0 + 1)
        return Woken::Stopped;
    return timer && timers_.at(timer) <= now_ ? Woken::TimerDue : Woken::TimedOut;
}

bool StockWindows::RaiseResolution()
{
    std::lock_guard lock(mutex_);
    ++raised_;
    return true;
}

void StockWindows::LowerResolution()
{
    std::lock_guard lock(mutex_);
    --raised_;
}

std::thread StockWindows::StartThread(std::function<void()> work)
{
    {
        std::lock_guard lock(mutex_);
        ++running_;
    }
    return std::thread([this, work = std::move(work)] {
        work();
        std::lock_guard lock(mutex_);
        --running_;
        changed_.notify_all();
    });
}

}  // namespace testing_support
