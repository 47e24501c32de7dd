// What the Qt backend tells the desktop and its screen readers of the
// application beyond names: the application's name, version, launcher entry
// and icon, and the kind of each control.
#include "app/Startup.h"
#include "app/Unit1.h"
#include "tests/app/Controls.h"
#include "platform/Application.h"
#include "tests/support/qt/Native.h"
#include "tests/support/Driver.h"

#include <QAccessible>
#include <QApplication>
#include <QIcon>
#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::qt::Widget;
using platform::qt::Window;

QAccessibleInterface* Accessible(QWidget& widget)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&widget);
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
        driver::Show(*form);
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
    const QIcon icon = Window(*form).windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(32, 32)});
}

// Names and descriptions are the window driver's (tests/app/ScreenReaderTest);
// the roles and relations a screen reader gets are Qt's words.
TEST_F(Desktop, ScreenReadersAreToldWhatKindEachControlIs)
{
    for (TLabel* label : {&controls::HoursLabel(*form), &controls::MinutesLabel(*form), &controls::SecondsLabel(*form),
                          &controls::MillisecondsLabel(*form)})
        EXPECT_EQ(Accessible(Widget(*label))->role(), QAccessible::StaticText);

    QAccessibleInterface* field = Accessible(Widget(controls::NameField(*form)));
    EXPECT_EQ(field->role(), QAccessible::EditableText);
    const auto labelledBy = field->relations(QAccessible::Label);
    ASSERT_EQ(labelledBy.size(), 1);
    EXPECT_EQ(labelledBy.first().first->object(), &Widget(controls::NameLabel(*form)));

    EXPECT_EQ(Accessible(Widget(controls::RecordList(*form)))->role(), QAccessible::List);

    for (TButton* button :
         {&controls::StartButton(*form), &controls::InitButton(*form), &controls::AddButton(*form),
          &controls::DeleteButton(*form), &controls::UpButton(*form), &controls::DownButton(*form),
          &controls::SaveButton(*form), &controls::LoadButton(*form), &controls::ClearButton(*form)}) {
        SCOPED_TRACE(button->Caption());
        QAccessibleInterface* accessible = Accessible(Widget(*button));
        EXPECT_EQ(accessible->role(), QAccessible::Button);
        EXPECT_EQ(accessible->state().disabled, !button->Enabled());
    }
}

}  // namespace
