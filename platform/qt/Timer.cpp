#include "platform/Timer.h"

#include "platform/Application.h"
#include "platform/TickCount.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

std::vector<TTimer*>& EnabledTimers()
{
    static std::vector<TTimer*> timers;
    return timers;
}

TTimer::Pacing& PacingChoice()
{
    static TTimer::Pacing pacing = TTimer::Pacing::Automatic;
    return pacing;
}

std::int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

qreal RefreshRate(const QWindow* window)
{
    const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const qreal rate = screen ? screen->refreshRate() : 0;
    // No rate, or a nonsensical one: assume the common 60 Hz.
    return rate < 20 || rate > 1000 ? 60 : rate;
}

std::int64_t FramePeriodNs(const QWindow* window)
{
    return std::llround(1e9 / RefreshRate(window));
}

// Where an update request is answered by the display (Wayland's frame
// callback, the macOS display link) it is the window's own frame clock.
bool PlatformPacesUpdates()
{
    switch (PacingChoice()) {
    case TTimer::Pacing::Screen:
        return false;
    case TTimer::Pacing::Window:
        return true;
    case TTimer::Pacing::Automatic:
        break;
    }
    const QString platform = QGuiApplication::platformName();
    return platform.startsWith(QLatin1String("wayland")) || platform == QLatin1String("cocoa");
}

// Moves this filter's watch from what it watched to now.
template <class Object>
void Rewatch(QObject* filter, QPointer<Object>& watched, Object* now)
{
    if (watched == now)
        return;
    if (watched)
        watched->removeEventFilter(filter);
    watched = now;
    if (now)
        now->installEventFilter(filter);
}

int CeilMs(std::int64_t ns)
{
    return static_cast<int>((std::max<std::int64_t>(ns, 0) + 999'999) / 1'000'000);
}

}  // namespace

TTimer::TTimer(QObject* owner) : QObject(owner)
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &TTimer::OnFrame);
    WatchWindow();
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
        lastTick_ = platform::GetTickCount();
        Schedule(true);
    } else {
        timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
        timer_.stop();
        frameRequested_ = false;
    }
}

void TTimer::SetInterval(int milliseconds)
{
    interval_ = std::max(1, milliseconds);
    if (enabled_) {
        lastTick_ = platform::GetTickCount();
        Schedule(true);
    }
}

void TTimer::SetPausedWhileHidden(bool on)
{
    pauseWhileHidden_ = on;
    WatchWindow();
    shown_ = Shown();
    Schedule(false);
}

void TTimer::SetPacing(Pacing pacing)
{
    PacingChoice() = pacing;
}

int TTimer::PeriodFor(int interval)
{
    return std::max(interval, static_cast<int>(FramePeriodNs(nullptr) / 1'000'000));
}

std::int64_t TTimer::PeriodNs() const
{
    return std::max<std::int64_t>(std::int64_t{interval_} * 1'000'000, FramePeriodNs(window_));
}

bool TTimer::Due() const
{
    const std::uint32_t since = platform::GetTickCount() - lastTick_;
    return since >= static_cast<std::uint32_t>(interval_);
}

bool TTimer::Shown() const
{
    if (!pauseWhileHidden_ || !topLevel_)
        return true;
    return window_ && window_->isExposed() && !(topLevel_->windowState() & Qt::WindowMinimized);
}

bool TTimer::WindowPaced() const
{
    return window_ && PlatformPacesUpdates() && std::int64_t{interval_} * 1'000'000 <= FramePeriodNs(window_);
}

void TTimer::WatchWindow()
{
    auto* owner = qobject_cast<QWidget*>(parent());
    QWidget* top = owner ? owner->window() : nullptr;
    Rewatch(this, topLevel_, top);
    Rewatch(this, window_, top ? top->windowHandle() : nullptr);
}

bool TTimer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == topLevel_) {
        switch (event->type()) {
        case QEvent::WinIdChange:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowStateChange:
            WatchWindow();
            // Once the window has handled it: a window coming back from
            // minimised shows its controls again only then, and a control
            // changed while hidden would not be repainted.
            QMetaObject::invokeMethod(this, [this] { ShownMayHaveChanged(false); }, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    } else if (watched == window_) {
        // Seen before the window handles the event, that is before it paints.
        if (event->type() == QEvent::Expose) {
            ShownMayHaveChanged(window_->isExposed());
        } else if (event->type() == QEvent::UpdateRequest && frameRequested_) {
            frameRequested_ = false;
            OnFrame();
        }
    }
    return false;
}

void TTimer::ShownMayHaveChanged(bool aboutToPaint)
{
    const bool shown = Shown();
    const bool appeared = shown && !shown_;
    shown_ = shown;
    if (!enabled_)
        return;
    // What comes into view is current from its first frame on. A handler
    // that is running sees the state it is making, not a tick in between.
    if ((appeared || aboutToPaint) && Due() && !(Application && Application->HandlerRunning()))
        Tick();
    if (appeared || !shown)
        Schedule(appeared);
}

void TTimer::Schedule(bool restartFrames)
{
    if (!enabled_ || !Shown()) {
        timer_.stop();
        frameRequested_ = false;
        return;
    }
    if (WindowPaced()) {
        if (restartFrames)
            nextFrameNs_ = NowNs();
        timer_.stop();
        if (!frameRequested_) {
            frameRequested_ = true;
            window_->requestUpdate();
        }
        return;
    }
    if (restartFrames)
        nextFrameNs_ = NowNs() + PeriodNs();
    ArmForNextFrame();
}

void TTimer::ArmForNextFrame()
{
    // Whole milliseconds, rounded up, towards a deadline kept in nanoseconds:
    // the waits alternate (16, 17, 17 ms for 60 Hz) and the rate is the
    // screen's.
    timer_.start(CeilMs(nextFrameNs_ - NowNs()));
}

void TTimer::OnFrame()
{
    if (!enabled_ || !Shown())
        return;
    const std::int64_t now = NowNs();
    const std::int64_t period = PeriodNs();
    if (WindowPaced()) {
        // A platform may answer an update request sooner than a frame; a tick
        // comes at most once per frame whatever it does.
        if (now < nextFrameNs_) {
            timer_.start(CeilMs(nextFrameNs_ - now));
            return;
        }
        nextFrameNs_ = now + period * 3 / 4;
        frameRequested_ = true;
        window_->requestUpdate();
    } else {
        nextFrameNs_ += period;
        // Frames missed (a busy machine): go on from now, with no burst of
        // ticks to catch up; each tick accounts for all the time since the last.
        if (nextFrameNs_ <= now)
            nextFrameNs_ = now + period;
        ArmForNextFrame();
    }
    Tick();
}

void TTimer::DeliverDueTicks()
{
    // Copied: a tick may enable or disable timers.
    const std::vector<TTimer*> timers = EnabledTimers();
    for (TTimer* timer : timers) {
        const auto& live = EnabledTimers();
        if (std::find(live.begin(), live.end(), timer) == live.end())
            continue;
        if (timer->Due())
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
    lastTick_ = platform::GetTickCount();
    if (Application)
        Application->Dispatch(OnTimer);
    else if (OnTimer)
        OnTimer();
    ticking_ = false;
}
