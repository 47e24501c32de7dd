/*
 * Checks what the Qt build tells the desktop and assistive tools: the application's name, version
 * and icon, and the role, name, description and state of its widgets. Before each test the fixture
 * sets up the application, then makes a form, runs its DoCreate and shows its window. The tests
 * reach the Qt widget behind a control through Widget, and what a screen reader would get from it
 * through Accessible.
 */
#include "platform/Application.h"
#include "app/Startup.h"
#include "platform/qt/Native.h"
#include "tests/support/Support.h"
#include "app/Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::qt::Widget;
using platform::qt::Window;

QAccessibleInterface* Accessible(QWidget* widget)
{
    // Qt's accessibility cache owns the interface, so callers must not delete it.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    EXPECT_NE(accessible, nullptr);
    return accessible;
}

class Desktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetUpApplication(*Application);
        form = std::make_unique<TForm1>();
        form->DoCreate();
        Window(*form).show();
    }

    std::unique_ptr<TForm1> form;
};

TEST_F(Desktop, TheApplicationTellsItsNameVersionAndIcon)
{
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Ketralune"));
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral("1.0.0.0"));
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("org.ketralune.Ketralune"));
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    // The picture must load, not merely be named: no SVG icon engine is installed.
    EXPECT_EQ(QApplication::windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
    // Qt hands back the application's icon for a window that has none of its own, so this holds
    // for either source.
    const QIcon icon = Window(*form).windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
}

TEST_F(Desktop, TimeLabelsReadTheirTimeAndSayWhatTheyShow)
{
    // Starting at 0 before the clock is started makes each later tick value the elapsed time
    // itself.
    testing_support::FakeTicks ticks(0);
    const struct {
        TLabel* label;
        const char* description;
    } labels[] = {
        {form->Label1, "hours"}, {form->Label2, "minutes"}, {form->Label3, "seconds"}, {form->Label4, "milliseconds"}};
    for (const auto& [label, description] : labels) {
        QAccessibleInterface* accessible = Accessible(&Widget(*label));
        EXPECT_EQ(accessible->role(), QAccessible::StaticText);
        EXPECT_EQ(accessible->text(QAccessible::Description), QString::fromLatin1(description));
        EXPECT_EQ(accessible->text(QAccessible::Name), Widget(*label).text());
    }
    // The name follows the time shown.
    Widget(*form->Button1).click();
    // 3,723,004 ms is 1 h 2 min 3 s and 4 ms, hence "01" and "004" below.
    ticks.Set(3'723'004);
    // Called directly, so the labels are updated without waiting for the timer to fire.
    form->Timer1Timer();
    EXPECT_EQ(Accessible(&Widget(*form->Label1))->text(QAccessible::Name), QStringLiteral("01"));
    EXPECT_EQ(Accessible(&Widget(*form->Label4))->text(QAccessible::Name), QStringLiteral("004"));
    // Stops the clock while the fake ticks still exist: they end with this test body, the form
    // only with the fixture.
    Widget(*form->Button1).click();
}

TEST_F(Desktop, TheFieldIsLabelledAndTheListNamed)
{
    QAccessibleInterface* field = Accessible(&Widget(*form->Edit1));
    const auto labelledBy = field->relations(QAccessible::Label);
    // Must stop the test here, as first() needs a list that is not empty. Each entry pairs an
    // interface with its relation, so first().first is the label.
    ASSERT_EQ(labelledBy.size(), 1);
    EXPECT_EQ(labelledBy.first().first->text(QAccessible::Name), QStringLiteral("data name"));
    EXPECT_EQ(field->role(), QAccessible::EditableText);

    QAccessibleInterface* list = Accessible(&Widget(*form->ListBox1));
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("records"));
    EXPECT_EQ(list->role(), QAccessible::List);
}

TEST_F(Desktop, EveryButtonIsAPressableButtonNamedByItsCaption)
{
    for (TButton* button : {form->Button1, form->Button2, form->Button3, form->Button4, form->Button5, form->Button6,
                            form->Button7, form->Button8, form->Button9}) {
        QAccessibleInterface* accessible = Accessible(&Widget(*button));
        EXPECT_EQ(accessible->role(), QAccessible::Button);
        EXPECT_EQ(accessible->text(QAccessible::Name), Widget(*button).text());
        // Compared with the control's own state, so the check covers buttons that start disabled
        // as well as enabled ones.
        EXPECT_EQ(accessible->state().disabled, !button->Enabled());
    }
}

}  // namespace
