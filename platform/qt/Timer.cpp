#include "platform/Timer.h"

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/TickCount.h"
#include "platform/qt/Native.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

std::vector<platform::NativeTimer*>& EnabledTimers()
{
    static std::vector<platform::NativeTimer*> timers;
    return timers;
}

platform::qt::Pacing& PacingChoice()
{
    static platform::qt::Pacing pacing = platform::qt::Pacing::Automatic;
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
    case platform::qt::Pacing::Screen:
        return false;
    case platform::qt::Pacing::Window:
        return true;
    case platform::qt::Pacing::Automatic:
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

namespace platform {

// The timer over Qt: a single-shot QTimer re-armed towards deadlines at the
// screen's rate (or the window's frame clock), watching its form's window to
// rest while it cannot be seen.
class NativeTimer : public QObject {
public:
    NativeTimer(TTimer& timer, TForm* owner);
    ~NativeTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);
    bool PausedWhileHidden() const { return pauseWhileHidden_; }
    void SetPausedWhileHidden(bool on);
    bool Waking() const { return timer_.isActive() || frameRequested_; }

    static void DeliverDueTicks();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Tick();
    void OnFrame();
    bool Due() const;
    bool Shown() const;
    void ShownMayHaveChanged(bool aboutToPaint);
    void Schedule(bool restartFrames);
    void ArmForNextFrame();
    bool WindowPaced() const;
    void WatchWindow();
    std::int64_t PeriodNs() const;

    TTimer& component_;
    QWidget* ownerWindow_;
    QTimer timer_;
    QPointer<QWidget> topLevel_;
    QPointer<QWindow> window_;
    std::uint32_t lastTick_ = 0;  // GetTickCount() at the last tick or at enabling
    std::int64_t nextFrameNs_ = 0;
    int interval_ = 1000;
    bool enabled_ = false;
    bool ticking_ = false;
    bool pauseWhileHidden_ = false;
    bool frameRequested_ = false;
    bool shown_ = false;
};

NativeTimer::NativeTimer(TTimer& timer, TForm* owner)
    : component_(timer), ownerWindow_(owner ? &qt::Window(*owner) : nullptr)
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &NativeTimer::OnFrame);
    WatchWindow();
}

NativeTimer::~NativeTimer()
{
    SetEnabled(false);
}

void NativeTimer::SetEnabled(bool on)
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

void NativeTimer::SetInterval(int milliseconds)
{
    interval_ = std::max(1, milliseconds);
    if (enabled_) {
        lastTick_ = platform::GetTickCount();
        Schedule(true);
    }
}

void NativeTimer::SetPausedWhileHidden(bool on)
{
    pauseWhileHidden_ = on;
    WatchWindow();
    shown_ = Shown();
    Schedule(false);
}

std::int64_t NativeTimer::PeriodNs() const
{
    return std::max<std::int64_t>(std::int64_t{interval_} * 1'000'000, FramePeriodNs(window_));
}

bool NativeTimer::Due() const
{
    const std::uint32_t since = platform::GetTickCount() - lastTick_;
    return since >= static_cast<std::uint32_t>(interval_);
}

bool NativeTimer::Shown() const
{
    if (!pauseWhileHidden_ || !topLevel_)
        return true;
    return window_ && window_->isExposed() && !(topLevel_->windowState() & Qt::WindowMinimized);
}

bool NativeTimer::WindowPaced() const
{
    return window_ && PlatformPacesUpdates() && std::int64_t{interval_} * 1'000'000 <= FramePeriodNs(window_);
}

void NativeTimer::WatchWindow()
{
    QWidget* top = ownerWindow_ ? ownerWindow_->window() : nullptr;
    Rewatch(this, topLevel_, top);
    Rewatch(this, window_, top ? top->windowHandle() : nullptr);
}

bool NativeTimer::eventFilter(QObject* watched, QEvent* event)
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
            QMetaObject::invokeMethod(
                this, [this] { ShownMayHaveChanged(false); }, Qt::QueuedConnection);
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

void NativeTimer::ShownMayHaveChanged(bool aboutToPaint)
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

void NativeTimer::Schedule(bool restartFrames)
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

void NativeTimer::ArmForNextFrame()
{
    // Whole milliseconds, rounded up, towards a deadline kept in nanoseconds:
    // the waits alternate (16, 17, 17 ms for 60 Hz) and the rate is the
    // screen's.
    timer_.start(CeilMs(nextFrameNs_ - NowNs()));
}

void NativeTimer::OnFrame()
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

void NativeTimer::DeliverDueTicks()
{
    // Copied: a tick may enable or disable timers.
    const std::vector<NativeTimer*> timers = EnabledTimers();
    for (NativeTimer* timer : timers) {
        const auto& live = EnabledTimers();
        if (std::find(live.begin(), live.end(), timer) == live.end())
            continue;
        if (timer->Due())
            timer->Tick();
    }
}

void NativeTimer::Tick()
{
    // A tick never runs inside its own handler, e.g. while that handler's
    // exception is on screen.
    if (ticking_ || !enabled_)
        return;
    ticking_ = true;
    lastTick_ = platform::GetTickCount();
    if (Application)
        Application->Dispatch(component_.OnTimer);
    else if (component_.OnTimer)
        component_.OnTimer();
    ticking_ = false;
}

}  // namespace platform

void platform::qt::SetPacing(Pacing pacing)
{
    PacingChoice() = pacing;
}

TTimer::TTimer(TForm* owner) : TComponent(owner), native_(std::make_unique<platform::NativeTimer>(*this, owner))
{}

TTimer::~TTimer() = default;

bool TTimer::Enabled() const
{
    return native_->Enabled();
}

void TTimer::SetEnabled(bool on)
{
    native_->SetEnabled(on);
}

int TTimer::Interval() const
{
    return native_->Interval();
}

void TTimer::SetInterval(int milliseconds)
{
    native_->SetInterval(milliseconds);
}

bool TTimer::PausedWhileHidden() const
{
    return native_->PausedWhileHidden();
}

void TTimer::SetPausedWhileHidden(bool on)
{
    native_->SetPausedWhileHidden(on);
}

bool TTimer::Waking() const
{
    return native_->Waking();
}

void TTimer::DeliverDueTicks()
{
    platform::NativeTimer::DeliverDueTicks();
}

int TTimer::PeriodFor(int interval)
{
    return std::max(interval, static_cast<int>(FramePeriodNs(nullptr) / 1'000'000));
}
