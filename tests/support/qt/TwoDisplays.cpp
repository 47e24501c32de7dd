/*
 * Gives the left and right screens refresh rates of the test's choosing by replacing the backend's
 * rate lookup while the object lives.
 */
#include "tests/support/TwoDisplays.h"

#include "platform/qt/Display.h"

#include <QGuiApplication>
#include <QScreen>

namespace driver {

struct TwoDisplays::State {
    double rates[2];
    platform::qt::ScreenRate before;
};

namespace {

TwoDisplays::Display Under(const QScreen& screen)
{
    return screen.geometry().x() >= TwoDisplays::kDisplayWidth ? TwoDisplays::kRight : TwoDisplays::kLeft;
}

}  // namespace

TwoDisplays::TwoDisplays(double left, double right) : state_(new State{{left, right}, {}})
{
    // The lookup holds a bare pointer to the state, so the destructor restores the former one
    // before the state goes.
    state_->before = platform::qt::SetScreenRate([state = state_.get()](const QScreen& screen) {
        return state->rates[Under(screen)];
    });
}

TwoDisplays::~TwoDisplays()
{
    platform::qt::SetScreenRate(std::move(state_->before));
}

const char* TwoDisplays::OutOfReach()
{
    const auto screens = QGuiApplication::screens();
    // Two screens stacked at x = 0 both count as left, so they fail here.
    const bool two = screens.size() == 2 && Under(*screens[0]) != Under(*screens[1]);
    return two ? "" : "Qt has not two screens side by side here (offscreen:configfile= gives them)";
}

void TwoDisplays::SetRate(Display display, double rate)
{
    // Stored before the signal, so a slot asking for the rate again reads the new one.
    state_->rates[display] = rate;
    for (QScreen* screen : QGuiApplication::screens())
        if (Under(*screen) == display)
            emit screen->refreshRateChanged(rate);
}

}  // namespace driver
