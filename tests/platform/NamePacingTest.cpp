/*
 * Plays scripted events, each stamped with a made-up time, into a NamePacing and compares the step
 * it answers with the one the script expects. The answers depend on what came before, so the
 * events of a case share one object and run in order. No real clock is read and nothing waits.
 */
#include "platform/NamePacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::NamePacing;
using Step = NamePacing::Step;
using namespace std::chrono_literals;

enum class What { Changed, Renamed, Due };

// The time counts from the start of the case, not from the event before, so it must not go down
// within a case.
struct Event {
    What what;
    int ms;
    Step step;
};

// A clock's labels as it runs: what each new caption, and each look again
// at a held one, comes to.
TEST(NamePacing, ACaptionThatStandsIsToldAtOnceOneOfARunWhereTheRunStops)
{
    // Gaps decide: a change 984 ms after the last one (1000 to 1984) is told, one after 600 ms is
    // held. A look at 1016, 216 ms after the change at 800, still holds; the one at 2016, 816 ms
    // after the change at 1200, tells, which leaves nothing for 3016.
    const struct {
        const char* name;
        std::vector<Event> events;
    } cases[] = {
        {"the first caption", {{What::Changed, 0, Step::Tell}}},
        {"a second at a time, a frame early or late",
         {{What::Changed, 0, Step::Tell},
          {What::Changed, 1000, Step::Tell},
          {What::Changed, 1984, Step::Tell},
          {What::Changed, 3017, Step::Tell}}},
        {"every frame, then it stops: the first and the last",
         {{What::Changed, 0, Step::Tell},
          {What::Changed, 16, Step::Hold},
          {What::Changed, 400, Step::Hold},
          {What::Changed, 800, Step::Hold},
          {What::Due, 1016, Step::Hold},
          {What::Changed, 1200, Step::Hold},
          {What::Due, 2016, Step::Tell},
          {What::Due, 3016, Step::Nothing}}},
        {"still running when looked at again",
         {{What::Changed, 0, Step::Tell}, {What::Changed, 16, Step::Hold}, {What::Due, 400, Step::Hold}}},
        {"two changes a rested label makes within a second: the second held",
         {{What::Changed, 0, Step::Tell}, {What::Changed, 600, Step::Hold}, {What::Due, 1600, Step::Tell}}},
        {"a new name told, another just after it held",
         {{What::Renamed, 0, Step::Tell}, {What::Renamed, 100, Step::Hold}, {What::Due, 1100, Step::Tell}}},
        {"nothing held, nothing to tell", {{What::Due, 0, Step::Nothing}}},
    };
    const NamePacing::Time start{};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so that no held name or earlier time carries over.
        NamePacing pacing;
        for (const Event& e : c.events) {
            const NamePacing::Time now = start + std::chrono::milliseconds(e.ms);
            const Step step = e.what == What::Changed   ? pacing.Changed(now)
                              : e.what == What::Renamed ? pacing.Renamed(now)
                                                        : pacing.Due(now);
            EXPECT_EQ(step, e.step) << "at " << e.ms << " ms";
        }
    }
}

}  // namespace
