// How handlers run and what their user sees of a failure: the exception
// display and the Message box, through the window driver.
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Cp932.h"
#include "platform/Dispatch.h"
#include "platform/Exception.h"
#include "platform/Form.h"
#include "platform/Timer.h"
#include "tests/support/Driver.h"
#include "tests/support/FakeTicks.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(Dispatch, AThrowingHandlerIsShownAndTheLoopGoesOn)
{
    driver::ModalAnswers answers;
    TForm form;
    form.SetCaption("laps");
    auto* throwing = new TButton(&form);
    auto* next = new TButton(&form);
    throwing->SetBounds(0, 0, 60, 20);
    next->SetBounds(0, 30, 60, 20);
    int nextClicks = 0;
    throwing->OnClick = [] { throw Exception("something broke"); };
    next->OnClick = [&] { ++nextClicks; };
    form.DoCreate();
    driver::Show(form);

    driver::Click(*throwing);
    ASSERT_EQ(answers.Boxes().size(), 1u);
    EXPECT_EQ(answers.Boxes()[0].caption, "Ketralune");
    EXPECT_EQ(answers.Boxes()[0].text, "something broke");
    EXPECT_TRUE(answers.Boxes()[0].errorIcon);
    EXPECT_TRUE(answers.Boxes()[0].okOnly);
    EXPECT_EQ(answers.Boxes()[0].owner, "laps");

    driver::Click(*next);
    EXPECT_EQ(nextClicks, 1);
    EXPECT_EQ(answers.Boxes().size(), 1u);

    // Whatever it throws.
    platform::dispatch::Run([] { throw 42; });
    ASSERT_EQ(answers.Boxes().size(), 2u);
    EXPECT_TRUE(answers.Boxes()[1].errorIcon);
}

// A box belongs to the program's window in front, over which it shows.
TEST(Dispatch, MessagesHaveTheTitleNoIconAndOneButton)
{
    TForm form;
    form.SetCaption("laps");
    form.DoCreate();
    driver::Show(form);
    driver::ModalAnswers answers;
    ShowMessage("please input data name");
    // Narrow text shows as the characters its bytes are.
    ShowMessage(platform::Cp932FromUtf8("保存できません"));
    ASSERT_EQ(answers.Boxes().size(), 2u);
    for (const auto& box : answers.Boxes()) {
        EXPECT_EQ(box.caption, "Ketralune");
        EXPECT_FALSE(box.errorIcon);
        EXPECT_TRUE(box.okOnly);
        EXPECT_EQ(box.owner, "laps");
    }
    EXPECT_EQ(answers.Texts(),
              (std::vector<std::string>{"please input data name", platform::Cp932FromUtf8("保存できません")}));
}

// A handler that opens a box waits for its user: the event loop goes on
// under the box, and the clock's ticks with it. A tick's handler runs as a
// handler there, also under the box of a handler that threw (which is no
// longer running when its exception is shown).
TEST(Dispatch, TicksGoOnWhileAHandlersBoxIsOpen)
{
    const struct {
        const char* box;
        void (*handler)();
    } cases[] = {
        {"a message", [] { ShowMessage("saving failed"); }},
        {"an exception's", [] { throw Exception("saving failed"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        testing_support::FakeTicks ticks(0);
        TForm form;
        TTimer timer(&form);
        timer.SetInterval(10);
        int ticked = 0;
        bool tickRanAsAHandler = false;
        timer.OnTimer = [&] {
            ++ticked;
            tickRanAsAHandler = platform::dispatch::HandlerRunning();
        };
        timer.SetEnabled(true);
        driver::ModalAnswers answers;
        bool tickedWhileOpen = false;
        answers.whileOpen = [&] {
            ticks.Advance(10);
            tickedWhileOpen = driver::WaitFor([&] { return ticked == 1; });
        };
        platform::dispatch::Run(c.handler);
        EXPECT_EQ(answers.Texts(), std::vector<std::string>{"saving failed"});
        EXPECT_TRUE(tickedWhileOpen);
        EXPECT_TRUE(tickRanAsAHandler);
        EXPECT_FALSE(platform::dispatch::HandlerRunning());
    }
}

}  // namespace
