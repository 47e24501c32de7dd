// The record list as the window runs it, through the window driver: what a
// record holds, which names are refused, a pasted line end, and a record whose
// bytes do not decode. The operations in turn, with the buttons each leaves on
// offer, are the behaviour tests' (tests/app/BehaviourTest.cpp).
#include "app/Unit1.h"
#include "platform/Cp932.h"
#include "tests/app/MainWindow.h"
#include "tests/support/Driver.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using platform::Cp932FromUtf8;

class RecordWindow : public testing_support::MainWindow {
protected:
    // Runs the clock for the given time and pauses it there.
    void ShowTime(std::uint32_t ms)
    {
        driver::Click(StartButton());
        ticks.Advance(ms);
        driver::Click(StartButton());
    }

    const std::vector<std::string>& Lines() const { return RecordList().Items().Lines(); }
};

TEST_F(RecordWindow, AddHoldsTheDisplayedTimeAndTheNameAsTyped)
{
    ShowTime(3'723'456);
    Add(" lap: 1 ");
    Add("計測〜");
    const std::vector<std::string> records{"01:02:03:456  lap: 1 ", "01:02:03:456 " + Cp932FromUtf8("計測～")};
    EXPECT_EQ(Lines(), records);
    EXPECT_EQ(driver::ShownText(RecordList()), records[0] + "\n" + records[1]);
}

struct NameCase {
    std::vector<std::string> lines;  // already in the list, CP932
    const char* typed;  // UTF-8
    const char* name;  // what the field then holds, CP932
    const char* refusal;  // the Message, or nullptr when the record is added
};

// Which names count as the same is the record rules' table (RecordListTest);
// here what the window adds: the typed text compared as its CP932 bytes, the
// Message, and when refused nothing added, nothing switched and the field
// keeping its text.
const NameCase kNames[] = {
    {{"00:10:00:000 lap"}, "", "", "please input data name"},
    {{"00:10:00:000 lap"}, "lap", "lap", "already existing int list"},  // same name at another time
    {{"00:00:00:000 \x83\x41\x83\x43"}, "アイ", "\x83\x41\x83\x43", "already existing int list"},
    // Typed in the form the code page lacks.
    {{"00:00:00:000 \x81\x60"}, "〜", "\x81\x60", "already existing int list"},
    {{"00:00:00:000 lap"}, "Lap", "Lap", nullptr},
    {{"00:00:00:000 \x83\x41"}, "イ", "\x83\x43", nullptr},  // one trail byte apart
};

TEST_F(RecordWindow, AnEmptyNameOrOneAlreadyInTheListIsRefusedWithItsMessage)
{
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(c.typed);
        // Delete off: an add would switch it on.
        Have(c.lines, "save clear");
        NameField().Clear();
        const size_t boxes = answers.Boxes().size();
        Add(c.typed);
        if (c.refusal) {
            EXPECT_EQ(Lines(), c.lines);
            ASSERT_EQ(answers.Boxes().size(), boxes + 1);
            EXPECT_EQ(answers.Boxes().back().text, c.refusal);
            EXPECT_EQ(driver::ShownText(NameField()), c.name);
            EXPECT_EQ(Offered(), "save clear");
        } else {
            std::vector<std::string> expected = c.lines;
            expected.push_back("00:00:00:000 " + std::string(c.name));
            EXPECT_EQ(Lines(), expected);
            EXPECT_EQ(answers.Boxes().size(), boxes);
            EXPECT_EQ(driver::ShownText(NameField()), "");
        }
    }
}

// The commonest way to a broken record: a name copied with its line end, or
// with the lines after it. Neither the record nor its file gets a break: the
// field keeps the first line.
TEST_F(RecordWindow, APastedLineEndStaysOutOfTheRecordAndItsFile)
{
    if (const std::string reason = driver::OutOfReach(driver::Reach::Clipboard); !reason.empty())
        GTEST_SKIP() << reason;
    const driver::InputWay* paste = nullptr;
    for (const auto& way : driver::InputWays())
        if (way.name == "paste")
            paste = &way;
    ASSERT_NE(paste, nullptr);
    testing_support::TempFolder folder;
    ShowTime(61'005);
    for (const char* copied : {"lap 1\n", "cut\nhere", "row\t2\r\n"}) {
        NameField().SetFocus();
        paste->offer(NameField(), driver::Utf16(copied));
        driver::Click(AddButton());
    }
    const std::vector<std::string> added{"00:01:01:005 lap 1", "00:01:01:005 cut", "00:01:01:005 row 2"};
    EXPECT_EQ(Lines(), added);

    answers.AnswerFile(folder.Path("laps.txt"));
    driver::Click(SaveButton());
    EXPECT_EQ(testing_support::ReadFileBytes(folder.Path("laps.txt")),
              added[0] + "\r\n" + added[1] + "\r\n" + added[2] + "\r\n");
    answers.AnswerFile(folder.Path("laps.txt"));
    driver::Click(LoadButton());
    EXPECT_EQ(Lines(), added);
    EXPECT_TRUE(answers.Boxes().empty());
}

// How such a record is shown is the list box's (tests/platform/ListBoxTest.cpp).
TEST_F(RecordWindow, ARecordThatDoesNotDecodeMovesAndStaysAsItIs)
{
    const std::string odd = "00:00:01:000 \x81\x20\xff";
    Have({odd, "00:00:02:000 b"}, "delete up down save clear");
    driver::SelectRow(RecordList(), 0);
    driver::Click(DownButton());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"00:00:02:000 b", odd}));
    driver::Click(UpButton());
    Add("c");
    EXPECT_EQ(Lines(), (std::vector<std::string>{odd, "00:00:02:000 b", "00:00:00:000 c"}));
    EXPECT_EQ(RecordList().ItemIndex(), 0);
}

}  // namespace
