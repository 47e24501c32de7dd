// The timer on a Wayland compositor, run by scripts/weston.sh on a headless
// compositor slowed well below the refresh rate it announces: ticks come
// once per frame the compositor asks for, and stop when it stops asking.
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/Timer.h"
#include "platform/TickCount.h"
#include "tests/support/qt/Native.h"
#include "tests/support/Driver.h"
#include "tests/support/TickingForm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QRasterWindow>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A window that draws a frame each time the compositor asks for one, and
// asks again: it counts the compositor's frames.
class FrameCounter : public QRasterWindow {
public:
    int frames = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++frames;
        QPainter(this).fillRect(QRect(QPoint(), size()), frames % 2 ? Qt::black : Qt::white);
        update();
    }
};

class OnWayland : public testing_support::TickingForm {
protected:
    void SetUp() override
    {
        if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            GTEST_SKIP() << "made for a Wayland compositor; scripts/weston.sh runs it on one";
        timer->SetPausedWhileHidden(true);
        Open();
    }
};

// The compositor draws fewer frames than the refresh rate it announces: the
// clock keeps to its frames, never ticking more often and missing none.
TEST_F(OnWayland, TicksFollowTheCompositorsFrames)
{
    FrameCounter counter;
    counter.resize(40, 40);
    counter.show();
    ASSERT_TRUE(driver::WaitFor([&] { return counter.frames >= 5; })) << counter.frames << " frames";
    timer->SetEnabled(true);
    ASSERT_TRUE(driver::WaitFor([&] { return ticked >= 2; }));

    const int ticksBefore = ticked;
    const int framesBefore = counter.frames;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(driver::WaitFor([&] { return counter.frames - framesBefore >= 40; }, 20s));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const int frames = counter.frames - framesBefore;
    const int ticks = ticked - ticksBefore;
    timer->SetEnabled(false);

    // Slowed well below the announced rate, or the test could not tell frames
    // from the screen's period.
    const double announced = 1e9 / static_cast<double>(platform::FramePeriod(&form.Native()).count());
    const double rate = frames / std::chrono::duration<double>(elapsed).count();
    ASSERT_LT(rate, 0.75 * announced) << "the compositor was not slowed";
    EXPECT_LE(ticks, frames + 1) << rate << " frames a second";
    EXPECT_GE(ticks, frames * 9 / 10 - 1) << rate << " frames a second";
}

// Stopped for a second, the compositor asks for no frames: the clock rests
// without a wake-up of its own, and the first frame once it goes on shows the
// time of now. The compositor is stopped and continued by a process of its
// own, so that it goes on whatever the test does meanwhile.
TEST_F(OnWayland, RestsWhileTheCompositorAsksForNoFrameAndComesBackCurrent)
{
    const char* pid = std::getenv("WESTON_PID");
    if (!pid)
        GTEST_SKIP() << "the compositor's process is not known (WESTON_PID)";
    struct : QObject {
        std::vector<std::uint32_t> painted;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                painted.push_back(static_cast<std::uint32_t>(std::stoul(static_cast<QLabel*>(watched)->text().toStdString())));
            return false;
        }
    } paints;
    timer->SetEnabled(true);
    ASSERT_TRUE(driver::WaitFor([&] { return ticked >= 3; }));
    platform::qt::Widget(*label).installEventFilter(&paints);

    constexpr std::uint32_t kStopMs = 1'000;
    const std::uint32_t stopped = platform::GetTickCount();
    QProcess stopper;
    stopper.start("sh", {"-c", QString("kill -STOP %1 && sleep %2; kill -CONT %1").arg(pid).arg(kStopMs / 1000.0)});
    ASSERT_TRUE(stopper.waitForStarted());
    // The frame asked for last may still come; after it, no tick until the
    // compositor goes on.
    EXPECT_TRUE(driver::WaitFor([&] { return !timer->Waking(); }, std::chrono::milliseconds(kStopMs / 2)));
    const size_t paintsBeforeRest = paints.painted.size();
    ASSERT_TRUE(driver::WaitFor([&] { return timer->Waking(); }));
    // A tick while resting would have painted an older time first.
    ASSERT_TRUE(driver::WaitFor([&] { return paints.painted.size() > paintsBeforeRest; }));
    EXPECT_GE(paints.painted[paintsBeforeRest], stopped + kStopMs);
    (void)stopper.waitForFinished();
    EXPECT_EQ(stopper.exitCode(), 0) << "the compositor was not stopped and continued";
    platform::qt::Widget(*label).removeEventFilter(&paints);
}

}  // namespace
