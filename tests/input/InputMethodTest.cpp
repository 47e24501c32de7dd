// The name field under a real Japanese input method: ibus with Mozc on an X
// display, typed at as its user types, romaji in and a commit with Return
// (check_input_method.sh sets it all up, for a user of its own). The field
// keeps what fits of a commit, the record and its file hold its CP932 bytes,
// and the Return that commits starts nothing in the window.
#include "platform/Cp932.h"
#include "tests/support/qt/Native.h"
#include "tests/app/MainWindow.h"
#include "tests/support/Files.h"
#include "tests/support/TempFolder.h"

#include <QCoreApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QProcess>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using platform::Cp932FromUtf8;
using namespace std::chrono_literals;

// What the input method has shown in the field and committed to it.
class Composition : public QObject {
public:
    explicit Composition(QLineEdit& field) { field.installEventFilter(this); }

    QString preedit;
    QString committed;
    // Whether a Return came to the field as a key of its own.
    bool returnKey = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            returnKey = returnKey || key == Qt::Key_Return || key == Qt::Key_Enter;
        } else if (event->type() == QEvent::InputMethod) {
            const auto* method = static_cast<QInputMethodEvent*>(event);
            preedit = method->preeditString();
            committed += method->commitString();
        }
        return false;
    }
};

// The keys as xdotool presses them on the X display, to whichever window has
// the focus.
void Xdotool(const QStringList& arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    ASSERT_TRUE(xdotool.waitForFinished(10'000)) << "xdotool did not end";
    ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
}

class InputMethod : public testing_support::MainWindow {
protected:
    void SetUp() override
    {
        if (!std::getenv("KETRALUNE_INPUT_METHOD"))
            GTEST_SKIP() << "no input method set up: tests/input/check_input_method.sh runs these";
        MainWindow::SetUp();
        composition = std::make_unique<Composition>(Field());
        NameField().SetFocus();
        ASSERT_TRUE(driver::WaitFor([this] { return Field().hasFocus(); }));
    }

    QLineEdit& Field() { return platform::qt::Widget(NameField()); }

    // The romaji typed, until the input method shows the reading in the field.
    void Compose(const char* romaji, const QString& reading)
    {
        ASSERT_NO_FATAL_FAILURE(Xdotool({"type", "--delay", "20", QString::fromLatin1(romaji)}));
        ASSERT_TRUE(driver::WaitFor([&] { return composition->preedit == reading; }, 20s))
            << "the input method shows \"" << composition->preedit.toStdString() << "\"";
    }

    // Return, as its user commits what is composed, until the commit came.
    void Commit()
    {
        ASSERT_NO_FATAL_FAILURE(Xdotool({"key", "Return"}));
        ASSERT_TRUE(driver::WaitFor([&] { return !composition->committed.isEmpty() && composition->preedit.isEmpty(); },
                                    20s))
            << "nothing was committed";
        driver::ProcessEvents();
    }

    std::unique_ptr<Composition> composition;
};

TEST_F(InputMethod, ACommitPastTheLimitKeepsWhatFitsAndTheRecordHoldsItsBytes)
{
    NameField().SetText("abcdefghij");
    const driver::Beeps beeps;
    ASSERT_NO_FATAL_FAILURE(Compose("aiueokakikukekosasi", QStringLiteral("あいうえおかきくけこさし")));
    ASSERT_NO_FATAL_FAILURE(Commit());
    EXPECT_EQ(composition->committed, QStringLiteral("あいうえおかきくけこさし"));
    const std::string name = Cp932FromUtf8("abcdefghijあいうえお");
    EXPECT_EQ(NameField().Text(), name);
    EXPECT_GT(beeps.Count(), 0);
    // The Return that committed was the input method's, and started nothing.
    EXPECT_FALSE(composition->returnKey);
    EXPECT_TRUE(answers.Boxes().empty());
    EXPECT_TRUE(RecordList().Items().Lines().empty());

    driver::Click(AddButton());
    ASSERT_EQ(RecordList().Items().Lines(), std::vector<std::string>{"00:00:00:000 " + name});
    testing_support::TempFolder folder;
    answers.AnswerFile(folder.Path("names.txt"));
    driver::Click(SaveButton());
    EXPECT_EQ(testing_support::ReadFileBytes(folder.Path("names.txt")), "00:00:00:000 " + name + "\r\n");
    EXPECT_TRUE(answers.Boxes().empty());
}

TEST_F(InputMethod, AConvertedCommitThatFitsIsTakenWhole)
{
    NameField().SetText("lap ");
    const driver::Beeps beeps;
    ASSERT_NO_FATAL_FAILURE(Compose("nihongo", QStringLiteral("にほんご")));
    // The first candidate, whichever the dictionary gives, replaces the reading.
    ASSERT_NO_FATAL_FAILURE(Xdotool({"key", "space"}));
    ASSERT_TRUE(driver::WaitFor([&] { return composition->preedit != QStringLiteral("にほんご"); }, 20s));
    const QString candidate = composition->preedit;
    ASSERT_NO_FATAL_FAILURE(Commit());
    EXPECT_EQ(composition->committed, candidate);
    EXPECT_EQ(NameField().Text(), "lap " + platform::ToCp932(std::u16string(candidate.toStdU16String())).value());
    EXPECT_EQ(beeps.Count(), 0);
    EXPECT_FALSE(composition->returnKey);
    EXPECT_TRUE(answers.Boxes().empty());
}

}  // namespace
