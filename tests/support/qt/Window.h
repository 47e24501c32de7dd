#pragma once

// The Qt side of the window tests' shared words, next to the window driver
// (tests/support/Driver.h) that clicks, types and selects: making a window the
// way the program does, text as the field gets it from an input method, the
// code page's bytes of a text, and waiting for the event loop instead of for
// time. Header only; a test using it links test_support.

#include "platform/Controls.h"
#include "platform/Cp932.h"
#include "platform/qt/Native.h"
#include "tests/support/Driver.h"
#include "tests/support/TextInput.h"

#include <QEvent>
#include <QObject>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>

namespace testing_support {

// The CP932 bytes of a text written in UTF-8 in a test's source.
inline std::string Bytes(const char* utf8)
{
    return platform::Cp932FromUtf8(utf8);
}

// A window made and past its OnCreate, as the program starts it.
template <class Form>
std::unique_ptr<Form> Created()
{
    auto form = std::make_unique<Form>();
    form->DoCreate();
    return form;
}

// The field's text replaced as a user does it: all of it selected and
// deleted, then ASCII typed on the keyboard and anything else brought by an
// input method's commit, the way Japanese text arrives.
inline void Retype(TEdit& edit, const char* utf8)
{
    QLineEdit& field = platform::qt::Widget(edit);
    field.setFocus();
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Delete);
    const QString text = QString::fromUtf8(utf8);
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        driver::Type(edit, utf8);
    else
        Offer(&field, TextWay::InputMethod, text);
}

// Waits until the event loop has handled everything posted before the call:
// a zero timer started now has run. What a test that shows something does
// NOT happen waits on, since there is no state to wait for.
inline bool WaitForPostedEvents()
{
    QObject context;
    bool ran = false;
    QTimer::singleShot(0, &context, [&ran] { ran = true; });
    return QTest::qWaitFor([&ran] { return ran; });
}

// Counts the paints a widget gets while it lives.
class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget& widget) : widget_(widget) { widget_.installEventFilter(this); }
    ~PaintCount() override { widget_.removeEventFilter(this); }

    int Count() const { return count_; }

    // Asks for a paint and waits until it has happened.
    bool WaitForPaint()
    {
        const int before = count_;
        widget_.update();
        return QTest::qWaitFor([&] { return count_ > before; });
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count_;
        return false;
    }

private:
    QWidget& widget_;
    int count_ = 0;
};

}  // namespace testing_support
