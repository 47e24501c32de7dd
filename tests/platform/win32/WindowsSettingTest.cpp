#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The Windows tests run once as on a Japanese Windows (code page 932) and
// once as on a Western one (1252): scripts/windows says which in
// KETRALUNE_CODE_PAGE, 932 when unset. A run on another code page than the
// one it is meant for would pass or fail for the wrong reason.
TEST(WindowsSetting, NarrowTextIsTheCodePageTheRunIsFor)
{
    const char* asked = std::getenv("KETRALUNE_CODE_PAGE");
    const UINT expected = asked && *asked ? static_cast<UINT>(std::stoul(asked)) : 932;
    ASSERT_EQ(GetACP(), expected);

    // A character of the code page that the other has not got: the
    // system's narrow text reads it as that character.
    const struct {
        UINT codePage;
        const char* narrow;
        wchar_t wide;
    } characters[] = {
        {932, "\x82\xA0", L'\u3042'},  // あ: a lead and a trail byte
        {1252, "\xE9", L'\u00E9'},  // é
    };
    for (const auto& c : characters) {
        if (c.codePage != expected)
            continue;
        wchar_t wide[4] = {};
        const int size = static_cast<int>(std::char_traits<char>::length(c.narrow));
        ASSERT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, c.narrow, size, wide, 4), 1);
        EXPECT_EQ(wide[0], c.wide);
        return;
    }
    FAIL() << "no character to try for code page " << expected;
}
