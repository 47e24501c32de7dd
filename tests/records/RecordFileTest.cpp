// Saving and loading the records through the window and its file dialogs,
// through the window driver. Save then load, cancel, and the failures every
// platform has are the behaviour tests' (tests/app/BehaviourTest.cpp); the
// failures only POSIX file systems give are RecordFileLinuxTest's.
#include "app/Unit1.h"
#include "platform/Cp932.h"
#include "tests/app/MainWindow.h"
#include "tests/support/Driver.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using testing_support::ReadFileBytes;
using testing_support::WriteFileBytes;

// The record buttons on offer with one record, and with more.
const char kOneRecord[] = "delete save clear";
const char kAll[] = "delete up down save clear";

class RecordFile : public testing_support::MainWindow {
protected:
    std::string Path(const char* name) const { return folder.Path(name); }

    void Save(const std::string& path)
    {
        answers.AnswerFile(path);
        driver::Click(SaveButton());
    }
    void Load(const std::string& path)
    {
        answers.AnswerFile(path);
        driver::Click(LoadButton());
    }

    const std::vector<std::string>& Records() const { return RecordList().Items().Lines(); }

    testing_support::TempFolder folder;
};

// A file already there is replaced without a question; the list, its
// selection and the buttons on offer stay as they were.
TEST_F(RecordFile, SaveWritesEachRecordFollowedByCrLfAndNothingElse)
{
    const std::string goal = "00:01:02:345 " + platform::Cp932FromUtf8("ゴール地点");
    Have({"00:00:01:000 lap 1", goal}, kAll);
    driver::SelectRow(RecordList(), 1);
    WriteFileBytes(Path("laps.txt"), std::string(100, 'x'));

    Save(Path("laps.txt"));

    EXPECT_EQ(ReadFileBytes(Path("laps.txt")), "00:00:01:000 lap 1\r\n" + goal + "\r\n");
    EXPECT_TRUE(answers.Boxes().empty());
    EXPECT_EQ(Records(), (std::vector<std::string>{"00:00:01:000 lap 1", goal}));
    EXPECT_EQ(RecordList().ItemIndex(), 1);
    EXPECT_EQ(Offered(), kAll);
}

TEST_F(RecordFile, SavingTheListEmptiedByDeletionWritesAnEmptyFile)
{
    Have({"00:00:01:000 lap"}, kOneRecord);
    driver::SelectRow(RecordList(), 0);
    driver::Click(DeleteButton());
    ASSERT_EQ(Offered(), "save clear");
    WriteFileBytes(Path("laps.txt"), "00:00:09:000 old\r\n");

    Save(Path("laps.txt"));

    EXPECT_EQ(ReadFileBytes(Path("laps.txt")), "");
    EXPECT_TRUE(answers.Boxes().empty());
}

// What a file gives as records, and what saving them writes back: the same
// bytes, with every break made CR LF, a last line always ended, and nothing
// from the first NUL on.
struct FileCase {
    const char* name;
    std::string file;
    std::vector<std::string> records;
    std::string saved;
};

const FileCase kFiles[] = {
    {"CR LF",
     "00:00:01:000 a\r\n00:00:02:000 b\r\n",
     {"00:00:01:000 a", "00:00:02:000 b"},
     "00:00:01:000 a\r\n00:00:02:000 b\r\n"},
    {"LF",
     "00:00:01:000 a\n00:00:02:000 b\n",
     {"00:00:01:000 a", "00:00:02:000 b"},
     "00:00:01:000 a\r\n00:00:02:000 b\r\n"},
    {"CR",
     "00:00:01:000 a\r00:00:02:000 b\r",
     {"00:00:01:000 a", "00:00:02:000 b"},
     "00:00:01:000 a\r\n00:00:02:000 b\r\n"},
    {"mixed", "a\r\nb\nc\rd\r\n", {"a", "b", "c", "d"}, "a\r\nb\r\nc\r\nd\r\n"},
    {"blank lines", "\r\na\n\n\r\r\nb\r\n", {"", "a", "", "", "", "b"}, "\r\na\r\n\r\n\r\n\r\nb\r\n"},
    {"no final break", "a\r\nb", {"a", "b"}, "a\r\nb\r\n"},
    {"NUL in the middle", "a\r\nb\0c\r\nd\r\n"s, {"a", "b"}, "a\r\nb\r\n"},
    // 表ソポ: second bytes that are a backslash and a bar.
    {"Japanese",
     "00:00:01:000 \x95\x5c\x83\x5c\x83\x7c\r\n",
     {"00:00:01:000 \x95\x5c\x83\x5c\x83\x7c"},
     "00:00:01:000 \x95\x5c\x83\x5c\x83\x7c\r\n"},
    // How such bytes are shown is the list box's (tests/platform/ListBoxTest.cpp).
    {"not code page 932",
     "\xe3\x83\xa9\xe3\x83\x83\xe3\x83\x97 utf-8\r\n\x80\xff\xfe\x82\r\n",
     {"\xe3\x83\xa9\xe3\x83\x83\xe3\x83\x97 utf-8", "\x80\xff\xfe\x82"},
     "\xe3\x83\xa9\xe3\x83\x83\xe3\x83\x97 utf-8\r\n\x80\xff\xfe\x82\r\n"},
};

