#include "platform/Cp932.h"

#include "platform/Exception.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using namespace std::string_literals;

std::string Hex(const std::string& bytes)
{
    std::string hex;
    char digits[4];
    for (const unsigned char byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02x ", byte);
        hex += digits;
    }
    return hex;
}

std::string Units(const std::u16string& text)
{
    std::string hex;
    char digits[8];
    for (const char16_t unit : text) {
        std::snprintf(digits, sizeof digits, "%04x ", static_cast<unsigned>(unit));
        hex += digits;
    }
    return hex;
}

struct Encoding {
    std::u16string text;
    const char* bytes;  // nullptr: no CP932 form
};

// Input methods on Linux, and text from other systems, give a few
// characters in a form the code page lacks; each is stored as the code
// page's own counterpart, which is also what the same key gives on the
// system the files come from. Anything else without a form is refused:
// nothing is stored as a look-alike.
const Encoding kEncodings[] = {
    {u"", ""},
    {u"abc ~\\", "abc ~\\"},
    {u"日本語", "\x93\xfa\x96\x7b\x8c\xea"},
    {u"ｱ", "\xb1"},
    {u"ソ表", "\x83\x5c\x95\x5c"},  // trail bytes that are a backslash alone
    {u"\u301c", "\x81\x60"},  // wave dash -> fullwidth tilde
    {u"\uff5e", "\x81\x60"},
    {u"\u2016", "\x81\x61"},  // double vertical line -> parallel to
    {u"\u2225", "\x81\x61"},
    {u"\u2212", "\x81\x7c"},  // minus sign -> fullwidth hyphen-minus
    {u"\u2014", "\x81\x5c"},  // em dash -> horizontal bar
    {u"\u00a2", "\x81\x91"},
    {u"\u00a3", "\x81\x92"},
    {u"\u00ac", "\x81\xca"},
    {u"\u00a5", "\x5c"},  // yen sign: what a Japanese font draws for 0x5C
    {u"\u203e", "\x7e"},  // overline: likewise for 0x7E
    // Extensions of the code page: NEC's row 13, then IBM's rows, where a
    // character in both takes the one the system itself writes.
    {u"\u2460", "\x87\x40"},  // circled one
    {u"\u2252", "\x81\xe0"},  // also in row 13 (0x8790), written as in JIS
    {u"\u2170", "\xfa\x40"},  // small roman one, also in NEC's IBM rows (0xEEEF)
    {u"\uffe4", "\xfa\x55"},
    {u"\u7e8a", "\xfa\x5c"},  // also in NEC's IBM rows (0xED40)
    {u"\ue000", "\xf0\x40"},  // the user-defined area
    {u"\u30fb", "\x81\x45"},
    {u"é", nullptr},
    {u"caf\u00e9", nullptr},
    {u"a\U0001F600", nullptr},
    {u"\u00a6", nullptr},
    {u"\ufffd", nullptr},
    {u"\u0080", nullptr},  // stand-ins some tables have for bytes that are no characters
    {u"\uf8f0", nullptr},
    {u"\uf8f3", nullptr},
    {u"a\xd800z", nullptr},  // a lone surrogate
};

TEST(Cp932, EncodesWhatTheCodePageHoldsAndNothingElse)
{
    for (const auto& e : kEncodings) {
        SCOPED_TRACE(Units(e.text));
        const auto bytes = platform::ToCp932(e.text);
        if (e.bytes) {
            ASSERT_TRUE(bytes);
            EXPECT_EQ(Hex(*bytes), Hex(e.bytes));
        } else {
            EXPECT_FALSE(bytes) << Hex(*bytes);
        }
    }
}

struct Decoding {
    std::string bytes;
    std::u16string shown;
};

// For display only: every byte that does not decode shows as one U+FFFD,
// and the rest of the line still shows.
const Decoding kDecodings[] = {
    {"00:00:01:000 lap", u"00:00:01:000 lap"},
    {"", u""},
    {"\x93\xfa\x96\x7b", u"日本"},
    {"\x82\xa0\x83\x5c", u"あソ"},
    {"\x81\x60\x5c\x7e", u"～\\~"},
    {"\x87\x40\x87\x90\xed\x40\xfa\x5c\xf0\x40\xf9\xfc", u"①≒纊纊\ue000\ue757"},
    // Single bytes that are no characters; the system's table has stand-ins
    // for them (U+0080, U+F8F0 to U+F8F3), which show as what they are.
    {"x\x80x\xffx", u"x\ufffdx\ufffdx"},
    {"\xa0\xfd\xfe", u"\ufffd\ufffd\ufffd"},
    {"a\x81\x20z", u"a\ufffd z"},  // a lead byte before a byte that cannot follow it
    {"\x82\x0a", u"\ufffd\n"},
    {"\x85\x40\xeb\x40", u"\ufffd@\ufffd@"},  // pairs in rows the code page leaves empty
    {"lap \x82", u"lap \ufffd"},  // a lead byte cut off at the end
    {"\xe3\x81\x82", u"\u7e3a\ufffd"},  // UTF-8 "あ", read as code page 932
    {"a\0b"s, u"a\0b"s},
    {"\x80\x82\xa0\xff"s, u"\ufffdあ\ufffd"},
};

TEST(Cp932, DecodesForDisplayAndShowsEachByteThatDoesNotDecodeAsOneReplacement)
{
    for (const auto& d : kDecodings) {
        SCOPED_TRACE(Hex(d.bytes));
        EXPECT_EQ(Units(platform::FromCp932(d.bytes)), Units(d.shown));
    }
}

// What decodes, encodes back to the same bytes: a record shown and saved
// again is the record that was loaded.
TEST(Cp932, EveryDoubleByteCharacterEncodesBackToItsBytes)
{
    int characters = 0;
    for (int lead = 0x81; lead <= 0xfc; ++lead) {
        for (int trail = 0x40; trail <= 0xfc; ++trail) {
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            const std::u16string text = platform::FromCp932(bytes);
            if (text.size() != 1 || text == u"\ufffd")
                continue;
            ++characters;
            const auto back = platform::ToCp932(text);
            ASSERT_TRUE(back) << Hex(bytes);
            // Duplicates in the extension rows encode to the one the system writes.
            if (*back != bytes) {
                EXPECT_EQ(platform::FromCp932(*back), text) << Hex(bytes) << "-> " << Hex(*back);
            }
        }
    }
    // JIS X 0208 and the extensions, less what is missing: some 7900 in all.
    EXPECT_GT(characters, 7000);
}

TEST(Cp932, SourceTextBecomesCodePageBytesOrFails)
{
    EXPECT_EQ(platform::Cp932FromUtf8("Ketralune"), "Ketralune");
    EXPECT_EQ(Hex(platform::Cp932FromUtf8("保存できません")),
              Hex("\x95\xdb\x91\xb6\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1"));
    EXPECT_THROW(platform::Cp932FromUtf8("caf\xc3\xa9"), Exception);  // é
    EXPECT_THROW(platform::Cp932FromUtf8("a\xff"), Exception);  // not UTF-8
}

}  // namespace
