// The one-line field as its user meets it, through the window driver: the
// same cases on every backend and for every way text comes in.
#include "platform/Cp932.h"
#include "platform/Edit.h"
#include "platform/Form.h"
#include "tests/support/Driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using driver::Utf16;
using platform::Cp932FromUtf8;

class Field : public ::testing::Test {
protected:
    void SetUp() override
    {
        edit->SetBounds(8, 8, 222, 20);
        edit->SetMaxLength(20);
        edit->SetTabOrder(0);
        form.DoCreate();
        driver::Show(form);
        edit->SetFocus();
    }

    // What the field holds to begin with, the cursor at its end.
    void Start(const char* utf8)
    {
        edit->SetText(Cp932FromUtf8(utf8));
        ASSERT_EQ(edit->Text(), Cp932FromUtf8(utf8));
        const int end = static_cast<int>(Utf16(utf8).size());
        driver::SelectText(*edit, end, end);
    }

    // Typing first, then every other way the backend has.
    struct Way {
        std::string name;
        bool whole;
        bool atCursor;
        std::function<void(const char* utf8)> offer;
    };
    std::vector<Way> Ways()
    {
        std::vector<Way> ways{{"typed", false, true, [this](const char* utf8) { driver::Type(*edit, utf8); }}};
        for (const auto& way : driver::InputWays())
            ways.push_back({way.name, way.whole, way.atCursor, [this, &way](const char* utf8) {
                                const std::u16string text = Utf16(utf8);
                                if (!way.carries || way.carries(text))
                                    way.offer(*edit, text);
                            }});
        return ways;
    }

    // Whether the way can bring the text at all.
    static bool Carries(const std::string& name, const char* utf8)
    {
        for (const auto& way : driver::InputWays())
            if (way.name == name)
                return !way.carries || way.carries(Utf16(utf8));
        return true;
    }

    TForm form;
    TEdit* edit = new TEdit(&form);
};

struct Character {
    const char* character;  // UTF-8
    // Its CP932 bytes when the field takes it; nullptr when it is refused.
    const char* bytes;
};

// Taken or refused alike on every backend, whatever the system's code page:
// CP932 decides, and the forms that input methods give for a few of its
// characters are taken as the code page's own.
const Character kCharacters[] = {
    {"日", "\x93\xfa"}, {"ｱ", "\xb1"},     {"①", "\x87\x40"}, {"〜", "\x81\x60"},
    {"−", "\x81\x7c"},  {"‖", "\x81\x61"}, {"é", nullptr},     {"한", nullptr},
    {"😀", nullptr},    {"€", nullptr},    {"\xef\xbf\xbd", nullptr},
};

TEST_F(Field, TakesAndRefusesTheSameCharactersWhicheverWayTheyCome)
{
    for (const Character& c : kCharacters) {
        for (const Way& way : Ways()) {
            SCOPED_TRACE(way.name + ": " + c.character);
            if (!Carries(way.name, c.character))
                continue;
            ASSERT_NO_FATAL_FAILURE(Start("x"));
            const driver::Beeps beeps;
            way.offer(c.character);
            EXPECT_EQ(edit->Text(), std::string("x") + (c.bytes ? c.bytes : ""));
            EXPECT_EQ(driver::ShownText(*edit), edit->Text());
            EXPECT_EQ(beeps.Count() > 0, c.bytes == nullptr);
        }
    }
}

struct Offer {
    const char* before;  // UTF-8, the cursor at its end
    const char* offer;  // UTF-8
    const char* after;  // the field's text once the offer came whole
    // Once it came a character at a time, each judged on its own.
    const char* afterTyped;
    // Whether the system's warning sound was asked for, the offer whole.
    bool warned;
    // And a character at a time. Nothing where a control character comes
    // from the keyboard: a key enters nothing, quietly, as in the system's
    // own control, but is warned of from an input method.
    std::optional<bool> warnedTyped;
};

// One line of twenty CP932 bytes: of what comes in, what fits is kept to the
// last whole character, a double-byte character counting two; a line break
// ends a paste; other control characters (DEL too) and what CP932 lacks are
// left out and the rest taken; a tab is a blank.
const Offer kOffers[] = {
    {"", "lap 1", "lap 1", "lap 1", false, false},
    {"abcdefghijklmnopqr", "st", "abcdefghijklmnopqrst", "abcdefghijklmnopqrst", false, false},
    {"abcdefghijklmnopqr", "stu", "abcdefghijklmnopqrst", "abcdefghijklmnopqrst", true, true},
    {"abcdefghijklmnopqr", "あ", "abcdefghijklmnopqrあ", "abcdefghijklmnopqrあ", false, false},
    {"abcdefghijklmnopqrs", "あ", "abcdefghijklmnopqrs", "abcdefghijklmnopqrs", true, true},
    {"ラップ一二三四五六", "七八", "ラップ一二三四五六七", "ラップ一二三四五六七", true, true},
    {"abcdefghij", "あいうえおかきくけこさし", "abcdefghijあいうえお", "abcdefghijあいうえお", true, true},
    {"abcdefghijklmnopqrs", "あb", "abcdefghijklmnopqrs", "abcdefghijklmnopqrsb", true, true},
    {"", "lap 1\r\n", "lap 1", "lap 1", false, false},
    {"a", "\tb\nc", "a b", "a bc", true, false},
    {"a", "b\x7f" "c\x1b", "abc", "abc", true, std::nullopt},
    {"", "日本\n語", "日本", "日本語", true, false},
    {"a", "b😀", "ab", "ab", true, true},
    {"a", "b😀c", "abc", "abc", true, true},
    {"", "abcdefghijklmnopqrstu\n", "abcdefghijklmnopqrst", "abcdefghijklmnopqrst", true, true},
};

