// The running clock on a desktop's Wayland compositor at its full 60 frames a
// second (scripts/mutter.sh): the window hands the compositor one surface per
// frame it is sent, and none between two, and a frame that comes before the
// timer's period is up is turned away. What the window told the compositor
// and heard back is read from a child's Wayland debug log.
#include "app/Unit1.h"
#include "tests/app/Controls.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/Timer.h"
#include "platform/qt/Display.h"
#include "tests/support/qt/Native.h"
#include "tests/support/Driver.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

using namespace std::chrono_literals;

bool OnWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// The surfaces committed and the frame callbacks sent, between the child's
// lines "counting" and "counted", in a log of WAYLAND_DEBUG=client.
struct Traffic {
    int commits = 0;
    int frames = 0;
    bool counted = false;
};

Traffic CountTraffic(const QString& log)
{
    static const QRegularExpression frame(R"(-> wl_surface@\d+\.frame\(new id wl_callback@(\d+)\))");
    static const QRegularExpression done(R"(\] wl_callback@(\d+)\.done\()");
    static const QRegularExpression commit(R"(-> wl_surface@\d+\.commit\(\))");
    Traffic traffic;
    // Callback ids as asked for frames now: Wayland reuses them.
    std::map<QString, bool> frameCallbacks;
    bool counting = false;
    for (const QString& line : log.split('\n')) {
        if (line == QLatin1String("counting")) {
            counting = true;
        } else if (line == QLatin1String("counted")) {
            traffic.counted = true;
            break;
        } else if (const auto asked = frame.match(line); asked.hasMatch()) {
            frameCallbacks[asked.captured(1)] = true;
        } else if (const auto sent = done.match(line); sent.hasMatch()) {
            if (std::exchange(frameCallbacks[sent.captured(1)], false))
                traffic.frames += counting;
        } else if (commit.match(line).hasMatch()) {
            traffic.commits += counting;
        }
    }
    return traffic;
}

// The child: the window as the program shows it, its clock started, for 180
// paints of the milliseconds. It runs the event loop as the program does:
// a wait that polls (QTest::qWaitFor) answers a frame up to 10 ms late, and
// so never meets a frame early.
TEST(WaylandFrames, DISABLED_RunningClock)
{
    auto form = std::make_unique<TForm1>();
    form->DoCreate();
    driver::Show(*form);
    driver::Click(controls::StartButton(*form));
    QEventLoop loop;
    struct : QObject {
        int paints = 0;
        QEventLoop* loop = nullptr;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                if (++paints == 30)
                    std::fprintf(stderr, "counting\n");
                else if (paints == 30 + 180)
                    loop->quit();
            }
            return false;
        }
    } paints;
    paints.loop = &loop;
    platform::qt::Widget(controls::MillisecondsLabel(*form)).installEventFilter(&paints);
    QTimer::singleShot(20s, &loop, [&] { loop.exit(1); });
    ASSERT_EQ(loop.exec(), 0) << paints.paints << " paints in 20 s";
    std::fprintf(stderr, "counted\n");
    platform::qt::Widget(controls::MillisecondsLabel(*form)).removeEventFilter(&paints);
}

// The child: a timer at a 1 ms interval on a screen it is told draws 30
// frames a second, where the compositor sends 60: every other frame comes
// before the timer's period is up. 60 ticks are counted.
TEST(WaylandFrames, DISABLED_TimerAtHalfTheFrames)
{
    platform::qt::SetScreenRate([](const QScreen&) { return 30.0; });
    TForm form;
    auto* label = new TLabel(&form);
    auto* timer = new TTimer(&form);
    form.SetBounds(100, 100, 200, 120);
    label->SetBounds(8, 8, 80, 17);
    timer->SetInterval(1);
    QEventLoop loop;
    int ticked = 0;
    timer->OnTimer = [&] {
        label->SetCaption(std::to_string(++ticked));
        if (ticked == 20)
            std::fprintf(stderr, "counting\n");
        else if (ticked == 20 + 60)
            loop.quit();
    };
    form.DoCreate();
    driver::Show(form);
    timer->SetEnabled(true);
    QTimer::singleShot(10s, &loop, [&] { loop.exit(1); });
    ASSERT_EQ(loop.exec(), 0) << ticked << " ticks in 10 s";
    std::fprintf(stderr, "counted\n");
    timer->SetEnabled(false);
}

// Runs a child of this binary by its test's name, with the Wayland traffic
// logged: the traffic it counted, not counted where it failed.
Traffic ChildTraffic(const char* test)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("WAYLAND_DEBUG", "client");
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QString("--gtest_filter=WaylandFrames.") + test, "--gtest_also_run_disabled_tests"});
    EXPECT_TRUE(child.waitForFinished(60'000)) << "the child ran for a minute";
    const QString log = QString::fromLocal8Bit(child.readAllStandardError());
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString() << log.right(3000).toStdString();
    const Traffic traffic = CountTraffic(log);
    EXPECT_TRUE(traffic.counted) << log.right(3000).toStdString();
    return traffic;
}

// A frame that comes before the timer's period is up is turned away, and the
// next one taken: 60 ticks over some 120 frames. Without the gate every
// frame would tick; a gate that kept turning frames away would stop the
// clock.
TEST(WaylandFrames, AnEarlyFrameIsTurnedAwayAndTheNextTaken)
{
    if (!OnWayland())
        GTEST_SKIP() << "made for a Wayland compositor at 60 Hz; scripts/mutter.sh runs it on one";
    const Traffic traffic = ChildTraffic("DISABLED_TimerAtHalfTheFrames");
    ASSERT_TRUE(traffic.counted);
    EXPECT_GE(traffic.frames, 100) << "for 60 ticks";
    EXPECT_LE(traffic.frames, 150) << "for 60 ticks";
}

// Frames come at the compositor's full rate, one sooner than the timer's gate
// whenever a tick came late: the clock waits for the next frame rather than
// painting between two, which would set a rhythm of its own beside the
// compositor's.
TEST(WaylandFrames, RunningClockCommitsOncePerFrame)
{
    if (!OnWayland())
        GTEST_SKIP() << "made for a Wayland compositor at 60 Hz; scripts/mutter.sh runs it on one";
    const Traffic traffic = ChildTraffic("DISABLED_RunningClock");
    ASSERT_TRUE(traffic.counted);
    // The window followed the compositor's frames at all.
    ASSERT_GE(traffic.frames, 90);
    EXPECT_LE(traffic.commits, traffic.frames + traffic.frames / 50 + 1) << traffic.frames << " frames";
}

}  // namespace
