#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

// The Windows tests run as on a Japanese Windows: narrow text through the
// system is code page 932. Without it, a narrow-text test here would pass
// or fail for the wrong reason.
TEST(WindowsSetting, NarrowTextIsCodePage932)
{
    EXPECT_EQ(GetACP(), 932u);

    // "あ" in CP932 is a lead and a trail byte; the system's narrow text
    // reads it as one character.
    const char narrow[] = "\x82\xA0";
    wchar_t wide[4] = {};
    ASSERT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, narrow, 2, wide, 4), 1);
    EXPECT_EQ(wide[0], L'\u3042');
}
