// The screen's side of the timers: how often it shows a frame.
#include "platform/Backend.h"

#include "platform/FrameRate.h"
#include "platform/qt/Control.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

std::chrono::nanoseconds platform::FramePeriod(const NativeForm* form)
{
    const QWidget* window = qt::ParentWidget(const_cast<NativeForm*>(form));
    const QWindow* handle = window ? window->windowHandle() : nullptr;
    const QScreen* screen = handle && handle->screen() ? handle->screen() : QGuiApplication::primaryScreen();
    return FramePeriodAtRate(screen ? screen->refreshRate() : 0);
}
