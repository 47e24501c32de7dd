/*
 * Works out a form's frame period from its screen's refresh rate, and reports when that screen or
 * rate changes. RefreshRate prefers the function set through SetScreenRate. DisplayWatch holds one
 * connection to the window and one to its current screen, renewing the latter on each move.
 */
#include "platform/qt/Display.h"

#include "platform/Backend.h"
#include "platform/FrameRate.h"
#include "platform/qt/Control.h"

#include <QGuiApplication>
#include <QWidget>
#include <utility>

namespace platform::qt {
namespace {

ScreenRate& RateOverride()
{
    static ScreenRate rate;
    return rate;
}

}  // namespace

double RefreshRate(const QScreen& screen)
{
    const auto& rate = RateOverride();
    return rate ? rate(screen) : screen.refreshRate();
}

ScreenRate SetScreenRate(ScreenRate rate)
{
    return std::exchange(RateOverride(), std::move(rate));
}

DisplayWatch::DisplayWatch(std::function<void()> changed) : changed_(std::move(changed)) {}

DisplayWatch::~DisplayWatch()
{
    // The lambdas capture this without a context object, so Qt would still call them after the
    // watch is gone.
    QObject::disconnect(screenChanged_);
    QObject::disconnect(rateChanged_);
}

void DisplayWatch::Watch(QWindow* window)
{
    if (window_ == window)
        return;
    QObject::disconnect(screenChanged_);
    window_ = window;
    // Doesn't call changed_: only later signals do.
    Follow(window ? window->screen() : nullptr);
    if (window)
        screenChanged_ = QObject::connect(window, &QWindow::screenChanged, [this](QScreen* screen) {
            Follow(screen);
            changed_();
        });
}

void DisplayWatch::Follow(QScreen* screen)
{
    QObject::disconnect(rateChanged_);
    if (screen)
        rateChanged_ = QObject::connect(screen, &QScreen::refreshRateChanged, [this] { changed_(); });
}

}  // namespace platform::qt

std::chrono::nanoseconds platform::FramePeriod(const NativeForm* form)
{
    const QWidget* window = qt::ParentWidget(const_cast<NativeForm*>(form));
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    // No form, or no native window yet, means the primary screen; without that either, the rate
    // passed is 0.
    const QScreen* screen = handle && handle->screen() ? handle->screen() : QGuiApplication::primaryScreen();
    return FramePeriodAtRate(screen ? qt::RefreshRate(*screen) : 0);
}
