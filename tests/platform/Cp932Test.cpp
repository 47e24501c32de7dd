#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Encoding {
    const char16_t* text;
    const char* bytes;  // nullptr: no CP932 form
};

// Input methods on Linux type a few characters in a form the code page
// lacks; each is stored as the code page's own counterpart, which is also
// what the same key gives on the system the files come from.
const Encoding kEncodings[] = {
    {u"abc ~\\", "abc ~\\"},
    {u"日本語", "\x93\xfa\x96\x7b\x8c\xea"},
    {u"ｱ", "\xb1"},
    {u"\u301c", "\x81\x60"},  // wave dash -> fullwidth tilde
    {u"\uff5e", "\x81\x60"},
    {u"\u2016", "\x81\x61"},  // double vertical line -> parallel to
    {u"\u2212", "\x81\x7c"},  // minus sign -> fullwidth hyphen-minus
    {u"\u2014", "\x81\x5c"},  // em dash -> horizontal bar
    {u"\u00a2", "\x81\x91"},
    {u"\u00a3", "\x81\x92"},
    {u"\u00ac", "\x81\xca"},
    {u"\u2460", "\x87\x40"},  // circled one, an extension of the code page
    {u"é", nullptr},
    {u"a\U0001F600", nullptr},
    {u"\u00a6", nullptr},
};

TEST(Cp932, EncodesWhatTheCodePageHoldsAndNothingElse)
{
    for (const auto& e : kEncodings) {
        const QString text = QString::fromUtf16(e.text);
        SCOPED_TRACE(text.toStdString());
        const auto bytes = platform::ToCp932(text);
        if (e.bytes) {
            ASSERT_TRUE(bytes);
            EXPECT_EQ(*bytes, e.bytes);
        } else {
            EXPECT_FALSE(bytes);
        }
    }
}

struct Decoding {
    std::string bytes;
    std::u16string shown;
};

// Bytes that do not decode show as U+FFFD, one for each such byte, and the
// rest of the line still shows.
const Decoding kDecodings[] = {
    {"00:00:01:000 lap", u"00:00:01:000 lap"},
    {"\x93\xfa\x96\x7b", u"日本"},
    {"\x81\x60\x5c\x7e", u"～\\~"},
    {"a\x80z", u"a\ufffdz"},
    {"a\xffz", u"a\ufffdz"},
    {"a\x81\x20z", u"a\ufffd z"},  // a lead byte with no trail byte
    {"ab\x93", u"ab\ufffd"},       // cut off at the end
    {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
};

TEST(Cp932, DecodesForDisplayAndShowsWhatDoesNotDecode)
{
    for (const auto& d : kDecodings) {
        SCOPED_TRACE(d.bytes);
        EXPECT_EQ(platform::FromCp932(d.bytes), QString::fromStdU16String(d.shown));
    }
}

}  // namespace
