/*
 * Checks that CommandFor accepts only the exact lowercase captions; other case, a trailing space,
 * an extra letter or empty text gives None.
 */
#include "clock/RunControl.h"

#include <gtest/gtest.h>

namespace stopwatch {
namespace {

TEST(RunControl, OnlyTheExactCaptionsCommand)
{
    EXPECT_EQ(CommandFor("start"), RunCommand::Start);
    EXPECT_EQ(CommandFor("stop"), RunCommand::Stop);
    for (const char* other : {"Start", "STOP", "start ", "", "Button1", "stopp"})
        EXPECT_EQ(CommandFor(other), RunCommand::None) << other;
}

}  // namespace
}  // namespace stopwatch
