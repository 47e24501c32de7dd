#pragma once

// The display a window is on and the rate that display draws at. The rate is
// read through one seam: Qt's screens cannot be told another rate from
// outside (the offscreen platform's all report 60), so tests give theirs
// here, and tell of a change as the screen would, by its refreshRateChanged.

#include <QMetaObject>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <functional>

namespace platform::qt {

using ScreenRate = std::function<double(const QScreen&)>;

// Frames a second the screen draws: its own word, or the rate set below.
double RefreshRate(const QScreen& screen);
// An empty rate restores the screens' own. Returns the one in force before.
ScreenRate SetScreenRate(ScreenRate rate);

// Follows one window to other screens, and its screen to other rates.
class DisplayWatch {
public:
    // changed: told when the window went to another screen or its screen
    // changed its rate.
    explicit DisplayWatch(std::function<void()> changed);
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

    // The window to follow once it has one; none for nullptr.
    void Watch(QWindow* window);

private:
    void Follow(QScreen* screen);

    std::function<void()> changed_;
    QPointer<QWindow> window_;
    QMetaObject::Connection screenChanged_;
    QMetaObject::Connection rateChanged_;
};

}  // namespace platform::qt
