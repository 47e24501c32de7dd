#include "Support.h"
#include "Unit1.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using testing_support::FakeTicks;

class RunControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1>();
        form->DoCreate();
        testing_support::ShowActive(*form);
    }

    // No person clicks twice within the timer's 1 ms interval.
    void Click(TButton* button)
    {
        QTest::qWait(2);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Lets the running timer tick on its own.
    void LetTicksRun() { QTest::qWait(3 * TTimer::PeriodFor(1)); }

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
    LetTicksRun();
    EXPECT_EQ(Shown(), "01:02:03.456");
}

TEST_F(RunControl, PausedTimeIsNotCountedAndStopKeepsTheTimeOfTheClick)
{
    Click(form->Button1);
    ticks.Advance(1'500);
    Click(form->Button1);  // stop: the display holds 1.5 s
    EXPECT_EQ(form->Button1->Caption(), "start");
    EXPECT_FALSE(form->Timer1->Enabled());
    EXPECT_TRUE(form->Button2->Enabled());
    EXPECT_EQ(Shown(), "00:00:01.500");

    ticks.Advance(60'000);  // paused for a minute
    LetTicksRun();
    EXPECT_EQ(Shown(), "00:00:01.500");

    Click(form->Button1);
    ticks.Advance(250);
    Click(form->Button1);
    EXPECT_EQ(Shown(), "00:00:01.750");
}

TEST_F(RunControl, StartAndStopBeforeAnyTimePassedChangeNothing)
{
    Click(form->Button1);
    Click(form->Button1);
    EXPECT_EQ(Shown(), "00:00:00.000");
    EXPECT_EQ(form->Counter().Time, stopwatch::ElapsedTime{});
}

TEST_F(RunControl, InitResetsAPausedClockAndFocusesStart)
{
    Click(form->Button1);
    ticks.Advance(4'321);
    Click(form->Button1);
    form->Edit1->setFocus();
    Click(form->Button2);
    EXPECT_EQ(Shown(), "00:00:00.000");
    EXPECT_FALSE(form->Button2->Enabled());
    EXPECT_EQ(QApplication::focusWidget(), form->Button1);

    // After init, start counts from zero.
    Click(form->Button1);
    ticks.Advance(42);
    LetTicksRun();
    EXPECT_EQ(Shown(), "00:00:00.042");
}

TEST_F(RunControl, TheHourCountStopsAtItsLastDigits)
{
    Click(form->Button1);
    ticks.Advance(99u * 3'600'000 + 59 * 60'000 + 59'000 + 990);
    LetTicksRun();
    ticks.Advance(5'000);
    LetTicksRun();
    EXPECT_EQ(Shown(), "99:59:59.999");
}

TEST_F(RunControl, ARecordHoldsTheTimeOfTheClickNotOfTheLastFrame)
{
    Click(form->Button1);
    ticks.Advance(2'000);
    LetTicksRun();
    // Less than a frame later, the user adds a record.
    ticks.Advance(7);
    QTest::keyClicks(form->Edit1, "lap");
    Click(form->Button3);
    ASSERT_EQ(form->ListBox1->Items().Count(), 1);
    EXPECT_EQ(form->ListBox1->Items().Strings(0), "00:00:02:007 lap");
}

TEST_F(RunControl, SpaceAndNotEnterPressesTheFocusedButton)
{
    form->Button1->setFocus();
    QTest::keyClick(form->Button1, Qt::Key_Return);
    QTest::keyClick(form->Button1, Qt::Key_Enter);
    QTest::keyClick(form->Button1, Qt::Key_Escape);
    EXPECT_EQ(form->Button1->Caption(), "start");
    QTest::keyClick(form->Button1, Qt::Key_Space);
    EXPECT_EQ(form->Button1->Caption(), "stop");
}

}  // namespace
