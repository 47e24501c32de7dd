#include "platform/Controls.h"
#include "platform/Exception.h"
#include "platform/Form.h"
#include "platform/qt/Native.h"
#include "tests/support/Driver.h"
#include "tests/support/Support.h"
#include "tests/support/qt/Window.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class ListBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        list->SetBounds(0, 0, 200, 100);
        list->SetItemHeight(12);
        other->setGeometry(0, 110, 50, 20);
        testing_support::ShowActive(form);
    }

    void Fill(std::vector<std::string> lines) { list->Items().Assign(std::move(lines)); }

    // As the user does it: a click on the row.
    void Select(int row) { driver::SelectRow(*list, row); }

    // The selected record, or "" when none is.
    std::string Selected() const
    {
        const int index = list->ItemIndex();
        return index < 0 ? "" : list->Items().Strings(index);
    }

    TForm form;
    TListBox* list = new TListBox(&form);
    QListView& view = platform::qt::Widget(*list);
    QLineEdit* other = new QLineEdit(&platform::qt::Client(form));
};

struct SelectionCase {
    const char* name;
    int selectedRow;  // clicked by the user first; -1: none
    std::function<void(TStrings&)> change;
    const char* stillSelected;  // "" for none
};

// A view selects a neighbour of a removed current row, and makes a row
// current when it gets the focus; neither may leave a record selected that
// the user did not select.
const SelectionCase kSelections[] = {
    {"delete the selected middle row", 2, [](TStrings& s) { s.Delete(2); }, ""},
    {"delete the selected first row", 0, [](TStrings& s) { s.Delete(0); }, ""},
    {"delete the selected last row", 4, [](TStrings& s) { s.Delete(4); }, ""},
    {"delete a row above the selected one", 3, [](TStrings& s) { s.Delete(1); }, "d"},
    {"delete a row below the selected one", 1, [](TStrings& s) { s.Delete(3); }, "b"},
    {"delete with nothing selected", -1, [](TStrings& s) { s.Delete(2); }, ""},
    {"insert above the selected row", 2, [](TStrings& s) { s.Insert(0, "new"); }, "c"},
    {"add", 2, [](TStrings& s) { s.Add("new"); }, "c"},
    {"clear", 2, [](TStrings& s) { s.Clear(); }, ""},
    {"replace every row", 2,
     [](TStrings& s) {
         s.Assign({"x", "y", "z"});
     },
     ""},
};

TEST_F(ListBox, OnlyTheUserSelectsARow)
{
    for (const auto& c : kSelections) {
        SCOPED_TRACE(c.name);
        Fill({"a", "b", "c", "d", "e"});
        other->setFocus();
        if (c.selectedRow >= 0)
            Select(c.selectedRow);
        other->setFocus();
        c.change(list->Items());
        EXPECT_EQ(Selected(), c.stillSelected);

        // The list gets the focus back, forwards and backwards.
        QTest::keyClick(other, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), &view);
        EXPECT_EQ(Selected(), c.stillSelected);
        other->setFocus();
        QTest::keyClick(other, Qt::Key_Backtab);
        ASSERT_EQ(QApplication::focusWidget(), &view);
        EXPECT_EQ(Selected(), c.stillSelected);
    }
}

TEST_F(ListBox, TheOnlyRowDeletedLeavesNothingSelected)
{
    Fill({"a"});
    Select(0);
    list->Items().Delete(0);
    EXPECT_EQ(list->ItemIndex(), -1);
    list->Items().Add("b");
    view.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(list->ItemIndex(), -1);
}

TEST_F(ListBox, ItemIndexSelectsAndClears)
{
    Fill({"a", "b", "c"});
    list->SetItemIndex(1);
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(view.currentIndex().row(), 1);
    list->SetItemIndex(-1);
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_THROW(list->SetItemIndex(3), Exception);
    EXPECT_EQ(list->ItemIndex(), -1);
}

TEST_F(ListBox, ShowsUndecodableBytesVisiblyAndKeepsThem)
{
    const std::string line = "00:00:01:000 a\x81\x20z\xff";
    list->Items().Add(line);
    list->Items().Add("00:00:02:000 \x93\xfa\x96\x7b");
    EXPECT_EQ(view.model()->index(0, 0).data(Qt::DisplayRole).toString(),
              QStringLiteral("00:00:01:000 a\uFFFD z\uFFFD"));
    EXPECT_EQ(view.model()->index(1, 0).data(Qt::DisplayRole).toString(), QStringLiteral("00:00:02:000 日本"));
    // Painting reads the rows again; the bytes must come through it as well.
    ASSERT_TRUE(testing_support::PaintCount(*view.viewport()).WaitForPaint());
    EXPECT_EQ(list->Items().Strings(0), line);
    EXPECT_EQ(list->Items().Lines().size(), 2u);
}

TEST_F(ListBox, RowsAreTwelvePixelsHighAndScrollOneByOne)
{
    std::vector<std::string> lines(30, "a");
    lines[1] = "\x93\xfa\x96\x7b";
    Fill(lines);
    EXPECT_TRUE(view.uniformItemSizes());
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(view.visualRect(view.model()->index(row, 0)).height(), 12);
    EXPECT_EQ(view.visualRect(view.model()->index(2, 0)).top(), 24);

    // The scroll bar is set up when the view lays itself out, after the rows came.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.verticalScrollBar()->singleStep() == 12; }))
        << "one step: " << view.verticalScrollBar()->singleStep();
    view.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(view.indexAt({5, 1}).row(), 1);
}

}  // namespace
