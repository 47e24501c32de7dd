#include "platform/Backend.h"

#include "platform/qt/Control.h"
#include "platform/qt/Native.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace platform::qt {
namespace {

Pacing& PacingChoice()
{
    static Pacing pacing = Pacing::Automatic;
    return pacing;
}

// Where an update request is answered by the display (Wayland's frame
// callback, the macOS display link) it is the window's own frame clock.
bool PlatformPacesUpdates()
{
    switch (PacingChoice()) {
    case Pacing::Screen:
        return false;
    case Pacing::Window:
        return true;
    case Pacing::Automatic:
        break;
    }
    const QString platform = QGuiApplication::platformName();
    return platform.startsWith(QLatin1String("wayland")) || platform == QLatin1String("cocoa");
}

std::chrono::nanoseconds Now()
{
    return std::chrono::steady_clock::now().time_since_epoch();
}

int CeilMs(std::chrono::nanoseconds wait)
{
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(std::max(wait, {})).count());
}

// A single-shot QTimer re-armed towards deadlines kept in nanoseconds, so
// that a period of a 60 Hz frame is 60 firings a second (the waits
// alternate 16, 17, 17 ms), not the 62.5 of a whole-millisecond period. A
// period no longer than a frame follows the window's own frame clock where
// the platform paces it by the display.
class Timer : public QObject, public NativeTimer {
public:
    Timer(NativeForm* form, TimerEvents& events)
        : form_(form), window_(ParentWidget(form)), events_(events)
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, &Timer::OnTimeout);
    }

    void Arm(std::chrono::nanoseconds period) override
    {
        period_ = period;
        armed_ = true;
        if (FrameClock()) {
            timer_.stop();
            next_ = Now();
            RequestFrame();
            return;
        }
        next_ = Now() + period_;
        timer_.start(CeilMs(next_ - Now()));
    }

    void Disarm() override
    {
        armed_ = false;
        timer_.stop();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == frameWindow_ && event->type() == QEvent::UpdateRequest && frameRequested_) {
            frameRequested_ = false;
            OnFrame();
            return true;
        }
        if (watched == frameWindow_ && event->type() == QEvent::Expose)
            ExposureChanged();
        return false;
    }

private:
    QWindow* FrameClock()
    {
        QWindow* window = window_ ? window_->windowHandle() : nullptr;
        if (!window || !PlatformPacesUpdates() || period_ > FramePeriod(form_))
            return nullptr;
        if (frameWindow_ != window) {
            if (frameWindow_)
                frameWindow_->removeEventFilter(this);
            frameWindow_ = window;
            frameWindow_->installEventFilter(this);
        }
        // A window out of sight is asked for no frames.
        return window->isExposed() ? window : nullptr;
    }

    // A timer that goes on out of sight (one not told to rest) follows its
    // own clock while its window gets no frames, and the frames again once
    // the window is seen.
    void ExposureChanged()
    {
        if (!armed_)
            return;
        if (FrameClock()) {
            // A firing already due comes with the frame; the frame asked
            // for out of sight may never come, and is asked for again.
            frameRequested_ = false;
            RequestFrame();
        } else if (frameRequested_) {
            frameRequested_ = false;
            next_ = std::max(next_, Now());
            timer_.start(CeilMs(next_ - Now()));
        }
    }

    void RequestFrame()
    {
        if (!frameRequested_ && frameWindow_) {
            frameRequested_ = true;
            frameWindow_->requestUpdate();
        }
    }

    // While frames come, a firing waits for the next one: painted now, it
    // would be handed to the compositor between two of its frames, and the
    // frame that then comes early would set the timer again, a rhythm of the
    // timer's own beside the compositor's.
    void OnTimeout()
    {
        if (armed_ && FrameClock())
            RequestFrame();
        else
            Fire();
    }

    // The answer to an update request: a frame of the compositor's, or,
    // where none was awaited, Qt's own at once. A firing comes at most once
    // per frame whatever the platform does; a frame that comes sooner is
    // still answered with a commit, of the window as it is, so that the
    // compositor sends the next frame and the clock keeps to its frames (an
    // update request with no commit since the last frame is answered at
    // once, not at the next frame).
    void OnFrame()
    {
        if (!armed_ || !FrameClock()) {
            Fire();
            PaintChanged();
            return;
        }
        const auto now = Now();
        if (now < next_) {
            if (window_)
                window_->update(QRect(0, 0, 1, 1));
        } else {
            next_ = now + period_ * 3 / 4;
            events_.Fired();
        }
        PaintChanged();
        // Asked for once this frame is committed: Qt's Wayland window then
        // only notes the request for the frame callback it is waiting for,
        // where before the commit it posts itself a delivery of its own,
        // which comes to nothing once the commit is made.
        if (armed_ && FrameClock())
            RequestFrame();
    }

    // A widget window takes an update request for a repaint of the whole
    // window, every control in it: on Wayland two thirds of a frame's work.
    // What the tick changed is all a frame needs, painted and handed to the
    // compositor now, within its frame. The update its controls posted
    // themselves for it is then done, and is taken back rather than
    // delivered.
    void PaintChanged()
    {
        if (!window_)
            return;
        QEvent paintChanged(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(window_, &paintChanged);
        if (window_)
            QCoreApplication::removePostedEvents(window_, QEvent::UpdateRequest);
    }

    // Fires on the timer's own clock, where no frames pace it.
    void Fire()
    {
        if (!armed_)
            return;
        const auto now = Now();
        next_ += period_;
        // Firings missed (a busy machine, a blocked loop): go on from now,
        // with no burst to catch up.
        if (next_ <= now)
            next_ = now + period_;
        timer_.start(CeilMs(next_ - now));
        events_.Fired();
    }

    NativeForm* form_;
    QPointer<QWidget> window_;
    TimerEvents& events_;
    QTimer timer_;
    QPointer<QWindow> frameWindow_;
    std::chrono::nanoseconds period_{0};
    std::chrono::nanoseconds next_{0};
    bool armed_ = false;
    bool frameRequested_ = false;
};

}  // namespace

void SetPacing(Pacing pacing)
{
    PacingChoice() = pacing;
}

}  // namespace platform::qt

std::unique_ptr<platform::NativeTimer> platform::MakeNativeTimer(NativeForm* form, TimerEvents& events)
{
    return std::make_unique<qt::Timer>(form, events);
}
