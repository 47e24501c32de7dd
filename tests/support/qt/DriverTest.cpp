// The window driver over Qt, on plain toolkit controls: what a test of the
// application's behaviour relies on it for.
#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Cp932.h"
#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "tests/support/Driver.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class Driver : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit->SetBounds(0, 0, 200, 20);
        edit->SetMaxLength(20);
        button->SetBounds(0, 30, 60, 20);
        button->SetCaption("add");
        button->OnClick = [this] { ++clicks; };
        list->SetBounds(0, 60, 200, 80);
        list->SetItemHeight(12);
        driver::Show(form);
    }

    TForm form;
    TEdit* edit = new TEdit(&form);
    TButton* button = new TButton(&form);
    TListBox* list = new TListBox(&form);
    TLabel* label = new TLabel(&form);
    int clicks = 0;
};

TEST_F(Driver, TypesThroughTheFieldsOwnRulesAndClicksAsAUser)
{
    edit->SetFocus();
    EXPECT_TRUE(driver::HasFocus(*edit));
    // Each keystroke meets the field's rules: the emoji has no narrow form,
    // and the twenty-first byte does not fit.
    driver::Type(*edit, "lap 日本😀abcdefghijklmn");
    EXPECT_EQ(edit->Text(), platform::Cp932FromUtf8("lap 日本abcdefghijkl"));
    EXPECT_EQ(driver::ShownText(*edit), edit->Text());

    driver::Press(*button, driver::Key::Enter);
    driver::Press(*button, driver::Key::Escape);
    EXPECT_EQ(clicks, 0);
    driver::Click(*button);
    EXPECT_EQ(clicks, 1);
    button->SetEnabled(false);
    driver::Click(*button);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(driver::ShownText(*button), "add");

    // A byte that does not decode shows as a character with no narrow form.
    label->SetCaption("a\xff"
                      "b");
    EXPECT_EQ(driver::ShownText(*label), "a?b");
}

TEST_F(Driver, SelectsTheRowClicked)
{
    list->Items().Assign({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"});
    driver::SelectRow(*list, 8);
    EXPECT_EQ(list->ItemIndex(), 8);
    driver::SelectRow(*list, 0);
    EXPECT_EQ(list->ItemIndex(), 0);
}

TEST_F(Driver, AnswersBoxesAndFileDialogsAndKeepsWhatEachShowed)
{
    driver::ModalAnswers answers;
    ShowMessage(platform::Cp932FromUtf8("保存 failed"));
    Application->ShowException(std::runtime_error("broken"));
    ASSERT_EQ(answers.Boxes().size(), 2u);
    EXPECT_EQ(answers.Boxes()[0].caption, Application->Title());
    EXPECT_EQ(answers.Boxes()[0].text, platform::Cp932FromUtf8("保存 failed"));
    EXPECT_FALSE(answers.Boxes()[0].errorIcon);
    EXPECT_EQ(answers.Boxes()[1].text, "broken");
    EXPECT_TRUE(answers.Boxes()[1].errorIcon);

    TSaveDialog save(&form);
    save.SetDefaultExt("txt");
    TOpenDialog open(&form);
    answers.AnswerFile("/tmp/laps.txt");
    answers.AnswerFile(std::nullopt);
    EXPECT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName(), "/tmp/laps.txt");
    EXPECT_FALSE(open.Execute());
    // No answer left: the dialog is cancelled.
    EXPECT_FALSE(save.Execute());
    ASSERT_EQ(answers.FileDialogs().size(), 3u);
    EXPECT_TRUE(answers.FileDialogs()[0].save);
    EXPECT_EQ(answers.FileDialogs()[0].defaultExt, "txt");
    EXPECT_FALSE(answers.FileDialogs()[1].save);
}

}  // namespace
