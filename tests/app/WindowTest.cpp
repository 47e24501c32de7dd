// The window as its user first sees it and handles it, through the window
// driver: where each control sits and what it shows after start-up, the
// window's title, place and font, the keyboard's way through the controls,
// resizing and closing.
#include "app/Unit1.h"
#include "platform/Cp932.h"
#include "tests/app/MainWindow.h"
#include "tests/support/Driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Window : public testing_support::MainWindow {};

struct Row {
    TControl* control;
    const char* name;
    platform::Bounds place;  // in the layout: inside the window's border
    const char* text;  // shown after start-up
    bool enabled;
};

// The layout after start-up. The name label sizes itself to its caption: only its
// place is the layout's.
std::vector<Row> Layout(const TForm1& f)
{
    return {
        {&controls::HoursLabel(f), "Label1", {8, 8, 33, 17}, "00", true},
        {&controls::MinutesLabel(f), "Label2", {48, 8, 33, 17}, "00", true},
        {&controls::SecondsLabel(f), "Label3", {88, 8, 33, 17}, "00", true},
        {&controls::MillisecondsLabel(f), "Label4", {128, 8, 33, 17}, "000", true},
        {&controls::NameLabel(f), "Label5", {8, 32, 0, 0}, "data name", true},
        {&controls::StartButton(f), "Button1", {168, 8, 57, 17}, "start", true},
        {&controls::InitButton(f), "Button2", {168, 24, 57, 17}, "init", false},
        {&controls::NameField(f), "Edit1", {3, 48, 222, 20}, "", true},
        {&controls::AddButton(f), "Button3", {3, 72, 57, 17}, "add", true},
        {&controls::RecordList(f), "ListBox1", {3, 104, 223, 73}, "", true},
        {&controls::DeleteButton(f), "Button4", {59, 72, 57, 17}, "delete", false},
        {&controls::UpButton(f), "Button5", {115, 72, 54, 17}, "up", false},
        {&controls::DownButton(f), "Button6", {168, 72, 57, 17}, "down", false},
        {&controls::SaveButton(f), "Button7", {3, 88, 57, 17}, "save", false},
        {&controls::LoadButton(f), "Button8", {59, 88, 57, 17}, "load", true},
        {&controls::ClearButton(f), "Button9", {115, 88, 57, 17}, "clear", false},
    };
}

// The window's border is 1 pixel wide: the client area's places are the
// layout's, one pixel in.
void ExpectLaidOut(const TForm1& form)
{
    for (const Row& row : Layout(form)) {
        SCOPED_TRACE(row.name);
        const platform::Bounds shown = driver::ShownPlace(*row.control);
        EXPECT_EQ(shown.left, row.place.left + 1);
        EXPECT_EQ(shown.top, row.place.top + 1);
        if (row.control != &controls::NameLabel(form)) {
            EXPECT_EQ(shown.width, row.place.width);
            EXPECT_EQ(shown.height, row.place.height);
        }
    }
}

TEST_F(Window, StartsWithItsLayoutAtRest)
{
    ExpectLaidOut(*form);
    for (const Row& row : Layout(*form)) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(driver::ShownText(*row.control), row.text);
        EXPECT_EQ(row.control->Enabled(), row.enabled);
    }
    EXPECT_EQ(RecordList().Items().Count(), 0);
    EXPECT_EQ(RecordList().ItemIndex(), -1);
}

TEST_F(Window, HasItsTitlePlaceAndFont)
{
    EXPECT_EQ(driver::ShownTitle(*form), "Ketralune");
    if (driver::OutOfReach(driver::Reach::PlaceWindow).empty()) {
        const platform::Bounds place = driver::ShownPlace(*form);
        EXPECT_EQ(place.left, 192);
        EXPECT_EQ(place.top, 103);
    }
    const driver::Font japanese{platform::Cp932FromUtf8("ＭＳ Ｐゴシック"), 12};
    for (const Row& row : Layout(*form)) {
        SCOPED_TRACE(row.name);
        const driver::Font shown = driver::ShownFont(*row.control);
        EXPECT_EQ(shown.face, japanese.face);
        EXPECT_EQ(shown.pixelHeight, japanese.pixelHeight);
    }
}

// Whatever frame the desktop draws (a window manager's, the toolkit's own
// title bar, a compositor's, a thicker caption), the client area is the
// 232 x 183 that 240 x 210 leaves inside the frame the layout was drawn for,
// and every control lies wholly inside it. A window manager may size the
// window only once it has framed it: that is waited for.
TEST_F(Window, HoldsTheWholeLayoutInsideItsFrame)
{
    const driver::Size laidOut{232, 183};
    driver::WaitFor([this, laidOut] { return driver::ClientSize(*form) == laidOut; });
    const driver::Size client = driver::ClientSize(*form);
    EXPECT_EQ(client.width, laidOut.width);
    EXPECT_EQ(client.height, laidOut.height);
    for (const Row& row : Layout(*form)) {
        SCOPED_TRACE(row.name);
        const platform::Bounds shown = driver::ShownPlace(*row.control);
        EXPECT_GE(shown.left, 0);
        EXPECT_GE(shown.top, 0);
        EXPECT_LE(shown.left + shown.width, client.width);
        EXPECT_LE(shown.top + shown.height, client.height);
    }
}

// With every button on offer (the clock paused, two records), Tab visits
// the controls in the layout's tab order and comes round to the start.
TEST_F(Window, TabVisitsTheControlsInTheLayoutsOrder)
{
    driver::Click(StartButton());
    driver::Click(StartButton());
    Add("a");
    Add("b");
    const std::vector<TControl*> order{&StartButton(),  &InitButton(), &NameField(),   &AddButton(),
                                       &RecordList(), &DeleteButton(), &UpButton(), &DownButton(),
                                       &SaveButton(),  &LoadButton(), &ClearButton(), &StartButton()};
    StartButton().SetFocus();
    ASSERT_TRUE(driver::HasFocus(StartButton()));
    for (size_t i = 1; i < order.size(); ++i) {
        driver::Press(*order[i - 1], driver::Key::Tab);
        EXPECT_TRUE(driver::HasFocus(*order[i])) << "after " << i << " presses";
    }
}

TEST_F(Window, ResizingMovesNoControl)
{
    driver::Resize(*form, 600, 500);
    ExpectLaidOut(*form);
    driver::Resize(*form, 120, 100);
    ExpectLaidOut(*form);
}

// The records go unsaved: no question, no file dialog.
TEST_F(Window, ClosingWithRecordsAsksNothing)
{
    Add("lap");
    ASSERT_EQ(RecordList().Items().Count(), 1);
    driver::Close(*form);
    EXPECT_FALSE(driver::Visible(*form));
    EXPECT_TRUE(answers.Boxes().empty());
    EXPECT_TRUE(answers.FileDialogs().empty());
}

}  // namespace
