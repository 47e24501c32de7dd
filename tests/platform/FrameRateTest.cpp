#include "platform/FrameRate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

namespace {

using namespace std::chrono_literals;

// A screen's rate as reported, and the period taken from it: what no screen
// runs at counts as 60 Hz.
TEST(FrameRate, ThePeriodOfTheReportedRateOr60HzWhereTheRateIsNonsense)
{
    const struct {
        double rate;
        std::chrono::nanoseconds period;
    } cases[] = {
        {60, 16'666'667ns},   {59.94, 16'683'350ns}, {144, 6'944'444ns}, {20, 50ms}, {1000, 1ms},
        {19.9, 16'666'667ns}, {1001, 16'666'667ns},  {0, 16'666'667ns},  {1, 16'666'667ns},
        {-60, 16'666'667ns},  {std::numeric_limits<double>::quiet_NaN(), 16'666'667ns},
        {std::numeric_limits<double>::infinity(), 16'666'667ns},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        EXPECT_EQ(platform::FramePeriodAtRate(c.rate), c.period);
    }
}

}  // namespace
