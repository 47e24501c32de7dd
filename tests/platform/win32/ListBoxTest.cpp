// The list box as the system has it: a virtual owner-drawn list that holds
// no copy of the items.
#include "platform/Exception.h"
#include "platform/Form.h"
#include "platform/ListBox.h"
#include "platform/win32/Native.h"
#include "tests/support/Driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::win32::Handle;

TEST(ListBox, HoldsNoCopyOfAMillionItemsOnlyTheirNumber)
{
    TForm form;
    form.SetBounds(100, 100, 260, 240);
    auto* list = new TListBox(&form);
    list->SetBounds(3, 3, 223, 73);
    list->SetItemHeight(12);
    form.DoCreate();
    driver::Show(form);

    const LONG style = GetWindowLongW(Handle(*list), GWL_STYLE);
    EXPECT_TRUE(style & LBS_NODATA);
    EXPECT_TRUE(style & LBS_OWNERDRAWFIXED);
    EXPECT_FALSE(style & LBS_HASSTRINGS);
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
    EXPECT_EQ(platform::win32::Row(*list, 999'999), u"00:00:00:000 999999");
    // A change that throws leaves as many rows as there are items.
    EXPECT_THROW(list->Items().Insert(2'000'000, "x"), Exception);
    EXPECT_EQ(rows(), 1'000'000);
}

}  // namespace
