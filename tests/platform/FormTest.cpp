// Forms and buttons as their user meets them, through the window driver.
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Edit.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/Timer.h"
#include "tests/support/Driver.h"
#include "tests/support/FakeTicks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Form, ControlsSitInsideTheBorderAndStayWhenTheWindowIsResized)
{
    TForm form;
    form.SetBounds(192, 103, 240, 210);
    form.SetBorderWidth(1);
    auto* label = new TLabel(&form);
    label->SetBounds(8, 8, 33, 17);
    auto* button = new TButton(&form);
    button->SetBounds(168, 24, 57, 17);
    form.DoCreate();
    driver::Show(form);
    EXPECT_EQ(driver::ShownPlace(*label), (platform::Bounds{9, 9, 33, 17}));
    EXPECT_EQ(driver::ShownPlace(*button), (platform::Bounds{169, 25, 57, 17}));

    // A wider border moves the controls with it; a new size of the window
    // moves none.
    form.SetBorderWidth(3);
    driver::Resize(form, 500, 400);
    EXPECT_EQ(driver::ShownPlace(*label), (platform::Bounds{11, 11, 33, 17}));
    EXPECT_EQ(driver::ShownPlace(*button), (platform::Bounds{171, 27, 57, 17}));
}

// The keyboard follows the tab order given, not the order the controls were
// made in, visits each control once, and passes over a disabled control.
TEST(Form, TabVisitsTheControlsInTheirTabOrder)
{
    TForm form;
    form.SetBounds(100, 100, 300, 200);
    auto* third = new TButton(&form);
    third->SetBounds(8, 60, 50, 17);
    auto* first = new TButton(&form);
    first->SetBounds(8, 8, 50, 17);
    auto* off = new TButton(&form);
    off->SetBounds(60, 8, 50, 17);
    off->SetEnabled(false);
    auto* second = new TEdit(&form);
    second->SetBounds(8, 30, 100, 20);
    second->SetText("name");
    // Given in another order again, and not one the keyboard's round would
    // make either. A place given again replaces the one before.
    second->SetTabOrder(9);
    second->SetTabOrder(2);
    first->SetTabOrder(0);
    third->SetTabOrder(3);
    off->SetTabOrder(1);
    form.DoCreate();
    driver::Show(form);

    first->SetFocus();
    ASSERT_TRUE(driver::HasFocus(*first));
    for (TControl* expected : std::vector<TControl*>{second, third, first, second}) {
        TControl* focused = nullptr;
        for (TControl* control : std::vector<TControl*>{first, off, second, third})
            if (driver::HasFocus(*control))
                focused = control;
        ASSERT_NE(focused, nullptr);
        driver::Press(*focused, driver::Key::Tab);
        EXPECT_TRUE(driver::HasFocus(*expected));
    }
    driver::Press(*second, driver::Key::BackTab);
    EXPECT_TRUE(driver::HasFocus(*first));
}

TEST(Form, DisablingTheFocusedControlHandsTheFocusOn)
{
    TForm form;
    auto* a = new TButton(&form);
    a->SetBounds(8, 8, 50, 17);
    auto* b = new TButton(&form);
    b->SetBounds(8, 30, 50, 17);
    a->SetTabOrder(0);
    b->SetTabOrder(1);
    form.DoCreate();
    driver::Show(form);
    a->SetFocus();
    a->SetEnabled(false);
    EXPECT_TRUE(driver::HasFocus(*b));
    EXPECT_FALSE(a->Enabled());
}

// The application's first form is its main form: closing it ends the event
// loop. Made through CreateForm, which no other test of this program does.
TEST(Form, ClosingTheMainFormEndsTheEventLoop)
{
    ASSERT_EQ(Application->MainForm(), nullptr);
    TForm* main = nullptr;
    Application->CreateForm(main);
    main->SetBounds(100, 100, 200, 150);
    TTimer closer(main);
    closer.SetInterval(1);
    closer.OnTimer = [&] { driver::Close(*main); };
    closer.SetEnabled(true);
    Application->Run();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(driver::Visible(*main));
}

class Buttons : public ::testing::Test {
protected:
    void SetUp() override
    {
        button->SetBounds(8, 8, 60, 20);
        button->SetCaption("add");
        button->SetTabOrder(0);
        button->OnClick = [this] { events.push_back("click"); };
        form.DoCreate();
        driver::Show(form);
    }

    testing_support::FakeTicks ticks{1'000};
    TForm form;
    TButton* button = new TButton(&form);
    std::vector<std::string> events;
};

// A click's handler sees everything up to the click: a tick that is due
// comes first, one that is not yet due does not.
TEST_F(Buttons, AClickRunsItsHandlerAfterTheTickThatIsDue)
{
    TTimer timer(&form);
    timer.SetInterval(1'000);
    timer.OnTimer = [&] { events.push_back("tick"); };
    timer.SetEnabled(true);
    ticks.Advance(999);
    driver::Click(*button);
    ticks.Advance(1);
    driver::Click(*button);
    EXPECT_EQ(events, (std::vector<std::string>{"click", "tick", "click"}));
    EXPECT_EQ(driver::ShownText(*button), "add");

    // A disabled button takes no click.
    button->SetEnabled(false);
    driver::Click(*button);
    EXPECT_EQ(events.size(), 3u);
}

// No button is a default button: Enter and Escape press none, the space bar
// presses the focused one.
TEST_F(Buttons, OnlyTheSpaceBarPressesTheFocusedButton)
{
    button->SetFocus();
    ASSERT_TRUE(driver::HasFocus(*button));
    driver::Press(*button, driver::Key::Enter);
    driver::Press(*button, driver::Key::Escape);
    EXPECT_TRUE(events.empty());
    driver::Press(*button, driver::Key::Space);
    EXPECT_EQ(events, std::vector<std::string>{"click"});
}

}  // namespace
