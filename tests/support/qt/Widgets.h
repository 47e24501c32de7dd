#pragma once

// For the tests of what only the Qt backend has (its painting, its views):
// waiting for the event loop instead of for time, and counting paints.
// Header only; a test using it links test_support.

#include <QEvent>
#include <QObject>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace testing_support {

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
