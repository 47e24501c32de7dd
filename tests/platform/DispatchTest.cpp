#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Exception.h"
#include "platform/Form.h"
#include "tests/support/Driver.h"
#include "tests/support/Support.h"

#include <QMessageBox>
#include <gtest/gtest.h>

namespace {

using testing_support::ModalAnswers;

TEST(Dispatch, AThrowingHandlerShowsTheExceptionAndTheLoopGoesOn)
{
    ModalAnswers answers;
    TForm form;
    auto* throwing = new TButton(&form);
    auto* next = new TButton(&form);
    throwing->SetBounds(0, 0, 60, 20);
    next->SetBounds(0, 30, 60, 20);
    int nextClicks = 0;
    throwing->OnClick = [] { throw Exception("something broke"); };
    next->OnClick = [&] { ++nextClicks; };
    form.DoCreate();

    driver::Click(*throwing);
    ASSERT_EQ(answers.boxes.size(), 1u);
    EXPECT_EQ(answers.boxes[0].title, QStringLiteral("Ketralune"));
    EXPECT_EQ(answers.boxes[0].text, QStringLiteral("something broke"));
    EXPECT_EQ(answers.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(answers.boxes[0].buttons, QMessageBox::Ok);

    // Still running: the next click is handled as usual.
    driver::Click(*next);
    EXPECT_EQ(nextClicks, 1);
    EXPECT_EQ(answers.boxes.size(), 1u);
}

TEST(Dispatch, MessagesHaveTheTitleNoIconAndOneButton)
{
    ModalAnswers answers;
    ShowMessage("hello");
    ASSERT_EQ(answers.boxes.size(), 1u);
    EXPECT_EQ(answers.boxes[0].title, QStringLiteral("Ketralune"));
    EXPECT_EQ(answers.boxes[0].text, QStringLiteral("hello"));
    EXPECT_EQ(answers.boxes[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(answers.boxes[0].buttons, QMessageBox::Ok);
}

}  // namespace
