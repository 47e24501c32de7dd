// What the Qt backend tells screen readers beyond what Qt's widgets tell
// them, as Qt hands it on to the platform's bridge.
#include "platform/Button.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/ListBox.h"
#include "tests/support/qt/Native.h"
#include "tests/support/Driver.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Told {
    QObject* object;
    QAccessible::Event type;
    int child;
    QString name;
    qint64 at;  // ms
};

std::vector<Told>* told = nullptr;
QElapsedTimer sinceStart;
// The object whose name each of its events records; the others' are not
// read, as a control under construction has none yet.
QObject* named = nullptr;

void Record(QAccessibleEvent* event)
{
    QString name;
    if (event->object() == named)
        name = event->accessibleInterface()->text(QAccessible::Name);
    told->push_back({event->object(), event->type(), event->child(), name, sinceStart.elapsed()});
}

// Accessibility on, as the bridge turns it on once it has reached the
// accessibility bus, with every event Qt would hand the bridge recorded
// instead.
class Accessibility : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10'000))
            << "accessibility is off: run in tests/assistive/session.sh --no-reader";
        told = &events;
        sinceStart.start();
        QAccessible::installUpdateHandler(&Record);
    }
    void TearDown() override
    {
        QAccessible::installUpdateHandler(nullptr);
        told = nullptr;
        named = nullptr;
    }

    std::vector<Told> Of(QObject* object, QAccessible::Event type) const
    {
        std::vector<Told> found;
        for (const Told& event : events)
            if (event.object == object && event.type == type)
                found.push_back(event);
        return found;
    }

    std::vector<Told> events;
};

// A clock's milliseconds label gets a new caption every frame; screen
// readers read its name when they want it, and are told of where it stops
// (NamePacing's rule, here as the label hands it on to the bridge).
TEST_F(Accessibility, ALabelNewEveryFrameIsToldOfTheRunsFirstCaptionAndOfWhereItStops)
{
    TForm form;
    auto* label = new TLabel(&form);
    label->SetBounds(0, 0, 40, 17);
    form.DoCreate();
    driver::Show(form);
    QLabel& widget = platform::qt::Widget(*label);
    named = &widget;
    const auto told = [&] { return Of(&widget, QAccessible::NameChanged); };
    events.clear();

    // Past the second after which a held caption is looked at again.
    int captions = 0;
    QElapsedTimer running;
    running.start();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            label->SetCaption(std::to_string(++captions));
            return running.elapsed() >= 1500;
        },
        5000));
    EXPECT_GT(captions, 50);
    ASSERT_EQ(told().size(), 1u);
    EXPECT_EQ(told().front().name, "1");

    const QString last = QString::number(captions);
    EXPECT_TRUE(QTest::qWaitFor([&] { return told().size() == 2; }, 3000));
    EXPECT_EQ(told().back().name, last);
}

class ListFocus : public Accessibility {
protected:
    void SetUp() override
    {
        Accessibility::SetUp();
        button = new TButton(&form);
        button->SetBounds(0, 0, 50, 17);
        button->SetTabOrder(0);
        list = new TListBox(&form);
        list->SetBounds(0, 20, 100, 60);
        list->SetTabOrder(1);
        form.DoCreate();
        driver::Show(form);
        button->SetFocus();
    }

    // Gives the list the focus and lets what Qt queues for it run.
    void FocusList()
    {
        events.clear();
        list->SetFocus();
        QCoreApplication::processEvents();
    }

    QListView& View() const { return platform::qt::Widget(*list); }
    std::vector<int> FocusedRows() const
    {
        std::vector<int> rows;
        for (const Told& event : Of(&View(), QAccessible::Focus))
            if (event.child >= 0)
                rows.push_back(event.child);
        return rows;
    }

    TForm form;
    TButton* button = nullptr;
    TListBox* list = nullptr;
};

// Up and down select the moved record with the focus on their buttons; the
// row must not claim the focus, or a screen reader takes the user into the
// list. Given the focus, the list tells of its selected row after itself.
TEST_F(ListFocus, TheSelectedRowHasTheFocusOnlyWhileTheListHasIt)
{
    list->Items().Add("a");
    list->Items().Add("b");
    events.clear();
    list->SetItemIndex(1);
    EXPECT_TRUE(Of(&View(), QAccessible::Focus).empty());

    FocusList();
    const auto focus = Of(&View(), QAccessible::Focus);
    ASSERT_FALSE(focus.empty());
    EXPECT_EQ(focus.back().child, 1) << "the row is told last, after the list";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&View())->text(QAccessible::Description), QString());

    // Moved with the focus in the list, as the keys move it.
    list->SetItemIndex(0);
    EXPECT_EQ(FocusedRows(), (std::vector<int>{1, 0}));
}

// With nothing selected, the focus stays on the list, which says so.
TEST_F(ListFocus, WithNoRowSelectedTheListHasTheFocusAndSaysNoneIsSelected)
{
    list->Items().Add("a");
    FocusList();
    EXPECT_FALSE(Of(&View(), QAccessible::Focus).empty());
    EXPECT_TRUE(FocusedRows().empty());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&View())->text(QAccessible::Description),
              QStringLiteral("none selected"));
}

// As in a list box, a move key selects the row it lands on, and with one row
// it lands where it is.
TEST_F(ListFocus, DownOrUpOnTheOnlyRowSelectsIt)
{
    list->Items().Add("a");
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up}) {
        SCOPED_TRACE(key == Qt::Key_Down ? "down" : "up");
        list->SetItemIndex(-1);
        FocusList();
        QTest::keyClick(&View(), key);
        EXPECT_EQ(list->ItemIndex(), 0);
        EXPECT_EQ(FocusedRows(), std::vector<int>{0});
        button->SetFocus();
    }
}

TEST_F(Accessibility, TheWindowIsAFrameCalledByItsCaption)
{
    TForm form;
    form.SetCaption("Ketralune");
    form.DoCreate();
    named = &platform::qt::Window(form);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&platform::qt::Window(form));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Ketralune"));
}

}  // namespace