TEST_F(Field, KeepsWhatFitsOfOneLineOfTwentyBytesWhicheverWayTextComes)
{
    for (const Offer& c : kOffers) {
        for (const Way& way : Ways()) {
            SCOPED_TRACE(way.name + ": \"" + c.before + "\" + \"" + c.offer + "\"");
            if (!Carries(way.name, c.offer))
                continue;
            ASSERT_NO_FATAL_FAILURE(Start(c.before));
            const driver::Beeps beeps;
            way.offer(c.offer);
            EXPECT_EQ(edit->Text(), Cp932FromUtf8(way.whole ? c.after : c.afterTyped));
            const std::optional<bool> warned = way.whole ? c.warned : c.warnedTyped;
            if (warned) {
                EXPECT_EQ(beeps.Count() > 0, *warned);
            }
        }
    }
}

// Where the field takes part of what came in, the cursor stands right after
// what it kept; where it takes none, the cursor stays where it was. What is
// typed next goes there.
TEST_F(Field, TheCursorStandsAfterWhatWasKept)
{
    for (const Way& way : Ways()) {
        if (!way.atCursor || !Carries(way.name, "XYZ12"))
            continue;
        SCOPED_TRACE(way.name);
        ASSERT_NO_FATAL_FAILURE(Start("abcdefghijklmnop"));
        driver::SelectText(*edit, 2, 2);
        way.offer("XYZ12");
        ASSERT_EQ(edit->Text(), "abXYZ1cdefghijklmnop");
        EXPECT_EQ(driver::Selection(*edit), std::pair(6, 6));

        if (way.whole && Carries(way.name, "X\r\nY")) {
            ASSERT_NO_FATAL_FAILURE(Start("abcdefghijklmnop"));
            driver::SelectText(*edit, 2, 2);
            way.offer("X\r\nY");
            ASSERT_EQ(edit->Text(), "abXcdefghijklmnop");
            EXPECT_EQ(driver::Selection(*edit), std::pair(3, 3));
        }

        if (!Carries(way.name, "日"))
            continue;
        ASSERT_NO_FATAL_FAILURE(Start("abcdefghijklmnopqrst"));
        driver::SelectText(*edit, 3, 3);
        way.offer("日");
        ASSERT_EQ(edit->Text(), "abcdefghijklmnopqrst");
        EXPECT_EQ(driver::Selection(*edit), std::pair(3, 3));
        driver::Press(*edit, driver::Key::Backspace);
        driver::Type(*edit, "Z");
        EXPECT_EQ(edit->Text(), "abZdefghijklmnopqrst");
    }
}

// In a full field, what is typed over a selection is judged on the text that
// would result, not refused because the field was full.
TEST_F(Field, TypingOverASelectionInAFullFieldIsJudgedOnTheResult)
{
    ASSERT_NO_FATAL_FAILURE(Start("abcdefghijklmnopqrst"));
    driver::SelectText(*edit, 2, 4);
    driver::Type(*edit, "Z");
    EXPECT_EQ(edit->Text(), "abZefghijklmnopqrst");

    ASSERT_NO_FATAL_FAILURE(Start("一二三四五六七八九十"));
    driver::SelectText(*edit, 0, 1);
    driver::Type(*edit, "ab");
    EXPECT_EQ(edit->Text(), Cp932FromUtf8("ab二三四五六七八九十"));
    driver::SelectText(*edit, 0, 1);
    driver::Type(*edit, "日");  // 21 bytes
    EXPECT_EQ(edit->Text(), Cp932FromUtf8("ab二三四五六七八九十"));
}

// The program's own text is kept as far as the rule allows, without a sound:
// it is no user's doing.
TEST_F(Field, SetTextKeepsWhatTheRuleKeepsQuietly)
{
    const driver::Beeps beeps;
    edit->SetText("lap\t2\r\n3");
    EXPECT_EQ(edit->Text(), "lap 2");
    edit->SetText("abcdefghijklmnopqrstu");
    EXPECT_EQ(edit->Text(), "abcdefghijklmnopqrst");
    // Bytes that do not decode stand for text the field cannot take.
    edit->SetText("\xff");
    EXPECT_EQ(edit->Text(), "abcdefghijklmnopqrst");
    EXPECT_EQ(beeps.Count(), 0);
    edit->SetText(Cp932FromUtf8("一二三四五六七八九十"));
    EXPECT_EQ(driver::ShownText(*edit), Cp932FromUtf8("一二三四五六七八九十"));
}

TEST_F(Field, NoLengthOrANegativeOneMeansNoLimit)
{
    for (const int none : {0, -5}) {
        SCOPED_TRACE(none);
        edit->SetMaxLength(none);
        EXPECT_EQ(edit->MaxLength(), 0);
        ASSERT_NO_FATAL_FAILURE(Start(""));
        driver::Type(*edit, std::string(40, 'a'));
        EXPECT_EQ(edit->Text(), std::string(40, 'a'));
    }
}

// Clearing the field is what the user's deleting would be: undo brings the
// text back.
TEST_F(Field, ClearLeavesTheTextToUndo)
{
    ASSERT_NO_FATAL_FAILURE(Start(""));
    driver::Type(*edit, "lap");
    edit->Clear();
    EXPECT_EQ(driver::ShownText(*edit), "");
    driver::Press(*edit, driver::Key::Undo);
    EXPECT_EQ(edit->Text(), "lap");
}

TEST_F(Field, EnterAndEscapeEnterNothing)
{
    ASSERT_NO_FATAL_FAILURE(Start("name"));
    driver::Press(*edit, driver::Key::Enter);
    driver::Press(*edit, driver::Key::Escape);
    EXPECT_EQ(edit->Text(), "name");
}

}  // namespace
