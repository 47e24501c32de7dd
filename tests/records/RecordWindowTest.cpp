#include "records/RecordList.h"
#include "platform/qt/Native.h"
#include "tests/support/Driver.h"
#include "tests/support/Support.h"
#include "tests/support/qt/Window.h"
#include "app/Unit1.h"
#include "tests/app/RecordButtons.h"

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::qt::Widget;
using platform::qt::Window;

using testing_support::Bytes;
using testing_support::FakeTicks;
using testing_support::ModalAnswers;

class RecordWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = testing_support::Created<TForm1>();
        testing_support::ShowActive(*form);
    }

    // Runs the clock for the given time and pauses it there.
    void ShowTime(std::uint32_t ms)
    {
        Click(form->Button1);
        ticks.Advance(ms);
        Click(form->Button1);
    }

    void Type(const char* utf8) { testing_support::Retype(*form->Edit1, utf8); }

    void Click(TButton* button) { driver::Click(*button); }

    void Add(const char* utf8)
    {
        Type(utf8);
        Click(form->Button3);
    }

    void Select(int row) { driver::SelectRow(*form->ListBox1, row); }

    const std::vector<std::string>& Lines() const { return form->ListBox1->Items().Lines(); }

    std::string Names() const
    {
        std::string names;
        for (const auto& line : Lines())
            names += (names.empty() ? "" : " ") + std::string(records::DataName(line));
        return names;
    }

    std::string Displayed() const
    {
        return form->Label1->Caption() + ":" + form->Label2->Caption() + ":" + form->Label3->Caption() + ":"
               + form->Label4->Caption() + " ";
    }

    std::string Offered() const { return testing_support::OfferedRecordButtons(*form); }

    FakeTicks ticks{10'000};
    ModalAnswers answers;
    std::unique_ptr<TForm1> form;
};

TEST_F(RecordWindow, AddHoldsTheDisplayedTimeAndTheNameAsTyped)
{
    ShowTime(3'723'456);
    Widget(*form->ListBox1).setFocus();
    Add(" lap: 1 ");
    Add("計測〜");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"01:02:03:456  lap: 1 ", "01:02:03:456 " + Bytes("計測～")}));
    EXPECT_EQ(Widget(*form->Edit1).text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), &Widget(*form->Edit1));
    EXPECT_EQ(Widget(*form->ListBox1).model()->index(1, 0).data(Qt::DisplayRole).toString(),
              QStringLiteral("01:02:03:456 計測～"));
}

TEST_F(RecordWindow, AnEmptyNameIsRefusedWithItsMessage)
{
    Add("a");
    Click(form->Button3);
    EXPECT_EQ(answers.Texts(), QStringList{"please input data name"});
    EXPECT_EQ(Names(), "a");
    EXPECT_EQ(Offered(), "delete save clear");
}

struct DuplicateCase {
    std::vector<std::string> lines;  // already in the list, CP932
    const char* typed;  // UTF-8
    bool added;
};

// Which names count as the same is the record rules' table (RecordListTest);
// here what the window adds: the typed text compared as its CP932 bytes, the
// message, nothing added and the field keeping its text when refused.
const DuplicateCase kDuplicates[] = {
    {{"00:10:00:000 lap"}, "lap", false},  // same name at another time
    {{"00:00:00:000 \x83\x41\x83\x43"}, "アイ", false},
    {{"00:00:00:000 \x81\x60"}, "〜", false},  // typed in the form the code page lacks
    {{"00:00:00:000 lap"}, "Lap", true},
    {{"00:00:00:000 \x83\x41"}, "イ", true},  // one trail byte apart
};

TEST_F(RecordWindow, ANameAlreadyInTheListIsRefusedWithItsMessage)
{
    for (const auto& c : kDuplicates) {
        SCOPED_TRACE(c.typed);
        form->ListBox1->Items().Assign(c.lines);
        form->Button4->SetEnabled(false);
        answers.boxes.clear();
        const std::string offered = Offered();
        Add(c.typed);
        if (c.added) {
            std::vector<std::string> expected = c.lines;
            expected.push_back("00:00:00:000 " + Bytes(c.typed));
            EXPECT_EQ(Lines(), expected);
            EXPECT_TRUE(answers.boxes.empty());
            EXPECT_EQ(Widget(*form->Edit1).text(), QString());
        } else {
            EXPECT_EQ(Lines(), c.lines);
            EXPECT_EQ(answers.Texts(), QStringList{"already existing int list"});
            EXPECT_EQ(Widget(*form->Edit1).text(), QString::fromUtf8(c.typed));
            EXPECT_EQ(Offered(), offered);
        }
    }
}

