#include "platform/qt/Native.h"
#include "tests/support/Driver.h"
#include "tests/support/Support.h"
#include "tests/support/qt/Window.h"
#include "app/Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using platform::qt::Widget;
using platform::qt::Window;

using testing_support::FakeTicks;

class RunControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = testing_support::Created<TForm1>();
        testing_support::ShowActive(*form);
    }

    void Click(TButton* button) { driver::Click(*button); }

    // Lets the running timer tick on its own until the display shows this.
    void WaitUntilShown(const std::string& time)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return Shown() == time; })) << "shown: " << Shown() << ", awaited: " << time;
    }

    std::string Shown() const
    {
        return form->Label1->Caption() + ":" + form->Label2->Caption() + ":" + form->Label3->Caption() + "."
               + form->Label4->Caption();
    }

    FakeTicks ticks{10'000};
    std::unique_ptr<TForm1> form;
};

TEST_F(RunControl, StartRunsTheClockFromTheStartClick)
{
    Click(form->Button1);
    EXPECT_EQ(form->Button1->Caption(), "stop");
    EXPECT_TRUE(form->Timer1->Enabled());
    EXPECT_FALSE(form->Button2->Enabled());

    ticks.Advance(3'723'456);  // 1 h 2 min 3.456 s
    WaitUntilShown("01:02:03.456");
}

// Start, pause, init and the focus they leave are the behaviour tests' (they
// run on every backend); here is what needs Qt's side of the window: the
// display ticking on its own, the frame it lags behind, resting while
// minimised, screen readers and keys.

TEST_F(RunControl, TheHourCountStopsAtItsLastDigits)
{
    Click(form->Button1);
    ticks.Advance(99u * 3'600'000 + 59 * 60'000 + 59'000 + 990);
    WaitUntilShown("99:59:59.990");
    ticks.Advance(5'000);
    WaitUntilShown("99:59:59.999");
}

// The display is refreshed once a frame; what a click reads must still be the
// time of the click. Between the last frame and the click no event is
// handled, so only the tick delivered ahead of the click's handler can bring
// the time up to date.
TEST_F(RunControl, ClicksReadTheTimeOfTheClickNotOfTheLastFrame)
{
    Click(form->Button1);
    ticks.Advance(2'000);
    WaitUntilShown("00:00:02.000");
    driver::Type(*form->Edit1, "lap");

    ticks.Advance(7);  // less than a frame later, the user adds a record
    ASSERT_EQ(Shown(), "00:00:02.000") << "the display must be behind the click for this to show anything";
    Click(form->Button3);
    ASSERT_EQ(form->ListBox1->Items().Count(), 1);
    EXPECT_EQ(form->ListBox1->Items().Strings(0), "00:00:02:007 lap");

    ticks.Advance(5);  // and stops the clock before the next frame
    ASSERT_EQ(Shown(), "00:00:02.007");
    Click(form->Button1);
    EXPECT_EQ(Shown(), "00:00:02.012");
}

// Minimised, the clock costs nothing: its timer does not wake the program.
// The time still runs on the tick count, and the first frame shown when the
// window comes back is current.
TEST_F(RunControl, MinimisedTheTimerRestsAndTheWindowComesBackCurrent)
{
    Click(form->Button1);
    ticks.Advance(1'000);
    WaitUntilShown("00:00:01.000");
    ASSERT_TRUE(form->Timer1->Waking());

    Window(*form).showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Timer1->Waking(); }));
    EXPECT_TRUE(form->Timer1->Enabled());  // still running, only resting
    ticks.Advance(61'234);
    // Nothing to wait for when nothing is to happen: the event loop has run
    // past what was pending, and the display has stayed where it was.
    ASSERT_TRUE(testing_support::WaitForPostedEvents());
    EXPECT_EQ(Shown(), "00:00:01.000");

    // What the time labels show the first time each is painted again.
    struct FirstPaint : QObject {
        std::map<QObject*, QString> texts;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                texts.try_emplace(watched, static_cast<QLabel*>(watched)->text());
            return false;
        }
    } firstPaint;
    for (TLabel* label : {form->Label1, form->Label2, form->Label3, form->Label4})
        Widget(*label).installEventFilter(&firstPaint);
    Window(*form).showNormal();
    // Each label that changed while out of sight is painted, with the time of now.
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstPaint.texts.size() >= 3; }));
    const std::map<QObject*, QString> current{{&Widget(*form->Label1), "00"},
                                              {&Widget(*form->Label2), "01"},
                                              {&Widget(*form->Label3), "02"},
                                              {&Widget(*form->Label4), "234"}};
    for (const auto& [label, text] : firstPaint.texts)
        EXPECT_EQ(text, current.at(label)) << label->objectName().toStdString();
    for (TLabel* changed : {form->Label2, form->Label3, form->Label4})
        EXPECT_EQ(firstPaint.texts.count(&Widget(*changed)), 1u);
    EXPECT_TRUE(form->Timer1->Waking());
}

// Hidden and minimised alike, a click and a screen reader get the time of
// the moment they read it.
TEST_F(RunControl, WhileTheTimerRestsReadersStillGetTheTimeOfNow)
{
    Click(form->Button1);
    Window(*form).hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->Timer1->Waking(); }));
    ticks.Advance(4'321);
    ASSERT_EQ(Shown(), "00:00:00.000");

    QAccessibleInterface* seconds = QAccessible::queryAccessibleInterface(&Widget(*form->Label3));
    ASSERT_NE(seconds, nullptr);
    EXPECT_EQ(seconds->text(QAccessible::Name), "04");
    EXPECT_EQ(Shown(), "00:00:04.321");

    ticks.Advance(1'000);
    Click(form->Button1);  // stop
    EXPECT_EQ(Shown(), "00:00:05.321");
    EXPECT_FALSE(form->Timer1->Waking());
}

TEST_F(RunControl, SpaceAndNotEnterPressesTheFocusedButton)
{
    Widget(*form->Button1).setFocus();
    QTest::keyClick(&Widget(*form->Button1), Qt::Key_Return);
    QTest::keyClick(&Widget(*form->Button1), Qt::Key_Enter);
    QTest::keyClick(&Widget(*form->Button1), Qt::Key_Escape);
    EXPECT_EQ(form->Button1->Caption(), "start");
    QTest::keyClick(&Widget(*form->Button1), Qt::Key_Space);
    EXPECT_EQ(form->Button1->Caption(), "stop");
}

}  // namespace
