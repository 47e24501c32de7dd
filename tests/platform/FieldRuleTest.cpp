#include "platform/FieldRule.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct Case {
    const char* name;
    std::u16string proposed;
    int cursor;
    int maxBytes;
    // Nothing when the change is refused.
    std::optional<std::u16string> text;
    int cursorAfter;
};

// What a one-line field of twenty CP932 bytes holds after a change, on every
// platform and whichever way the change came.
const Case kCases[] = {
    {"plain", u"lap 1", 5, 20, u"lap 1", 5},
    {"twenty single bytes fit", u"abcdefghijklmnopqrst", 20, 20, u"abcdefghijklmnopqrst", 20},
    {"the twenty-first byte does not", u"abcdefghijklmnopqrstu", 21, 20, std::nullopt, 0},
    {"double-byte characters count two", u"一二三四五六七八九十", 10, 20, u"一二三四五六七八九十", 10},
    {"nineteen plus two is too many", u"abcdefghijklmnopqrs日", 20, 20, std::nullopt, 0},
    {"half-width kana count one", u"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄ", 20, 20, u"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄ", 20},
    {"no limit", std::u16string(40, u'a'), 40, 0, std::u16string(40, u'a'), 40},
    // One line: breaks and every other control character go, DEL too; a
    // tab is a blank. The cursor stays after what stood before it.
    {"a pasted line end", u"lap 1\r\n", 7, 20, u"lap 1", 5},
    {"a break pasted in the middle", u"abXY\nZcd", 6, 20, u"abXYZcd", 5},
    {"a tab", u"tab\there", 4, 20, u"tab here", 4},
    {"control characters and DEL", u"\x1b[1mbel\x07" u"del\x7f" u"!", 14, 20, u"[1mbeldel!", 10},
    {"a NUL", std::u16string(u"nul\0after", 9), 9, 20, u"nulafter", 8},
    {"twenty bytes once one line", u"abcdefghijklmnopqrst\r\n", 22, 20, u"abcdefghijklmnopqrst", 20},
    {"a cursor beyond the text", u"ab", 9, 20, u"ab", 2},
    // What CP932 lacks is refused, never stored as a look-alike; what it
    // has in another form is taken.
    {"é", u"café", 4, 20, std::nullopt, 0},
    {"hangul", u"a한", 2, 20, std::nullopt, 0},
    {"an emoji", u"a😀", 3, 20, std::nullopt, 0},
    {"a lone surrogate", u"a\xd83d", 2, 20, std::nullopt, 0},
    {"a replacement character", u"a\ufffd", 2, 20, std::nullopt, 0},
    {"wave dash", u"x〜", 2, 20, u"x〜", 2},
    {"minus sign", u"x−", 2, 20, u"x−", 2},
    {"yen sign", u"¥1", 2, 20, u"¥1", 2},
    {"the empty field", u"", 0, 20, u"", 0},
};

TEST(FieldRule, KeepsOneLineOfTwentyBytesOfCp932)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto after = platform::FieldAfter(c.proposed, c.cursor, c.maxBytes);
        ASSERT_EQ(after.has_value(), c.text.has_value());
        if (after) {
            EXPECT_TRUE(after->text == *c.text);
            EXPECT_EQ(after->cursor, c.cursorAfter);
        }
    }
}

}  // namespace
