/*
 * Pins the record rules on plain strings and numbers, with no window open. An entry is a 13-byte
 * prefix, the time and a blank, followed by the name; the entry tests cover writing that form,
 * reading the name back and looking a name up among entries. The rest cover where a selected row
 * may move and which buttons a load or a delete switches. No test shares state with another, so
 * their order does not matter.
 */
#include "records/RecordList.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using records::Availability;

TEST(RecordEntry, IsTheDisplayedTimeABlankAndTheName)
{
    EXPECT_EQ(records::MakeEntry("01", "02", "03", "456", "lap 1"), "01:02:03:456 lap 1");
    EXPECT_EQ(records::MakeEntry("99", "59", "59", "999", "a:b"), "99:59:59:999 a:b");
}

TEST(RecordEntry, ANameThatWouldNotStayOneLineIsRefused)
{
    using namespace std::string_literals;
    // The s suffix keeps the bytes after the NUL; as a plain literal the last name would end at
    // "nul" and hold nothing to refuse.
    for (const std::string& name : {"lap\r\n"s, "cut\nhere"s, "\r"s, "nul\0after"s})
        EXPECT_THROW(records::MakeEntry("00", "00", "01", "000", name), std::invalid_argument) << name;
    // Other control bytes end no line and pass: the field keeps them out.
    EXPECT_EQ(records::MakeEntry("00", "00", "01", "000", "a\tb"), "00:00:01:000 a\tb");
}

TEST(RecordEntry, TheNameIsEverythingFromTheFourteenthByte)
{
    // "00:00:01:000" has only 12 bytes, so the name would start past its end; it gives an empty
    // name, not an exception.
    const std::pair<std::string, std::string> cases[] = {
        {"00:00:01:000 lap", "lap"},
        {"00:00:01:000  lap ", " lap "},
        {"ABCDEFGHIJKLMlap", "lap"},  // the prefix is not checked
        {"00:00:01:000 ", ""},
        {"00:00:01:000", ""},
        {"", ""},
    };
    for (const auto& [entry, name] : cases)
        EXPECT_EQ(records::DataName(entry), name) << entry;
}

struct ContainsCase {
    std::vector<std::string> entries;
    std::string name;
    bool contained;
};

TEST(RecordEntry, NamesAreComparedWholeAndByteForByte)
{
    const ContainsCase cases[] = {
        {{"00:00:01:000 lap"}, "lap", true},
        {{"00:00:01:000 a", "00:00:02:000 b", "00:00:03:000 c"}, "c", true},
        {{"00:00:01:000 lap"}, "Lap", false},
        {{"00:00:01:000 lap"}, "la", false},
        {{"00:00:01:000 la"}, "lap", false},
        {{"00:00:01:000 lap"}, "lap ", false},
        {{"00:00:01:000 \x83\x41"}, "\x83\x43", false},  // one trail byte apart
        {{"00:00:01:000 \x83\x41"}, "\x83\x41", true},
        {{"", "00:00:01:000", "00:00:01:000 "}, "x", false},
        {{}, "x", false},
        // A name never is empty when a record is added; an empty name is
        // what a short line has.
        {{"00:00:01:000 a", "00:00:01:000"}, "", true},
        {{"00:00:01:000 a", "00:00:01:000 "}, "", true},  // the prefix and nothing after it
        {{"00:00:01:000 a"}, "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(records::ContainsDataName(c.entries, c.name), c.contained) << c.name;
}

TEST(RecordMoves, StayInsideTheList)
{
    struct Case {
        int selected, count;
        std::optional<int> up, down;
    };
    // An empty optional means no move. Row 1 of 3 may go to 0 or 2; -1 (nothing selected) and 3
    // (one past the end) go nowhere.
    const Case cases[] = {
        {-1, 3, {}, {}}, {0, 3, {}, 1}, {1, 3, 0, 2}, {2, 3, 1, {}}, {3, 3, {}, {}}, {0, 1, {}, {}}, {-1, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << " of " << c.count);
        EXPECT_EQ(records::MoveUpTarget(c.selected, c.count), c.up);
        EXPECT_EQ(records::MoveDownTarget(c.selected, c.count), c.down);
    }
}

TEST(RecordAvailability, LoadSwitchesOnlyOnAndNothingForAnEmptyFile)
{
    // The empty optional leaves a button as it is, which differs from off: deleting the last
    // record switches three off and leaves the other two untouched.
    const std::optional<bool> on = true, off = false, same;
    EXPECT_EQ(records::AfterLoad(0), (Availability{same, same, same, same, same}));
    EXPECT_EQ(records::AfterLoad(1), (Availability{on, same, same, on, on}));
    EXPECT_EQ(records::AfterLoad(2), (Availability{on, on, on, on, on}));
    EXPECT_EQ(records::AfterDelete(0), (Availability{off, off, off, same, same}));
    EXPECT_EQ(records::AfterDelete(2), (Availability{same, same, same, same, same}));
}

}  // namespace
