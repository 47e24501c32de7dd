// The list box as its user meets it, through the window driver: only the
// user selects a row, and the selection stays with its row.
#include "platform/Button.h"
#include "platform/Exception.h"
#include "platform/Form.h"
#include "platform/ListBox.h"
#include "tests/support/Driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class ListBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.SetBounds(100, 100, 260, 240);
        list->SetBounds(3, 3, 223, 73);
        list->SetItemHeight(12);
        other->SetBounds(3, 90, 60, 20);
        other->SetTabOrder(0);
        list->SetTabOrder(1);
        form.DoCreate();
        driver::Show(form);
    }

    // The selected record, or "" when none is.
    std::string Selected() const
    {
        const int index = list->ItemIndex();
        return index < 0 ? "" : list->Items().Strings(index);
    }

    TForm form;
    TListBox* list = new TListBox(&form);
    TButton* other = new TButton(&form);
};

struct SelectionCase {
    const char* name;
    int selectedRow;  // clicked by the user first; -1: none
    std::function<void(TStrings&)> change;
    std::vector<std::string> rows;  // afterwards
    const char* stillSelected;  // "" for none
};

// A list view moves a selection to a neighbour of a removed row, and selects
// a row when it gets the focus; the list box does neither: a record stays
// selected only when the user selected it, and moves with its row.
const SelectionCase kSelections[] = {
    {"delete the selected middle row", 2, [](TStrings& s) { s.Delete(2); }, {"a", "b", "d", "e"}, ""},
    {"delete the selected first row", 0, [](TStrings& s) { s.Delete(0); }, {"b", "c", "d", "e"}, ""},
    {"delete the selected last row", 4, [](TStrings& s) { s.Delete(4); }, {"a", "b", "c", "d"}, ""},
    {"delete a row above the selected one", 3, [](TStrings& s) { s.Delete(1); }, {"a", "c", "d", "e"}, "d"},
    {"delete a row below the selected one", 1, [](TStrings& s) { s.Delete(3); }, {"a", "b", "c", "e"}, "b"},
    {"delete with nothing selected", -1, [](TStrings& s) { s.Delete(2); }, {"a", "b", "d", "e"}, ""},
    {"insert above the selected row", 2, [](TStrings& s) { s.Insert(0, "x"); }, {"x", "a", "b", "c", "d", "e"}, "c"},
    {"insert below the selected row", 2, [](TStrings& s) { s.Insert(4, "y"); }, {"a", "b", "c", "d", "y", "e"}, "c"},
    {"add", 2, [](TStrings& s) { s.Add("new"); }, {"a", "b", "c", "d", "e", "new"}, "c"},
    {"clear", 2, [](TStrings& s) { s.Clear(); }, {}, ""},
    {"replace every row", 2, [](TStrings& s) { s.Assign({"x", "y", "z"}); }, {"x", "y", "z"}, ""},
};

std::string Joined(const std::vector<std::string>& rows)
{
    std::string joined;
    for (const auto& row : rows)
        joined += (joined.empty() ? "" : "\n") + row;
    return joined;
}

TEST_F(ListBox, OnlyTheUserSelectsARowAndItStaysWithItsRow)
{
    for (const auto& c : kSelections) {
        SCOPED_TRACE(c.name);
        list->Items().Assign({"a", "b", "c", "d", "e"});
        if (c.selectedRow >= 0)
            driver::SelectRow(*list, c.selectedRow);
        other->SetFocus();
        c.change(list->Items());
        EXPECT_EQ(driver::ShownText(*list), Joined(c.rows));
        EXPECT_EQ(Selected(), c.stillSelected);

        // The list gets the focus back, forwards and backwards.
        driver::Press(*other, driver::Key::Tab);
        ASSERT_TRUE(driver::HasFocus(*list));
        EXPECT_EQ(Selected(), c.stillSelected);
        driver::Press(*list, driver::Key::BackTab);
        driver::Press(*other, driver::Key::BackTab);
        ASSERT_TRUE(driver::HasFocus(*list));
        EXPECT_EQ(Selected(), c.stillSelected);
    }
}

TEST_F(ListBox, ItemIndexSelectsClearsAndStaysInsideTheItems)
{
    list->Items().Assign({"a", "b", "c"});
    list->SetItemIndex(1);
    EXPECT_EQ(list->ItemIndex(), 1);
    list->SetItemIndex(-1);
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_THROW(list->SetItemIndex(3), Exception);
    EXPECT_EQ(list->ItemIndex(), -1);
    driver::SelectRow(*list, 2);
    EXPECT_EQ(list->ItemIndex(), 2);
    // A change the items refuse leaves the rows as the items are.
    EXPECT_THROW(list->Items().Insert(5, "x"), Exception);
    EXPECT_EQ(driver::ShownText(*list), "a\nb\nc");
    EXPECT_EQ(list->ItemIndex(), 2);
}

// Rows show what their bytes are, a byte that does not decode as a character
// of its own; the item keeps its bytes.
TEST_F(ListBox, ShowsUndecodableBytesVisiblyAndKeepsThem)
{
    const std::string line = "00:00:01:000 a\x81\x20z\xff";
    list->Items().Add(line);
    list->Items().Add("00:00:02:000 \x93\xfa\x96\x7b");
    EXPECT_EQ(driver::ShownText(*list), "00:00:01:000 a? z?\n00:00:02:000 \x93\xfa\x96\x7b");
    EXPECT_EQ(list->Items().Strings(0), line);
}

TEST_F(ListBox, AMillionRowsCanBeReachedAndSelected)
{
    std::vector<std::string> lines(1'000'000);
    for (size_t i = 0; i < lines.size(); ++i)
        lines[i] = "00:00:00:000 " + std::to_string(i);
    list->Items().Assign(std::move(lines));
    driver::SelectRow(*list, 999'999);
    EXPECT_EQ(list->ItemIndex(), 999'999);
    EXPECT_EQ(Selected(), "00:00:00:000 999999");
}

}  // namespace
