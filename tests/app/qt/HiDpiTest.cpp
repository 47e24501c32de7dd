// The window is drawn at device pixel ratios 1 and 2, each in a child
// process, and the two pictures compared: under a real X server (Xvfb) at
// Qt's scale factors 1 and 2, the X server's screenshots; on Wayland on
// headless compositors at output scales 1 and 2 (scripts/weston.sh), the
// buffer the window hands the compositor.
#include "platform/Application.h"
#include "app/Startup.h"
#include "app/Unit1.h"
#include "tests/support/qt/Native.h"
#include "tests/support/qt/Widgets.h"

#include <QAbstractButton>
#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* g_self = nullptr;

// The child: draws the window and saves what the X server shows of it.
int DrawWindow(int argc, char** argv, const QString& shotPath)
{
    TApplication application(argc, argv);
    SetUpApplication(application);
    TForm1* form = nullptr;
    application.CreateForm(form);
    QWidget& window = platform::qt::Window(*form);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 2;
    // The shot is taken once the controls have been drawn, in one pass with
    // the window that holds them, and what was drawn has reached the X server.
    if (!testing_support::PaintCount(window).WaitForPaint() || !testing_support::WaitForPostedEvents())
        return 5;
    // Nothing is clipped: every caption fits inside its control.
    for (QWidget* control : window.findChildren<QWidget*>()) {
        QString text;
        if (auto* label = qobject_cast<QLabel*>(control))
            text = label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            text = button->text();
        if (text.isEmpty())
            continue;
        const QSize needed = control->fontMetrics().size(Qt::TextSingleLine, text);
        if (needed.width() > control->width() || needed.height() > control->height()) {
            std::fprintf(stderr, "clipped: \"%s\" needs %dx%d in %dx%d\n", qPrintable(text), needed.width(),
                         needed.height(), control->width(), control->height());
            return 4;
        }
    }
    QImage shot;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // A compositor shows no client another's pixels: what the window
        // drew last, as it was committed.
        QPaintDevice* buffer = window.backingStore()->paintDevice();
        if (buffer->devType() != QInternal::Image)
            return 6;
        shot = *static_cast<QImage*>(buffer);
    } else {
        shot = window.screen()->grabWindow(window.winId()).toImage();
    }
    return shot.save(shotPath) ? 0 : 3;
}

// The window drawn by a child at that scale: on this X display at Qt's scale
// factor, or on a compositor of its own whose output has the scale.
enum class On { X11, Wayland };
constexpr int kSkipped = 77;

QImage Shot(const QString& dir, const char* scale, On on)
{
    const QString path = dir + "/shot-" + scale + ".png";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    if (on == On::X11) {
        env.insert("QT_SCALE_FACTOR", scale);
        child.setProcessEnvironment(env);
        child.start(QString::fromLocal8Bit(g_self), {"--draw", path});
    } else {
        child.setProcessEnvironment(env);
        child.start("bash", {KETRALUNE_WESTON_SH, QString("--scale=") + scale, "--", QString::fromLocal8Bit(g_self),
                             "--draw", path});
    }
    EXPECT_TRUE(child.waitForFinished(30'000));
    if (child.exitCode() == kSkipped)
        return {};
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
    return QImage(path);
}

// Bounding boxes of the large white areas: the insides of the name field
// and of the list.
std::vector<QRect> WhiteAreas(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    std::vector<int> seen(static_cast<size_t>(w * h), 0);
    std::vector<QRect> areas;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (seen[static_cast<size_t>(y * w + x)] || image.pixel(x, y) != qRgb(255, 255, 255))
                continue;
            QRect box(x, y, 1, 1);
            long count = 0;
            std::vector<QPoint> stack{{x, y}};
            seen[static_cast<size_t>(y * w + x)] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                ++count;
                box |= QRect(p, QSize(1, 1));
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint q = p + d;
                    if (q.x() < 0 || q.y() < 0 || q.x() >= w || q.y() >= h)
                        continue;
                    int& mark = seen[static_cast<size_t>(q.y() * w + q.x())];
                    if (!mark && image.pixel(q) == qRgb(255, 255, 255)) {
                        mark = 1;
                        stack.push_back(q);
                    }
                }
            }
            if (count > image.width() * 10)
                areas.push_back(box);
        }
    std::sort(areas.begin(), areas.end(), [](const QRect& a, const QRect& b) { return a.top() < b.top(); });
    return areas;
}

class HiDpi : public ::testing::TestWithParam<On> {};

TEST_P(HiDpi, TheLayoutScalesAsAWhole)
{
    QTemporaryDir dir;
    const QImage one = Shot(dir.path(), "1", GetParam());
    if (one.isNull() && GetParam() == On::Wayland && !HasFailure())
        GTEST_SKIP() << "no Wayland compositor here (weston, qt6-wayland)";
    const QImage two = Shot(dir.path(), "2", GetParam());
    ASSERT_FALSE(one.isNull());
    ASSERT_FALSE(two.isNull());
    EXPECT_EQ(two.size(), one.size() * 2);

    const auto areasOne = WhiteAreas(one.convertToFormat(QImage::Format_RGB32));
    const auto areasTwo = WhiteAreas(two.convertToFormat(QImage::Format_RGB32));
    ASSERT_EQ(areasOne.size(), 2u) << "the name field and the list";
    ASSERT_EQ(areasTwo.size(), areasOne.size());
    for (size_t i = 0; i < areasOne.size(); ++i) {
        const QRect expected(areasOne[i].topLeft() * 2, areasOne[i].size() * 2);
        const QRect& got = areasTwo[i];
        EXPECT_LE(std::abs(got.left() - expected.left()), 2) << i;
        EXPECT_LE(std::abs(got.top() - expected.top()), 2) << i;
        EXPECT_LE(std::abs(got.right() - expected.right()), 3) << i;
        EXPECT_LE(std::abs(got.bottom() - expected.bottom()), 3) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Display, HiDpi, ::testing::Values(On::X11, On::Wayland),
                         [](const auto& info) { return info.param == On::X11 ? "X11" : "Wayland"; });

}  // namespace

int main(int argc, char** argv)
{
    g_self = argv[0];
    if (argc == 3 && std::string(argv[1]) == "--draw")
        return DrawWindow(argc, argv, QString::fromLocal8Bit(argv[2]));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
