// When a window manager's word puts a window away from its user's sight.
#include "platform/qt/Workspace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

using platform::qt::AwayFromWorkspace;
using platform::qt::kEveryDesktop;

TEST(Workspace, AWindowIsAwayOnAnotherDesktopOrWhenHidden)
{
    const std::optional<std::uint32_t> none;
    struct Case {
        std::optional<std::uint32_t> window, shown;
        bool hidden, away;
    } cases[] = {
        {0u, 0u, false, false},
        {1u, 0u, false, true},
        // A window on every workspace is always on the one shown.
        {kEveryDesktop, 1u, false, false},
        // Where the window manager says nothing of desktops (or there is
        // none), nothing puts the window away but its being hidden.
        {none, 0u, false, false},
        {1u, none, false, false},
        {none, none, true, true},
        {0u, 0u, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AwayFromWorkspace(c.window, c.shown, c.hidden), c.away)
            << c.window.value_or(99) << " " << c.shown.value_or(99) << " " << c.hidden;
}

}  // namespace
