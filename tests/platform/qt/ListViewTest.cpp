// What the list box is over Qt: a view of uniform rows that asks for a row
// only when it draws it.
#include "platform/Form.h"
#include "platform/ListBox.h"
#include "tests/support/qt/Native.h"
#include "tests/support/Driver.h"

#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ListView, RowsAreTwelvePixelsHighAndScrollOneByOne)
{
    TForm form;
    auto* list = new TListBox(&form);
    list->SetBounds(0, 0, 200, 100);
    list->SetItemHeight(12);
    form.DoCreate();
    driver::Show(form);
    QListView& view = platform::qt::Widget(*list);

    std::vector<std::string> lines(30, "a");
    lines[1] = "\x93\xfa\x96\x7b";
    list->Items().Assign(lines);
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
