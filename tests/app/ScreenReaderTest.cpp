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
        {form->Label1, "hours", "00", "01"},
        {form->Label2, "minutes", "00", "02"},
        {form->Label3, "seconds", "00", "03"},
        {form->Label4, "milliseconds", "000", "004"},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.part);
        EXPECT_EQ(driver::AccessibleDescription(*l.label), l.part);
        EXPECT_EQ(driver::AccessibleName(*l.label), l.atRest);
    }
    driver::Click(*form->Button1);
    ticks.Advance(3'723'004);
    for (const auto& l : labels) {
        SCOPED_TRACE(l.part);
        EXPECT_EQ(driver::AccessibleName(*l.label), l.running);
    }
}

TEST_F(ScreenReader, TheFieldIsCalledByItsLabelAndTheListIsNamed)
{
    EXPECT_EQ(driver::AccessibleName(*form->Edit1), "data name");
    EXPECT_EQ(driver::AccessibleName(*form->ListBox1), "records");
}

TEST_F(ScreenReader, EveryButtonIsCalledByItsCaption)
{
    const struct {
        TButton* button;
        const char* caption;
    } buttons[] = {
        {form->Button1, "start"},  {form->Button2, "init"}, {form->Button3, "add"},
        {form->Button4, "delete"}, {form->Button5, "up"},   {form->Button6, "down"},
        {form->Button7, "save"},   {form->Button8, "load"}, {form->Button9, "clear"},
    };
    for (const auto& b : buttons)
        EXPECT_EQ(driver::AccessibleName(*b.button), b.caption);
    // A new caption is the new name.
    driver::Click(*form->Button1);
    EXPECT_EQ(driver::AccessibleName(*form->Button1), "stop");
}

}  // namespace
