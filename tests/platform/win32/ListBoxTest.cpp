#include "platform/Controls.h"
#include "platform/Exception.h"
#include "platform/Form.h"
#include "platform/win32/Native.h"
#include "tests/support/Driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::win32::Handle;

class ListBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.SetBounds(100, 100, 260, 240);
        list = new TListBox(&form);
        list->SetBounds(3, 3, 223, 73);
        list->SetItemHeight(12);
        list->SetTabOrder(0);
        form.DoCreate();
        driver::Show(form);
    }

    int Rows() const { return static_cast<int>(SendMessageA(Handle(*list), LB_GETCOUNT, 0, 0)); }

    TForm form;
    TListBox* list = nullptr;
};

TEST_F(ListBox, OnlyTheUserOrSetItemIndexSelects)
{
    for (const char* line : {"a", "b", "c"})
        list->Items().Add(line);
    EXPECT_EQ(Rows(), 3);
    EXPECT_EQ(list->ItemIndex(), -1);
    // Taking the focus selects nothing.
    list->SetFocus();
    driver::ProcessEvents();
    EXPECT_EQ(list->ItemIndex(), -1);

    driver::SelectRow(*list, 2);
    EXPECT_EQ(list->ItemIndex(), 2);
    list->SetItemIndex(0);
    EXPECT_EQ(list->ItemIndex(), 0);
    list->SetItemIndex(-1);
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_THROW(list->SetItemIndex(3), Exception);
    EXPECT_EQ(list->ItemIndex(), -1);
}

// What becomes of the selected row when rows come and go.
TEST_F(ListBox, TheSelectionFollowsItsRowAndGoesWithIt)
{
    struct Step {
        const char* change;
        std::vector<std::string> items;
        int selected;
    };
    list->Items().Assign({"a", "b", "c", "d"});
    list->SetItemIndex(2);  // "c"
    const Step steps[] = {
        {"insert before", {"x", "a", "b", "c", "d"}, 3},
        {"insert after", {"x", "a", "b", "c", "y", "d"}, 3},
        {"delete before", {"a", "b", "c", "y", "d"}, 2},
        {"delete after", {"a", "b", "c", "d"}, 2},
        {"delete it", {"a", "b", "d"}, -1},
        {"insert at the end", {"a", "b", "d", "e"}, -1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        const std::string change = step.change;
        if (change == "insert before")
            list->Items().Insert(0, "x");
        else if (change == "insert after")
            list->Items().Insert(4, "y");
        else if (change == "delete before")
            list->Items().Delete(0);
        else if (change == "delete after")
            list->Items().Delete(3);
        else if (change == "delete it")
            list->Items().Delete(2);
        else
            list->Items().Add("e");
        EXPECT_EQ(list->Items().Lines(), step.items);
        EXPECT_EQ(Rows(), static_cast<int>(step.items.size()));
        EXPECT_EQ(list->ItemIndex(), step.selected);
    }
    list->SetItemIndex(1);
    list->Clear();
    EXPECT_EQ(Rows(), 0);
    EXPECT_EQ(list->ItemIndex(), -1);
}

TEST_F(ListBox, HoldsNoCopyOfAMillionItemsAndDrawsTheRowsItShows)
{
    const LONG style = GetWindowLongA(Handle(*list), GWL_STYLE);
    EXPECT_TRUE(style & LBS_NODATA);
    EXPECT_EQ(SendMessageA(Handle(*list), LB_GETITEMHEIGHT, 0, 0), 12);
    EXPECT_EQ(style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL | LBS_SORT), 0);

    std::vector<std::string> lines(1'000'000);
    for (size_t i = 0; i < lines.size(); ++i)
        lines[i] = "00:00:00:000 " + std::to_string(i);
    list->Items().Assign(std::move(lines));
    EXPECT_EQ(Rows(), 1'000'000);
    driver::SelectRow(*list, 999'999);
    EXPECT_EQ(list->ItemIndex(), 999'999);
    // A throwing change leaves the rows as the items are.
    EXPECT_THROW(list->Items().Insert(2'000'000, "x"), Exception);
    EXPECT_EQ(Rows(), 1'000'000);
}

}  // namespace