TEST_F(RecordWindow, AnAddThatFailsChangesNothingAndSaysNothing)
{
    Add("a");
    // Texts the field would have refused, put there behind its back: one has
    // no narrow form, the other would not stay one line; no record can be
    // made of either.
    Widget(*form->Edit1).setValidator(nullptr);
    for (const QString& text : {QStringLiteral("é"), QStringLiteral("cut\nhere")}) {
        SCOPED_TRACE(text.toStdString());
        {
            const QSignalBlocker behindItsBack(&Widget(*form->Edit1));
            Widget(*form->Edit1).setText(text);
        }
        Click(form->Button3);
        EXPECT_TRUE(answers.boxes.empty());
        EXPECT_EQ(Names(), "a");
        EXPECT_EQ(Widget(*form->Edit1).text(), text);
        EXPECT_EQ(Offered(), "delete save clear");
    }
}

// The commonest way to a broken record: a name copied with its line end.
TEST_F(RecordWindow, APastedLineEndStaysOutOfTheRecordAndItsFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("laps.txt");
    ShowTime(61'005);
    for (const char* copied : {"lap 1\n", "cut\nhere", "\r\nrow\t2\r\n"}) {
        Widget(*form->Edit1).setFocus();
        QApplication::clipboard()->setText(QString::fromUtf8(copied));
        Widget(*form->Edit1).paste();
        Click(form->Button3);
    }
    const std::vector<std::string> added{"00:01:01:005 lap 1", "00:01:01:005 cuthere", "00:01:01:005 row 2"};
    EXPECT_EQ(Lines(), added);

    answers.AnswerFile(file);
    Click(form->Button7);
    answers.AnswerFile(file);
    Click(form->Button8);
    EXPECT_EQ(Lines(), added);
    EXPECT_TRUE(answers.boxes.empty());
}

TEST_F(RecordWindow, NothingIsSelectedAfterDeleteOrClearEvenWhenTheListGetsFocusAgain)
{
    Add("a");
    Add("b");
    Add("c");
    Select(1);
    Click(form->Button4);
    EXPECT_EQ(Names(), "a c");
    EXPECT_EQ(form->ListBox1->ItemIndex(), -1);
    Widget(*form->Button3).setFocus();
    QTest::keyClick(&Widget(*form->Button3), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &Widget(*form->ListBox1));
    EXPECT_EQ(form->ListBox1->ItemIndex(), -1);
    // Up and down have nothing to move.
    Click(form->Button6);
    Click(form->Button5);
    EXPECT_EQ(Names(), "a c");
    EXPECT_EQ(form->ListBox1->ItemIndex(), -1);

    Select(0);
    Click(form->Button9);
    Widget(*form->Button3).setFocus();
    QTest::keyClick(&Widget(*form->Button3), Qt::Key_Tab);
    EXPECT_EQ(form->ListBox1->ItemIndex(), -1);
    Add("d");
    EXPECT_EQ(form->ListBox1->ItemIndex(), -1);
}

// How such a record is shown is the list box's (tests/platform/ListBoxTest.cpp).
TEST_F(RecordWindow, ARecordThatDoesNotDecodeMovesAndStaysAsItIs)
{
    const std::string odd = "00:00:01:000 \x81\x20\xff";
    form->ListBox1->Items().Assign({odd, "00:00:02:000 b"});
    form->Button5->SetEnabled(true);
    form->Button6->SetEnabled(true);
    Select(0);
    Click(form->Button6);
    Click(form->Button5);
    Add("c");
    EXPECT_EQ(Lines(), (std::vector<std::string>{odd, "00:00:02:000 b", "00:00:00:000 c"}));
    EXPECT_EQ(form->ListBox1->ItemIndex(), 0);
}

}  // namespace
