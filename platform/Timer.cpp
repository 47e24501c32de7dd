#include "platform/Timer.h"

#include "platform/Dispatch.h"
#include "platform/TickCount.h"

#include <algorithm>
#include <vector>

namespace {

// Enabled timers, whose due ticks are the due work (platform/Dispatch.h).
std::vector<TTimer*>& EnabledTimers()
{
    static std::vector<TTimer*> timers;
    static const bool due = (platform::dispatch::SetDueWork(&TTimer::DeliverDueTicks), true);
    (void)due;
    return timers;
}

}  // namespace

TTimer::TTimer(TForm* owner)
    : TComponent(owner),
      native_(platform::MakeNativeTimer(owner ? &owner->Native() : nullptr, *this))
{
    if (owner)
        owner->AddSeenListener(this);
}

TTimer::~TTimer()
{
    SetEnabled(false);
    if (Owner())
        Owner()->RemoveSeenListener(this);
}

void TTimer::SetEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    if (on) {
        EnabledTimers().push_back(this);
        lastTick_ = platform::GetTickCount();
    } else {
        std::erase(EnabledTimers(), this);
    }
    Rearm(true);
}

void TTimer::SetInterval(int milliseconds)
{
    interval_ = std::max(1, milliseconds);
    if (enabled_) {
        lastTick_ = platform::GetTickCount();
        Rearm(true);
    }
}

void TTimer::SetPausedWhileHidden(bool on)
{
    pausedWhileHidden_ = on;
    wasSeen_ = Seen();
    Rearm(false);
}

std::chrono::nanoseconds TTimer::Period() const
{
    // Armed, what the window system was asked for.
    return armed_ ? armedPeriod_ : PeriodNow();
}

std::chrono::nanoseconds TTimer::PeriodNow() const
{
    const std::chrono::nanoseconds interval = std::chrono::milliseconds(interval_);
    return std::max(interval, platform::FramePeriod(Owner() ? &Owner()->Native() : nullptr));
}

bool TTimer::Due() const
{
    // In 32-bit arithmetic: a wrap of the tick count in between changes nothing.
    return platform::GetTickCount() - lastTick_ >= static_cast<std::uint32_t>(interval_);
}

bool TTimer::Seen() const
{
    return !pausedWhileHidden_ || !Owner() || Owner()->Seen();
}

void TTimer::Fired()
{
    // The system's timer keeps its period; whether this tick is due is the
    // tick count's to say, the clock that the handlers read.
    if (Due())
        Tick();
}

void TTimer::Tick()
{
    // A tick left out now stays due, and comes at the next firing.
    if (ticking_ || !enabled_ || platform::dispatch::HandlerRunning())
        return;
    ticking_ = true;
    lastTick_ = platform::GetTickCount();
    platform::dispatch::Run(OnTimer);
    ticking_ = false;
}

void TTimer::Rearm(bool restart)
{
    if (!enabled_ || !Seen()) {
        if (armed_)
            native_->Disarm();
        armed_ = false;
        return;
    }
    const std::chrono::nanoseconds period = PeriodNow();
    if (armed_ && !restart && period == armedPeriod_)
        return;
    native_->Arm(period);
    armed_ = true;
    armedPeriod_ = period;
}

void TTimer::SeenMayHaveChanged(bool aboutToPaint)
{
    const bool seen = Seen();
    const bool appeared = seen && !wasSeen_;
    wasSeen_ = seen;
    if (!enabled_)
        return;
    // What comes into view is current from its first frame on.
    if ((appeared || (seen && aboutToPaint)) && Due())
        Tick();
    Rearm(appeared);
}

void TTimer::DisplayChanged()
{
    // Armed again only where the period is another.
    Rearm(false);
}

void TTimer::DeliverDueTicks()
{
    // Copied: a tick may enable or disable timers.
    const std::vector<TTimer*> timers = EnabledTimers();
    for (TTimer* timer : timers) {
        const auto& live = EnabledTimers();
        if (std::find(live.begin(), live.end(), timer) != live.end() && timer->Due())
            timer->Tick();
    }
}
