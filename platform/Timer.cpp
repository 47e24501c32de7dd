#include "Timer.h"

#include "Application.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

std::vector<TTimer*>& EnabledTimers()
{
    static std::vector<TTimer*> timers;
    return timers;
}

int FramePeriod()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal rate = screen ? screen->refreshRate() : 0;
    if (rate < 1)
        return 16;
    return std::clamp(static_cast<int>(std::floor(1000 / rate)), 1, 50);
}

}  // namespace

TTimer::TTimer(QObject* owner) : QObject(owner)
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &TTimer::Tick);
}

TTimer::~TTimer()
{
    SetEnabled(false);
}

void TTimer::SetEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    auto& timers = EnabledTimers();
    if (on) {
        timers.push_back(this);
        Restart();
    } else {
        timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
        timer_.stop();
    }
}

void TTimer::SetInterval(int milliseconds)
{
    interval_ = std::max(1, milliseconds);
    if (enabled_)
        Restart();
}

int TTimer::PeriodFor(int interval)
{
    return std::max(interval, FramePeriod());
}

void TTimer::Restart()
{
    sinceTick_.start();
    timer_.start(PeriodFor(interval_));
}

void TTimer::DeliverDueTicks()
{
    // Copied: a tick may enable or disable timers.
    const std::vector<TTimer*> timers = EnabledTimers();
    for (TTimer* timer : timers) {
        const auto& live = EnabledTimers();
        if (std::find(live.begin(), live.end(), timer) == live.end())
            continue;
        if (timer->sinceTick_.nsecsElapsed() >= qint64{timer->interval_} * 1'000'000)
            timer->Tick();
    }
}

void TTimer::Tick()
{
    // A tick never runs inside its own handler, e.g. while that handler's
    // exception is on screen.
    if (ticking_ || !enabled_)
        return;
    ticking_ = true;
    sinceTick_.start();
    if (Application)
        Application->Dispatch(OnTimer);
    else if (OnTimer)
        OnTimer();
    ticking_ = false;
}
