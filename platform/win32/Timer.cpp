#include "platform/Timer.h"

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/TickCount.h"
#include "platform/win32/Native.h"

#include <algorithm>
#include <map>
#include <vector>

using platform::NativeTimer;

namespace {

std::vector<TTimer*>& EnabledTimers()
{
    static std::vector<TTimer*> timers;
    return timers;
}

std::map<UINT_PTR, TTimer*>& TimersById()
{
    static std::map<UINT_PTR, TTimer*> timers;
    return timers;
}

UINT_PTR NextTimerId()
{
    static UINT_PTR next = 1;
    return next++;
}

int RefreshRate()
{
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    // 0 and 1 stand for the hardware's default rate: not known.
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode) || mode.dmDisplayFrequency < 20
        || mode.dmDisplayFrequency > 1000)
        return 60;
    return static_cast<int>(mode.dmDisplayFrequency);
}

HWND TimerWindow()
{
    return Application ? Application->Native().messageWindow : nullptr;
}

bool Shown(const NativeTimer& native)
{
    if (!native.pausedWhileHidden || !native.form)
        return true;
    return native.form->shown && !native.form->minimized;
}

bool Due(const NativeTimer& native)
{
    return platform::GetTickCount() - native.lastTick >= static_cast<std::uint32_t>(native.interval);
}

void Tick(NativeTimer& native)
{
    // A tick never runs inside its own handler, e.g. while that handler's
    // exception is on screen.
    if (native.ticking || !native.enabled)
        return;
    native.ticking = true;
    native.lastTick = platform::GetTickCount();
    if (Application)
        Application->Dispatch(native.timer->OnTimer);
    else if (native.timer->OnTimer)
        native.timer->OnTimer();
    native.ticking = false;
}

void CALLBACK OnTimerMessage(HWND, UINT, UINT_PTR id, DWORD)
{
    const auto found = TimersById().find(id);
    if (found == TimersById().end())
        return;
    NativeTimer& native = found->second->Native();
    // The system's timer keeps its period; whether this tick is due is the
    // tick count's to say, the clock that the handlers read.
    if (Due(native))
        Tick(native);
}

// Starts or stops the system's timer to match what the timer should do now.
void Arm(NativeTimer& native)
{
    const bool wanted = native.enabled && Shown(native);
    if (native.armed) {
        KillTimer(TimerWindow(), native.id);
        native.armed = false;
    }
    if (wanted && TimerWindow())
        native.armed = SetTimer(TimerWindow(), native.id, static_cast<UINT>(TTimer::PeriodFor(native.interval)),
                                OnTimerMessage)
                       != 0;
}

}  // namespace

namespace platform::win32 {

void FormVisibilityChanged(NativeForm& form)
{
    const std::vector<TTimer*> timers = form.timers;
    for (TTimer* timer : timers) {
        NativeTimer& native = timer->Native();
        const bool wasArmed = native.armed;
        // What comes into view is current from its first frame on. A handler
        // that is running sees the state it is making, not a tick in between.
        if (!wasArmed && native.enabled && Shown(native) && Due(native)
            && !(Application && Application->HandlerRunning()))
            Tick(native);
        if (wasArmed != (native.enabled && Shown(native)))
            Arm(native);
    }
}

bool Armed(const TTimer& timer)
{
    return timer.Native().armed;
}

}  // namespace platform::win32

TTimer::TTimer(TForm* owner) : TComponent(owner), native_(std::make_unique<NativeTimer>())
{
    native_->timer = this;
    native_->id = NextTimerId();
    TimersById()[native_->id] = this;
    if (owner) {
        native_->form = &owner->Native();
        native_->form->timers.push_back(this);
    }
}

TTimer::~TTimer()
{
    SetEnabled(false);
    TimersById().erase(native_->id);
    if (native_->form)
        std::erase(native_->form->timers, this);
}

bool TTimer::Enabled() const
{
    return native_->enabled;
}

void TTimer::SetEnabled(bool on)
{
    if (on == native_->enabled)
        return;
    native_->enabled = on;
    auto& timers = EnabledTimers();
    if (on) {
        timers.push_back(this);
        native_->lastTick = platform::GetTickCount();
    } else {
        std::erase(timers, this);
    }
    Arm(*native_);
}

int TTimer::Interval() const
{
    return native_->interval;
}

void TTimer::SetInterval(int milliseconds)
{
    native_->interval = std::max(1, milliseconds);
    if (native_->enabled) {
        native_->lastTick = platform::GetTickCount();
        Arm(*native_);
    }
}

bool TTimer::PausedWhileHidden() const
{
    return native_->pausedWhileHidden;
}

void TTimer::SetPausedWhileHidden(bool on)
{
    native_->pausedWhileHidden = on;
    if (native_->form) {
        native_->form->shown = IsWindowVisible(native_->form->window) != FALSE;
        native_->form->minimized = IsIconic(native_->form->window) != FALSE;
    }
    if (native_->armed != (native_->enabled && Shown(*native_)))
        Arm(*native_);
}

bool TTimer::Waking() const
{
    return native_->armed;
}

void TTimer::DeliverDueTicks()
{
    // Copied: a tick may enable or disable timers.
    const std::vector<TTimer*> timers = EnabledTimers();
    for (TTimer* timer : timers) {
        const auto& live = EnabledTimers();
        if (std::find(live.begin(), live.end(), timer) == live.end())
            continue;
        if (Due(timer->Native()))
            Tick(timer->Native());
    }
}

// SetTimer's own granularity is the system timer's (about 15.6 ms unless
// some program asked for finer): a frame's period asked for comes at the
// next step of it.
int TTimer::PeriodFor(int interval)
{
    return std::max(interval, 1000 / RefreshRate());
}
