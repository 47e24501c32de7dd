#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/qt/Native.h"
#include "platform/qt/Text.h"
#include "tests/support/TextInput.h"
#include "tests/support/qt/Window.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// What an input method sends: the reading while it is being composed, then
// the converted text as one commit.
void Compose(QWidget* edit, const QString& reading, const QString& committed)
{
    QInputMethodEvent preedit(reading, {});
    QApplication::sendEvent(edit, &preedit);
    QInputMethodEvent commit;
    commit.setCommitString(committed);
    QApplication::sendEvent(edit, &commit);
}

using testing_support::Bytes;

class NameField : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit->SetMaxLength(20);
        field.setFocus();
    }

    TForm form;
    TEdit* edit = new TEdit(&form);
    QLineEdit& field = platform::qt::Widget(*edit);
};

struct CommitCase {
    const char* already;  // typed before, ASCII
    const char* committed;  // UTF-8
    const char* expected;  // the field's text afterwards, UTF-8
};

// The limit is 20 bytes of CP932, a double-byte character counting two; a
// commit that does not fit, or holds a character with no CP932 form, is
// refused whole.
const CommitCase kCommits[] = {
    {"", "日本語", "日本語"},
    {"", "一二三四五六七八九十", "一二三四五六七八九十"},  // 20 bytes
    {"", "一二三四五六七八九十壱", ""},  // 22 bytes
    {"abcdefghijklmnopqr", "日", "abcdefghijklmnopqr日"},  // 18 + 2
    {"abcdefghijklmnopqrs", "日", "abcdefghijklmnopqrs"},  // 19 + 2
    {"abcdefghijklmnopq", "日本", "abcdefghijklmnopq"},  // 17 + 4: not even the first
    {"", "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄ", "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄ"},  // half-width: one byte each
    {"x", "é", "x"},
    {"x", "日本é", "x"},
    {"x", "😀", "x"},
    {"x", "〜", "x〜"},  // stored as its counterpart
};

TEST_F(NameField, TakesInputMethodCommitsWithinTwentyBytes)
{
    for (const auto& c : kCommits) {
        SCOPED_TRACE(c.committed);
        field.clear();
        QTest::keyClicks(&field, c.already);
        Compose(&field, QStringLiteral("よみ"), QString::fromUtf8(c.committed));
        EXPECT_EQ(field.text(), QString::fromUtf8(c.expected));
        EXPECT_EQ(edit->Text(), Bytes(c.expected));
    }
}

TEST_F(NameField, RefusesTheTwentyFirstTypedByte)
{
    QTest::keyClicks(&field, "abcdefghijklmnopqrstuvw");
    EXPECT_EQ(edit->Text(), "abcdefghijklmnopqrst");

    field.clear();
    Compose(&field, QStringLiteral("にほんご"), QStringLiteral("日本語"));
    QTest::keyClicks(&field, "abcdefghijklmnopq");
    EXPECT_EQ(edit->Text(), Bytes("日本語abcdefghijklmn"));
}

TEST_F(NameField, RefusesAPasteThatDoesNotFitWhole)
{
    QTest::keyClicks(&field, "abcdefghijklmnop");
    QApplication::clipboard()->setText(QStringLiteral("日本語"));
    field.paste();
    EXPECT_EQ(edit->Text(), "abcdefghijklmnop");

    QApplication::clipboard()->setText(QStringLiteral("日本"));
    field.paste();
    EXPECT_EQ(edit->Text(), Bytes("abcdefghijklmnop日本"));

    field.clear();
    QApplication::clipboard()->setText(QStringLiteral("café"));
    field.paste();
    EXPECT_EQ(field.text(), QString());
}

// Every way text reaches the field but typing, each offering the whole text
// at once, and the toolkit's own SetText.
struct Way {
    const char* name;
    std::function<void(TEdit*, const QString&)> offer;
};

std::vector<Way> Ways()
{
    std::vector<Way> ways;
    for (const auto way : testing_support::kTextWays)
        ways.push_back({testing_support::Name(way), [way](TEdit* edit, const QString& text) {
                            testing_support::Offer(&platform::qt::Widget(*edit), way, text);
                        }});
    // Bytes that do not decode stand for text the field cannot take.
    ways.push_back({"SetText", [](TEdit* edit, const QString& text) {
                        edit->SetText(platform::qt::Encode(text).value_or("\xFF"));
                    }});
    return ways;
}

struct OneLineCase {
    QString offered;
    const char* expected;  // UTF-8; empty when the whole offer is refused
};

// Line breaks and every other control character are dropped, a tab becomes a
// blank, and the 20-byte limit counts what is left.
const OneLineCase kOneLine[] = {
    {QStringLiteral("lap 1\n"), "lap 1"},
    {QStringLiteral("lap 1\r\n"), "lap 1"},
    {QStringLiteral("cut\nhere"), "cuthere"},
    {QStringLiteral("cr\ronly"), "cronly"},
    {QStringLiteral("tab\there"), "tab here"},
    {QString::fromUtf16(u"nul\0after", 9), "nulafter"},
    {QStringLiteral("\x1b[1mbel\x07"
                    "del\x7f"),
     "[1mbeldel"},
    {QStringLiteral("日本\n語"), "日本語"},
    {QStringLiteral("abcdefghijklmnopqrst\r\n"), "abcdefghijklmnopqrst"},  // 20 bytes once one line
    {QStringLiteral("abcdefghijklmnopqrs\t"), "abcdefghijklmnopqrs "},
    {QStringLiteral("abcdefghijklmnopqrstu\n"), ""},  // 21 bytes: refused
    {QStringLiteral("日本語\né"), ""},  // no CP932 form: refused
};

TEST_F(NameField, KeepsOneLineWhicheverWayTextComesIn)
{
    for (const auto& way : Ways()) {
        for (const auto& c : kOneLine) {
            SCOPED_TRACE(std::string(way.name) + ": " + c.offered.toStdString());
            field.clear();
            way.offer(edit, c.offered);
            EXPECT_EQ(field.text().toStdString(), c.expected);
        }
    }
}

TEST_F(NameField, AnOfferThatIsRefusedLeavesTheTextAsItWas)
{
    for (const auto& way : Ways()) {
        SCOPED_TRACE(way.name);
        field.clear();
        QTest::keyClicks(&field, "lap");
        way.offer(edit, QStringLiteral("abcdefghijklmnopqrstuvwxyz\n"));
        EXPECT_EQ(field.text(), QStringLiteral("lap"));
    }
}

TEST_F(NameField, ALimitOfZeroMeansNoLimit)
{
    edit->SetMaxLength(0);
    QTest::keyClicks(&field, QString(40, QLatin1Char('a')));
    EXPECT_EQ(edit->Text(), std::string(40, 'a'));
}

}  // namespace
