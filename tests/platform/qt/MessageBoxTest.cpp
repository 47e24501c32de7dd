// A box as the user meets it over Qt, shown for real rather than answered
// unseen: where it stands on the screen and which window it belongs to.
#include "platform/Backend.h"
#include "platform/Form.h"
#include "platform/qt/Modal.h"
#include "tests/support/qt/Native.h"
#include "tests/support/Driver.h"

#include <QDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Centred on the screen, wherever its window stands (Qt's own place would be
// over the middle of the window); over its window while that is shown, and
// over none while it is hidden (a hidden owner would hide it too).
TEST(MessageBox, StandsCentredOnTheScreenOverItsWindowOnlyWhileThatIsShown)
{
    TForm form;
    form.SetBounds(20, 30, 200, 150);
    struct Seen {
        QRect place;
        QRect screen;
        QWidget* owner;
    };
    std::vector<Seen> seen;
    const platform::qt::ModalRunner previous = platform::qt::SetModalRunner([&seen](QDialog& box) {
        box.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
        seen.push_back({box.frameGeometry(), box.screen()->availableGeometry(), box.parentWidget()});
        box.hide();
        return static_cast<int>(QMessageBox::Ok);
    });
    driver::Show(form);
    platform::ShowBox(&form.Native(), u"Ketralune", u"shown", platform::BoxIcon::None);
    driver::Hide(form);
    platform::ShowBox(&form.Native(), u"Ketralune", u"hidden", platform::BoxIcon::None);
    platform::qt::SetModalRunner(previous);

    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].owner, &platform::qt::Window(form));
    EXPECT_EQ(seen[1].owner, nullptr);
    if (const std::string reason = driver::OutOfReach(driver::Reach::PlaceWindow); !reason.empty())
        GTEST_SKIP() << "the box's place: " << reason;
    for (const Seen& box : seen) {
        EXPECT_LE((box.place.center() - box.screen.center()).manhattanLength(), 1)
            << box.place.x() << "," << box.place.y() << " on " << box.screen.width() << "x" << box.screen.height();
    }
}

}  // namespace
