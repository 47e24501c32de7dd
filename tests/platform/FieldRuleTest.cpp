#include "platform/FieldRule.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct Case {
    const char* name;
    std::u16string before;
    std::u16string proposed;
    int cursor;
    int maxBytes;
    // Nothing when none of what came in is taken.
    std::optional<std::u16string> text;
    int cursorAfter;
    // Whether what is left out is warned of.
    bool refused;
};

// What a one-line field of twenty CP932 bytes holds after a change, on every
// platform and whichever way the change came: what came in is what the text
// after has in place of the text before, ending at the cursor.
const Case kCases[] = {
    {"plain", u"", u"lap 1", 5, 20, u"lap 1", 5, false},
    {"twenty single bytes fit", u"abcdefghijklmnopqrs", u"abcdefghijklmnopqrst", 20, 20, u"abcdefghijklmnopqrst", 20,
     false},
    {"the twenty-first byte does not", u"abcdefghijklmnopqrst", u"abcdefghijklmnopqrstu", 21, 20, std::nullopt, 0,
     true},
    {"double-byte characters count two", u"", u"一二三四五六七八九十", 10, 20, u"一二三四五六七八九十", 10, false},
    {"nineteen plus two is too many", u"abcdefghijklmnopqrs", u"abcdefghijklmnopqrs日", 20, 20, std::nullopt, 0,
     true},
    {"half-width kana count one", u"", u"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄ", 20, 20, u"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄ", 20, false},
    {"no limit", u"", std::u16string(40, u'a'), 40, 0, std::u16string(40, u'a'), 40, false},
    // What fits of what came in is kept, to the last whole character.
    {"twelve characters committed to ten bytes", u"abcdefghij", u"abcdefghijあいうえおかきくけこさし", 22, 20,
     u"abcdefghijあいうえお", 15, true},
    {"past the limit at a single byte", u"abcdefghijklmnopq", u"abcdefghijklmnopqxyz1", 21, 20,
     u"abcdefghijklmnopqxyz", 20, true},
    {"past the limit at a double byte, never split", u"abcdefghijk", u"abcdefghijkあいうえお", 16, 20,
     u"abcdefghijkあいうえ", 15, true},
    {"in the middle", u"一二三四五六七八九", u"一abc二三四五六七八九", 4, 20, u"一ab二三四五六七八九", 3, true},
    {"over a selection", u"abcdefghijklmnopqrst", u"ab日本efghijklmnopqrst", 4, 20, u"ab日efghijklmnopqrst", 3,
     true},
    {"a repeated character", u"aa", u"aaa", 2, 20, u"aaa", 2, false},
    {"what starts like the text after the cursor", u"abcd", u"abcXcd", 4, 5, u"abccd", 3, true},
    // What the field held it keeps, even past a limit set since.
    {"a deletion past the limit", std::u16string(25, u'a'), std::u16string(24, u'a'), 24, 20,
     std::u16string(24, u'a'), 24, false},
    {"nothing more past the limit", std::u16string(25, u'a'), std::u16string(25, u'a') + u"b", 26, 20, std::nullopt,
     0, true},
    // One line: what follows a break stays out; a line end that ends the
    // text loses nothing. Other control characters go, DEL too; a tab is a
    // blank.
    {"a pasted line end", u"", u"lap 1\r\n", 7, 20, u"lap 1", 5, false},
    {"a break pasted in the middle", u"abcd", u"abXY\nZcd", 6, 20, u"abXYcd", 4, true},
    {"a break alone", u"ab", u"a\r\nb", 3, 20, std::nullopt, 0, false},
    {"twenty bytes once one line", u"", u"abcdefghijklmnopqrst\r\n", 22, 20, u"abcdefghijklmnopqrst", 20, false},
    {"a tab", u"", u"tab\there", 8, 20, u"tab here", 8, false},
    {"control characters and DEL", u"", u"\x1b[1mbel\x07" u"del\x7f" u"!", 14, 20, u"[1mbeldel!", 10, true},
    {"a NUL", u"", std::u16string(u"nul\0after", 9), 9, 20, u"nulafter", 8, true},
    {"a cursor beyond the text", u"", u"ab", 9, 20, u"ab", 2, false},
    // What CP932 lacks is left out, never stored as a look-alike, and the
    // rest taken; what it has in another form is taken.
    {"é", u"", u"café", 4, 20, u"caf", 3, true},
    {"hangul alone", u"a", u"a한", 2, 20, std::nullopt, 0, true},
    {"an emoji among the rest", u"a", u"ab😀c", 5, 20, u"abc", 3, true},
    {"a lone surrogate", u"", u"a\xd83d", 2, 20, u"a", 1, true},
    {"a replacement character", u"", u"a\ufffd", 2, 20, u"a", 1, true},
    {"wave dash", u"", u"x〜", 2, 20, u"x〜", 2, false},
    {"minus sign", u"", u"x−", 2, 20, u"x−", 2, false},
    {"yen sign", u"", u"¥1", 2, 20, u"¥1", 2, false},
    {"the empty field", u"", u"", 0, 20, u"", 0, false},
};

TEST(FieldRule, KeepsWhatFitsOfOneLineOfTwentyBytesOfCp932)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto verdict = platform::FieldAfter(c.before, c.proposed, c.cursor, c.maxBytes);
        EXPECT_EQ(verdict.refused, c.refused);
        ASSERT_EQ(verdict.after.has_value(), c.text.has_value());
        if (verdict.after) {
            EXPECT_TRUE(verdict.after->text == *c.text);
            EXPECT_EQ(verdict.after->cursor, c.cursorAfter);
        }
    }
}

}  // namespace
