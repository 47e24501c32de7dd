// The file dialogs as their user meets them, through the window driver.
#include "platform/Cp932.h"
#include "platform/FileDialog.h"
#include "platform/Form.h"
#include "tests/support/Driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::Cp932FromUtf8;

// Over the window it belongs to, as a box is.
TEST(FileDialog, ShowsItsFiltersByNameAndAsksNothingBeforeOverwriting)
{
    // The driver reports a dialog's owner by its caption, so "laps" is what ties both dialogs to
    // this form further down.
    TForm form;
    form.SetCaption("laps");
    form.DoCreate();
    driver::Show(form);
    TSaveDialog save(&form);
    TOpenDialog open(&form);
    // The casts give the list a single element type; two different pointer types would not deduce
    // one.
    for (TFileDialog* dialog : {static_cast<TFileDialog*>(&save), static_cast<TFileDialog*>(&open)}) {
        // "ポ" is 0x83 0x7C in CP932: its second byte is a '|'.
        dialog->SetFilter(Cp932FromUtf8("レポート(*.txt)|*.txt|全て(*.*)|*.*"));
        dialog->SetDefaultExt("txt");
    }
    open.SetFileMustExist(true);
    // No answer is given here, so both Execute calls return false, yet each dialog is still
    // recorded in the order of the calls: save at 0, open at 1.
    driver::ModalAnswers answers;
    EXPECT_FALSE(save.Execute());
    EXPECT_FALSE(open.Execute());
    ASSERT_EQ(answers.FileDialogs().size(), 2u);
    for (const auto& shown : answers.FileDialogs()) {
        SCOPED_TRACE(shown.save ? "save" : "open");
        EXPECT_EQ(shown.filterNames,
                  (std::vector<std::string>{Cp932FromUtf8("レポート(*.txt)"), Cp932FromUtf8("全て(*.*)")}));
        EXPECT_EQ(shown.defaultExt, "txt");
        EXPECT_FALSE(shown.asksBeforeOverwriting);
        EXPECT_EQ(shown.owner, "laps");
    }
    EXPECT_TRUE(answers.FileDialogs()[0].save);
    EXPECT_FALSE(answers.FileDialogs()[0].mustExist);
    EXPECT_FALSE(answers.FileDialogs()[1].save);
    EXPECT_TRUE(answers.FileDialogs()[1].mustExist);
}

TEST(FileDialog, GivesTheNameConfirmedAndKeepsItsOwnOnCancel)
{
    TSaveDialog dialog(nullptr);
    dialog.SetFileName("kept.txt");
    driver::ModalAnswers answers;
    // std::nullopt plays the cancel; Execute then returns false and must leave FileName alone.
    answers.AnswerFile(std::nullopt);
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), "kept.txt");
    // Nothing creates this file: the save dialog has only to hand back the name.
    const std::string chosen = (std::filesystem::temp_directory_path() / "new.txt").string();
    answers.AnswerFile(chosen);
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), chosen);
}

TEST(FileDialog, FiltersArePairsOfANameAndItsPatterns)
{
    // A name whose pattern is empty or missing offers nothing to choose.
    const auto filters = platform::ParseFilter(u"Text (*.txt)|*.txt;*.log|Empty||All|*.*|no pattern");
    // Cut at each '|', the text gives four names: the first with "*.txt;*.log", "Empty" with "",
    // "All" with "*.*", and "no pattern" with nothing after it. Two remain, and ';' parts the
    // first one's patterns.
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_TRUE(filters[0].name == u"Text (*.txt)");
    EXPECT_TRUE(filters[0].patterns == (std::vector<std::u16string>{u"*.txt", u"*.log"}));
    EXPECT_TRUE(filters[1].name == u"All");
    EXPECT_TRUE(filters[1].patterns == std::vector<std::u16string>{u"*.*"});
    EXPECT_TRUE(platform::ParseFilter(u"").empty());
}

}  // namespace
