#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Timer.h"
#include "platform/qt/Native.h"
#include "tests/support/Support.h"
#include "tests/support/qt/Window.h"

#include <QAccessible>
#include <QLabel>
#include <QWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

namespace {

using testing_support::FakeTicks;

// Hides the form's window and waits until the window system has it unseen.
void Hide(TForm& form)
{
    QWidget& window = platform::qt::Window(form);
    window.hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.windowHandle() || !window.windowHandle()->isExposed(); }));
}

// A form whose timer writes the tick count into a label, as a clock does.
class TimerOnAForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm>();
        label = new TLabel(form.get());
        label->SetBounds(8, 8, 80, 17);
        timer = new TTimer(form.get());
        timer->SetInterval(1);
        timer->OnTimer = [this] {
            ++ticked;
            label->SetCaption(std::to_string(platform::GetTickCount()));
        };
        testing_support::ShowActive(*form);
    }

    FakeTicks ticks{1'000};
    std::unique_ptr<TForm> form;
    TLabel* label = nullptr;
    TTimer* timer = nullptr;
    int ticked = 0;
};

struct OutOfSight {
    const char* name;
    std::function<void(TForm&)> leave;
    std::function<void(TForm&)> comeBack;
};

void PrintTo(const OutOfSight& way, std::ostream* out)
{
    *out << way.name;
}

class TimerOutOfSight : public TimerOnAForm, public ::testing::WithParamInterface<OutOfSight> {};

TEST_P(TimerOutOfSight, RestsAndPaintsTheTimeOfNowWhenSeenAgain)
{
    timer->SetPausedWhileHidden(true);
    timer->SetEnabled(true);
    ticks.Advance(5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return label->Caption() == "1005"; }));
    EXPECT_TRUE(timer->Waking());

    GetParam().leave(*form);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !timer->Waking(); }));
    EXPECT_TRUE(timer->Enabled());
    ticks.Advance(60'000);
    // Resting, nothing is to happen: the event loop has run past what was
    // pending, and the label has kept its text.
    ASSERT_TRUE(testing_support::WaitForPostedEvents());
    EXPECT_EQ(label->Caption(), "1005");

    struct FirstPaint : QObject {
        QString text;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && text.isEmpty())
                text = static_cast<QLabel*>(watched)->text();
            return false;
        }
    } firstPaint;
    platform::qt::Widget(*label).installEventFilter(&firstPaint);
    GetParam().comeBack(*form);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !firstPaint.text.isEmpty(); }));
    EXPECT_EQ(firstPaint.text, "61005");
    EXPECT_TRUE(timer->Waking());

    // Switched off while out of sight, it does not wake when seen again.
    GetParam().leave(*form);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !timer->Waking(); }));
    timer->SetEnabled(false);
    GetParam().comeBack(*form);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&platform::qt::Window(*form)));
    // The timer learns it is seen through an event posted once the window has
    // handled its showing; past that, it still does not wake.
    ASSERT_TRUE(testing_support::WaitForPostedEvents());
    EXPECT_FALSE(timer->Waking());
}

INSTANTIATE_TEST_SUITE_P(Window, TimerOutOfSight,
                         ::testing::Values(OutOfSight{"Hidden", [](TForm& f) { platform::qt::Window(f).hide(); },
                                                      [](TForm& f) { platform::qt::Window(f).show(); }},
                                           OutOfSight{"Minimised",
                                                      [](TForm& f) { platform::qt::Window(f).showMinimized(); },
                                                      [](TForm& f) { platform::qt::Window(f).showNormal(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimerOnAForm, ATimerNotToldToRestKeepsTickingOutOfSight)
{
    timer->SetEnabled(true);
    platform::qt::Window(*form).hide();
    ticks.Advance(7);
    ASSERT_TRUE(QTest::qWaitFor([&] { return label->Caption() == "1007"; }));
    EXPECT_TRUE(timer->Waking());
    timer->SetEnabled(false);
    EXPECT_FALSE(timer->Waking());
}

// Due means: the interval has passed on the tick count the handlers read, not
// on some other clock.
TEST_F(TimerOnAForm, ATickIsDueOnceItsIntervalHasPassedOnTheTickCount)
{
    timer->SetInterval(50);
    timer->SetPausedWhileHidden(true);
    ASSERT_NO_FATAL_FAILURE(Hide(*form));  // no ticks of its own: only the due ones below
    timer->SetEnabled(true);
    ASSERT_FALSE(timer->Waking());

    ticks.Advance(49);
    TTimer::DeliverDueTicks();
    EXPECT_EQ(ticked, 0);
    ticks.Advance(1);
    TTimer::DeliverDueTicks();
    EXPECT_EQ(ticked, 1);
    TTimer::DeliverDueTicks();
    EXPECT_EQ(ticked, 1);
    // The tick count wraps between two ticks.
    ticks.Set(0xFFFF'FFF0u);
    TTimer::DeliverDueTicks();
    EXPECT_EQ(ticked, 2);
    ticks.Advance(0x30);
    TTimer::DeliverDueTicks();
    EXPECT_EQ(ticked, 2);
    ticks.Advance(0x10);
    TTimer::DeliverDueTicks();
    EXPECT_EQ(ticked, 3);
    EXPECT_EQ(label->Caption(), "48");
}

// A screen reader reads the label between handlers: it gets the text of now.
// Read from inside a handler (a reader notified of a change the handler
// makes), no tick runs inside that handler.
TEST_F(TimerOnAForm, AScreenReaderGetsTheTextOfNowButNeverATickInsideAHandler)
{
    timer->SetPausedWhileHidden(true);
    ASSERT_NO_FATAL_FAILURE(Hide(*form));
    timer->SetEnabled(true);
    ticks.Advance(20);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&platform::qt::Widget(*label));
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::StaticText);
    EXPECT_EQ(accessible->text(QAccessible::Name), "1020");

    ticks.Advance(30);
    std::string readInside;
    int tickedInside = -1;
    Application->Dispatch([&] {
        readInside = accessible->text(QAccessible::Name).toStdString();
        tickedInside = ticked;
    });
    EXPECT_EQ(readInside, "1020");
    EXPECT_EQ(tickedInside, 1);
    EXPECT_EQ(accessible->text(QAccessible::Name), "1050");
}

}  // namespace
