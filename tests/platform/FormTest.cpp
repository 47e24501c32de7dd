#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/qt/Native.h"
#include "tests/support/Support.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

namespace {

// Keyboard focus follows the tab order given, not the order the controls
// were made in.
TEST(Form, TabVisitsControlsInTheirTabOrderWhateverOrderTheyWereMadeIn)
{
    TForm form;
    const struct {
        const char* caption;
        int order;
    } made[] = {{"c", 2}, {"a", 0}, {"d", 3}, {"b", 1}};
    for (const auto& [caption, order] : made) {
        auto* button = new TButton(&form);
        button->SetBounds(0, 20 * order, 60, 20);
        button->SetCaption(caption);
        button->SetTabOrder(order);
    }
    form.DoCreate();
    testing_support::ShowActive(form);

    QWidget* focused = nullptr;
    for (auto* button : platform::qt::Client(form).findChildren<QPushButton*>())
        if (button->text() == QLatin1String("a"))
            focused = button;
    ASSERT_NE(focused, nullptr);
    focused->setFocus();
    std::string visited;
    for (int i = 0; i < 5; ++i) {
        const auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        ASSERT_NE(button, nullptr);
        visited += button->text().toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(visited, "abcda");
}

}  // namespace