TEST_F(RecordFile, LoadTakesEveryLineAsARecordAndSaveGivesTheBytesBack)
{
    for (const auto& c : kFiles) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(Path("in.txt"), c.file);
        Load(Path("in.txt"));
        EXPECT_EQ(Records(), c.records);

        Save(Path("out.txt"));
        EXPECT_EQ(ReadFileBytes(Path("out.txt")), c.saved);
    }
    EXPECT_TRUE(answers.Boxes().empty());
}

// A file may be named in any script, whatever the system's code page.
TEST_F(RecordFile, AFileNamedInAnyScriptIsSavedAndLoaded)
{
    Have({"00:00:01:000 lap"}, kOneRecord);
    const std::string name = Path("記録 표ソ é 😀.txt");
    Save(name);
    EXPECT_EQ(ReadFileBytes(name), "00:00:01:000 lap\r\n");
    driver::Click(ClearButton());
    Load(name);
    EXPECT_EQ(Records(), std::vector<std::string>{"00:00:01:000 lap"});
    EXPECT_TRUE(answers.Boxes().empty());
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"記録 표ソ é 😀.txt"});
}

TEST_F(RecordFile, LoadReplacesTheListSelectsNothingAndOffersWhatTheCountAllows)
{
    struct Case {
        const char* file;
        int count;
        const char* offered;
    };
    const Case cases[] = {
        {"00:00:01:000 only\r\n", 1, kOneRecord},
        {"a\r\nb\r\n", 2, kAll},
        {"a\r\nb\r\nc", 3, kAll},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Open();
        WriteFileBytes(Path("in.txt"), c.file);
        Load(Path("in.txt"));
        EXPECT_EQ(RecordList().Items().Count(), c.count);
        EXPECT_EQ(Offered(), c.offered);
    }

    // Over a list with a selection: the old records go, and so does the selection.
    driver::SelectRow(RecordList(), 2);
    WriteFileBytes(Path("in.txt"), "x\r\ny\r\n");
    Load(Path("in.txt"));
    EXPECT_EQ(Records(), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(RecordList().ItemIndex(), -1);
    // Load never switches a button off, even with fewer records than before.
    WriteFileBytes(Path("in.txt"), "z");
    Load(Path("in.txt"));
    EXPECT_EQ(Offered(), kAll);
}

TEST_F(RecordFile, AnEmptyFileEmptiesTheListAndSwitchesNothing)
{
    Have({"00:00:01:000 a"}, kOneRecord);
    WriteFileBytes(Path("empty.txt"), "");
    Load(Path("empty.txt"));
    EXPECT_EQ(RecordList().Items().Count(), 0);
    EXPECT_EQ(Offered(), kOneRecord);
    EXPECT_TRUE(answers.Boxes().empty());
}

// Each dialog shows its own name for all files; only open needs the file to
// exist, and save asks nothing before replacing one.
TEST_F(RecordFile, TheDialogsHaveTheirOwnFiltersAndOnlyOpenNeedsAnExistingFile)
{
    Have({"a"}, kOneRecord);
    answers.AnswerFile(std::nullopt);
    driver::Click(SaveButton());
    answers.AnswerFile(std::nullopt);
    driver::Click(LoadButton());

    ASSERT_EQ(answers.FileDialogs().size(), 2u);
    const auto& save = answers.FileDialogs()[0];
    ASSERT_TRUE(save.save);
    EXPECT_FALSE(save.mustExist);
    EXPECT_FALSE(save.asksBeforeOverwriting);
    EXPECT_EQ(save.filterNames, (std::vector<std::string>{platform::Cp932FromUtf8("テキストファイル(*.txt)"),
                                                          platform::Cp932FromUtf8("全てのファイル(*.*)")}));

    const auto& open = answers.FileDialogs()[1];
    ASSERT_FALSE(open.save);
    EXPECT_TRUE(open.mustExist);
    EXPECT_EQ(open.filterNames, (std::vector<std::string>{platform::Cp932FromUtf8("テキストファイル(*.txt)"),
                                                          platform::Cp932FromUtf8("すべてのファイル(*.*)")}));
}

}  // namespace
