// The running clock on a workspace its user has left, on X11 under a window
// manager that keeps the windows of other workspaces mapped (KWin), run by
// scripts/window-manager.sh: the clock rests as when minimised, and the first
// frame back shows the time of now. Skipped where there is no such desktop.
#include "app/Unit1.h"
#include "tests/support/qt/Native.h"
#include "tests/app/MainWindow.h"
#include "tests/support/Driver.h"

#include <QGuiApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

class Workspace : public testing_support::MainWindow {
protected:
    // A window manager's tool, as a pager runs it; whether it did its work.
    static bool Wmctrl(const QStringList& arguments)
    {
        QProcess wmctrl;
        wmctrl.start(QStringLiteral("wmctrl"), arguments);
        return wmctrl.waitForFinished(5000) && wmctrl.exitStatus() == QProcess::NormalExit && wmctrl.exitCode() == 0;
    }

    QString WindowId() const
    {
        return QStringLiteral("0x") + QString::number(platform::qt::Window(*form).winId(), 16);
    }
};

TEST_F(Workspace, OnAnotherWorkspaceTheClockRestsAndComesBackWithTheTimeOfNow)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !Wmctrl({QStringLiteral("-d")}))
        GTEST_SKIP() << "no X11 window manager with workspaces here";
    driver::Click(StartButton());
    ticks.Advance(1'000);
    ASSERT_TRUE(driver::WaitFor([&] { return Time() == "00:00:01:000"; })) << Time();
    ASSERT_TRUE(ClockTimer().Waking());

    // Sent to the second workspace, the one shown staying the first.
    ASSERT_TRUE(Wmctrl({QStringLiteral("-i"), QStringLiteral("-r"), WindowId(), QStringLiteral("-t"),
                        QStringLiteral("1")}));
    EXPECT_TRUE(driver::WaitFor([&] { return !ClockTimer().Waking(); }));
    EXPECT_TRUE(ClockTimer().Enabled());
    // Nothing ticks meanwhile: the display stays as it was.
    ticks.Advance(3'321);
    driver::ProcessEvents();
    EXPECT_EQ(Time(), "00:00:01:000");

    // The user goes to that workspace: the first paint of the seconds shows
    // the time of then, and the clock runs on.
    ticks.Advance(58'913);
    const std::optional<std::string> seconds = driver::TextAtNextPaint(SecondsLabel(), [] {
        ASSERT_TRUE(Wmctrl({QStringLiteral("-s"), QStringLiteral("1")}));
    });
    EXPECT_EQ(seconds, "03");
    EXPECT_EQ(Time(), "00:01:03:234");
    EXPECT_TRUE(ClockTimer().Waking());
}

}  // namespace
