#include "platform/Exception.h"
#include "platform/TextLines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// The line splitter's corners; the everyday line ends are covered through
// the window's load and save.
TEST(TextLines, SplitsAtEveryBreakAndWritesEachLineWithCrLf)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
        std::string joined;
    };
    const Case cases[] = {
        {"nothing", "", {}, ""},
        {"NUL first", "\0a\r\nb"s, {}, ""},
        {"only a break", "\n", {""}, "\r\n"},
        {"LF then CR is two breaks", "a\n\rb", {"a", "", "b"}, "a\r\n\r\nb\r\n"},
        {"CR then CR LF", "a\r\r\n", {"a", ""}, "a\r\n\r\n"},
        {"CR last", "a\r", {"a"}, "a\r\n"},
        {"NUL right after a break", "a\r\n\0b"s, {"a"}, "a\r\n"},
        {"NUL between CR and LF", "a\r\0\nb"s, {"a"}, "a\r\n"},
        {"bytes of no code page", "\x80\xff\x82\r\n\xa0", {"\x80\xff\x82", "\xa0"}, "\x80\xff\x82\r\n\xa0\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::SplitLines(c.text), c.lines);
        EXPECT_EQ(platform::JoinLines(c.lines), c.joined);
    }
}

// Lines that the memory cannot hold are refused before any is made: each line
// costs its string, and a line too long to live inside its string costs a
// heap block besides, its terminator counted.
TEST(TextLines, RefusesLinesThatNeedMoreMemoryThanAllowed)
{
    constexpr std::uint64_t kString = sizeof(std::string);
    const std::string longLine(100, 'x');
    const struct {
        std::string text;
        std::uint64_t limit;
        bool refused;
    } cases[] = {
        {"a\r\nb\r\n", 2 * kString, false},
        {"a\r\nb\r\n", 2 * kString - 1, true},
        {"a\r\nb\0"s + std::string(1000, '\n'), 2 * kString, false},  // nothing after the NUL counts
        {longLine, kString + 100, true},
        {longLine, kString + 128, false},
        // 24 bytes and the terminator ask for 25: a 48-byte block, not 32.
        {std::string(24, 'x'), kString + 47, true},
        {std::string(24, 'x'), kString + 48, false},
        {"", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 12) + " within " + std::to_string(c.limit));
        if (c.refused)
            EXPECT_THROW(platform::SplitLines(c.text, c.limit), Exception);
        else
            EXPECT_EQ(platform::SplitLines(c.text, c.limit), platform::SplitLines(c.text));
    }
}

}  // namespace
