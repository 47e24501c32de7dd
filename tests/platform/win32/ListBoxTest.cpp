// The list box as the system has it: a virtual owner-drawn list that holds
// no copy of the items, and gives their texts to whoever reads it.
#include "platform/Cp932.h"
#include "platform/Exception.h"
#include "platform/Form.h"
#include "platform/ListBox.h"
#include "tests/support/win32/Native.h"
#include "tests/platform/win32/OutsideReader.h"
#include "tests/support/Driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using platform::win32::Handle;

std::u16string RowText(HWND list, int row)
{
    const auto length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    if (length == LB_ERR)
        return u"(error)";
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const auto copied = SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(std::max<LRESULT>(copied, 0)));
    return {text.begin(), text.end()};
}

class ListBoxWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.SetBounds(100, 100, 260, 240);
        list->SetBounds(3, 3, 223, 73);
        list->SetItemHeight(12);
        form.DoCreate();
        driver::Show(form);
    }

    TForm form;
    TListBox* list = new TListBox(&form);
};

TEST_F(ListBoxWindow, HoldsNoCopyOfAMillionItemsOnlyTheirNumber)
{
    const LONG style = GetWindowLongW(Handle(*list), GWL_STYLE);
    EXPECT_TRUE(style & LBS_NODATA);
    EXPECT_TRUE(style & LBS_OWNERDRAWFIXED);
    EXPECT_EQ(style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL | LBS_SORT), 0);
    EXPECT_EQ(SendMessageW(Handle(*list), LB_GETITEMHEIGHT, 0, 0), 12);

    std::vector<std::string> lines(1'000'000);
    for (size_t i = 0; i < lines.size(); ++i)
        lines[i] = "00:00:00:000 " + std::to_string(i);
    list->Items().Assign(std::move(lines));
    const auto rows = [&] { return SendMessageW(Handle(*list), LB_GETCOUNT, 0, 0); };
    EXPECT_EQ(rows(), 1'000'000);
    driver::SelectRow(*list, 999'999);
    EXPECT_EQ(list->ItemIndex(), 999'999);
    EXPECT_EQ(RowText(Handle(*list), 999'999), u"00:00:00:000 999999");
    EXPECT_EQ(SendMessageW(Handle(*list), LB_GETTEXTLEN, 1'000'000, 0), LB_ERR);
    // A change that throws leaves as many rows as there are items.
    EXPECT_THROW(list->Items().Insert(2'000'000, "x"), Exception);
    EXPECT_EQ(rows(), 1'000'000);
}

// As a screen reader, the system's accessibility object for a list, or an
// automation tool reads a list box from its own process: the list box's own
// messages, carried between the processes by the system. The rows are what
// the window shows, whatever the code page.
TEST_F(ListBoxWindow, EveryRowsTextCanBeReadFromAnotherProgram)
{
    list->Items().Assign({"00:00:01:000 lap", "00:01:02:345 " + platform::Cp932FromUtf8("計測"), "\x80 bad"});
    list->Items().Insert(1, "00:00:02:000 inserted");
    const std::vector<std::string> expected{
        "count 4",
        "wide 00:00:01:000 lap",
        "wide 00:00:02:000 inserted",
        "wide 00:01:02:345 計測",
        // A byte that does not decode shows as the replacement character.
        "wide \xEF\xBF\xBD bad",
    };
    EXPECT_EQ(testing_support::ReadFromOutside("rows", Handle(*list)), expected);
}

// A caller may read row after row into one buffer: the text read ends where
// its row does, not where a longer one read before did.
TEST_F(ListBoxWindow, ARowReadIntoAUsedBufferEndsWhereTheRowDoes)
{
    list->Items().Assign({"00:00:01:000 a long name", "00:00:02:000 b"});
    wchar_t buffer[64];
    for (const WPARAM row : {0, 1})
        SendMessageW(Handle(*list), LB_GETTEXT, row, reinterpret_cast<LPARAM>(buffer));
    EXPECT_EQ(std::wstring(buffer), L"00:00:02:000 b");
}

// A program of narrow text gets the rows in the ANSI code page, '?' for what
// it lacks. (Wine hands another process's narrow request the wide text
// unmade, a standard list box's too: asked from within the program here.)
TEST_F(ListBoxWindow, ANarrowReaderGetsTheRowsInTheAnsiCodePage)
{
    list->Items().Assign({"00:01:02:345 " + platform::Cp932FromUtf8("計測")});
    const std::map<UINT, std::string> byCodePage{
        {932, "00:01:02:345 \x8c\x76\x91\xaa"},
        {1252, "00:01:02:345 ??"},
    };
    const auto expected = byCodePage.find(GetACP());
    ASSERT_NE(expected, byCodePage.end()) << "no expectation for code page " << GetACP();
    char narrow[64] = {};
    const auto length = SendMessageA(Handle(*list), LB_GETTEXT, 0, reinterpret_cast<LPARAM>(narrow));
    EXPECT_EQ(std::string(narrow, static_cast<size_t>(std::max<LRESULT>(length, 0))), expected->second);
}

}  // namespace
