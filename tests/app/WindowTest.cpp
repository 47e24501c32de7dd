#include "platform/Application.h"
#include "platform/qt/Native.h"
#include "tests/support/Driver.h"
#include "tests/support/Support.h"
#include "tests/support/qt/Window.h"
#include "app/Unit1.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::qt::Widget;
using platform::qt::Window;

using testing_support::ModalAnswers;

std::unique_ptr<TForm1> NewWindow()
{
    return testing_support::Created<TForm1>();
}

struct ControlRow {
    const char* name;
    TControl* (*control)(TForm1&);
    QRect geometry;
    const char* text;  // after FormCreate; nullptr for the list
    bool enabled;
    int tabOrder;  // -1: takes no focus
};

// The layout, as the user sees it after start-up.
const ControlRow kLayout[] = {
    {"Label1", [](TForm1& f) -> TControl* { return f.Label1; }, {8, 8, 33, 17}, "00", true, -1},
    {"Label2", [](TForm1& f) -> TControl* { return f.Label2; }, {48, 8, 33, 17}, "00", true, -1},
    {"Label3", [](TForm1& f) -> TControl* { return f.Label3; }, {88, 8, 33, 17}, "00", true, -1},
    {"Label4", [](TForm1& f) -> TControl* { return f.Label4; }, {128, 8, 33, 17}, "000", true, -1},
    {"Button1", [](TForm1& f) -> TControl* { return f.Button1; }, {168, 8, 57, 17}, "start", true, 0},
    {"Button2", [](TForm1& f) -> TControl* { return f.Button2; }, {168, 24, 57, 17}, "init", false, 1},
    {"Edit1", [](TForm1& f) -> TControl* { return f.Edit1; }, {3, 48, 222, 20}, "", true, 2},
    {"Button3", [](TForm1& f) -> TControl* { return f.Button3; }, {3, 72, 57, 17}, "add", true, 3},
    {"ListBox1", [](TForm1& f) -> TControl* { return f.ListBox1; }, {3, 104, 223, 73}, nullptr, true, 4},
    {"Button4", [](TForm1& f) -> TControl* { return f.Button4; }, {59, 72, 57, 17}, "delete", false, 5},
    {"Button5", [](TForm1& f) -> TControl* { return f.Button5; }, {115, 72, 54, 17}, "up", false, 6},
    {"Button6", [](TForm1& f) -> TControl* { return f.Button6; }, {168, 72, 57, 17}, "down", false, 7},
    {"Button7", [](TForm1& f) -> TControl* { return f.Button7; }, {3, 88, 57, 17}, "save", false, 8},
    {"Button8", [](TForm1& f) -> TControl* { return f.Button8; }, {59, 88, 57, 17}, "load", true, 9},
    {"Button9", [](TForm1& f) -> TControl* { return f.Button9; }, {115, 88, 57, 17}, "clear", false, 10},
};

TEST(Window, StartsWithTheLayoutAndTheRestingState)
{
    auto form = NewWindow();
    for (const auto& row : kLayout) {
        SCOPED_TRACE(row.name);
        QWidget* control = &Widget(*row.control(*form));
        EXPECT_EQ(control->geometry(), row.geometry);
        EXPECT_EQ(control->parentWidget(), &platform::qt::Client(*form));
        EXPECT_EQ(control->isEnabled(), row.enabled);
        if (row.text) {
            EXPECT_EQ(driver::ShownText(*row.control(*form)), row.text);
        }
    }
    EXPECT_EQ(Widget(*form->Label5).text(), QStringLiteral("data name"));
    EXPECT_EQ(Widget(*form->Label5).pos(), QPoint(8, 32));
    EXPECT_EQ(form->ListBox1->Items().Count(), 0);
    EXPECT_EQ(form->ListBox1->ItemIndex(), -1);
    EXPECT_FALSE(form->Timer1->Enabled());
    EXPECT_EQ(form->Timer1->Interval(), 1);
    EXPECT_EQ(form->Edit1->MaxLength(), 20);
}

TEST(Window, HasItsCaptionPlaceSizeAndFont)
{
    auto form = NewWindow();
    EXPECT_EQ(Window(*form).windowTitle(), QStringLiteral("Ketralune"));
    EXPECT_EQ(Window(*form).pos(), QPoint(192, 103));
    // No frame offscreen: the outer size is the window's own.
    EXPECT_EQ(Window(*form).size(), QSize(240, 210));
    EXPECT_EQ(platform::qt::Client(*form).geometry(), QRect(1, 1, 238, 208));
    EXPECT_EQ(Window(*form).font().family(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(Window(*form).font().pixelSize(), 12);
    EXPECT_EQ(Widget(*form->Edit1).font().pixelSize(), 12);
}

TEST(Window, TabVisitsTheControlsInLayoutOrder)
{
    auto form = NewWindow();
    // Every control enabled, so the walk sees them all.
    for (const auto& row : kLayout)
        Widget(*row.control(*form)).setEnabled(true);
    testing_support::ShowActive(*form);
    Widget(*form->Button1).setFocus();
    QStringList visited;
    for (int i = 0; i < 11; ++i) {
        for (const auto& row : kLayout)
            if (&Widget(*row.control(*form)) == QApplication::focusWidget())
                visited << row.name;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(visited, (QStringList{"Button1", "Button2", "Edit1", "Button3", "ListBox1", "Button4", "Button5",
                                    "Button6", "Button7", "Button8", "Button9"}));
}

TEST(Window, ResizingMovesNoControl)
{
    auto form = NewWindow();
    Window(*form).show();
    Window(*form).resize(600, 500);
    // The window has taken its new size, and whatever layout that asked for
    // has run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Window(*form).size() == QSize(600, 500); }));
    ASSERT_TRUE(testing_support::WaitForPostedEvents());
    for (const auto& row : kLayout)
        EXPECT_EQ(Widget(*row.control(*form)).geometry(), row.geometry) << row.name;
}

TEST(Window, ClosingWithRecordsAsksNothing)
{
    ModalAnswers answers;
    auto form = NewWindow();
    form->ListBox1->Items().Add("00:00:01:000 lap");
    Window(*form).show();
    EXPECT_TRUE(Window(*form).close());
    EXPECT_TRUE(answers.boxes.empty());
    EXPECT_TRUE(answers.fileDialogs.empty());
}

}  // namespace
