// What a screen reader is told of the window's controls, through the window
// driver.
#include "app/Unit1.h"
#include "tests/app/MainWindow.h"
#include "tests/support/Driver.h"

#include <gtest/gtest.h>

namespace {

class ScreenReader : public testing_support::MainWindow {};

// A time label is called by the time it shows, read when the reader asks,
// and says which part of the time it is.
TEST_F(ScreenReader, TimeLabelsAreCalledByTheirTimeAndSayWhichPartItIs)
{
    const struct {
        TLabel* label;
        const char* part;
        const char* atRest;
        const char* running;  // 1 h 2 min 3.004 s after the start
    } labels[] = {
        {&HoursLabel(), "hours", "00", "01"},
        {&MinutesLabel(), "minutes", "00", "02"},
        {&SecondsLabel(), "seconds", "00", "03"},
        {&MillisecondsLabel(), "milliseconds", "000", "004"},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.part);
        EXPECT_EQ(driver::AccessibleDescription(*l.label), l.part);
        EXPECT_EQ(driver::AccessibleName(*l.label), l.atRest);
    }
    driver::Click(StartButton());
    ticks.Advance(3'723'004);
    for (const auto& l : labels) {
        SCOPED_TRACE(l.part);
        EXPECT_EQ(driver::AccessibleName(*l.label), l.running);
    }
}

TEST_F(ScreenReader, TheFieldIsCalledByItsLabelAndTheListIsNamed)
{
    EXPECT_EQ(driver::AccessibleName(NameField()), "data name");
    EXPECT_EQ(driver::AccessibleName(RecordList()), "records");
}

TEST_F(ScreenReader, EveryButtonIsCalledByItsCaption)
{
    const struct {
        TButton* button;
        const char* caption;
    } buttons[] = {
        {&StartButton(), "start"},   {&InitButton(), "init"}, {&AddButton(), "add"},
        {&DeleteButton(), "delete"}, {&UpButton(), "up"},     {&DownButton(), "down"},
        {&SaveButton(), "save"},     {&LoadButton(), "load"}, {&ClearButton(), "clear"},
    };
    for (const auto& b : buttons)
        EXPECT_EQ(driver::AccessibleName(*b.button), b.caption);
    // A new caption is the new name.
    driver::Click(StartButton());
    EXPECT_EQ(driver::AccessibleName(StartButton()), "stop");
}

}  // namespace
