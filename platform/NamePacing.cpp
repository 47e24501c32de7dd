#include "platform/NamePacing.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// A caption within this of the one before is one of a run of changes.
constexpr auto kRested = 500ms;
// Told changes stand a second apart; a new second's caption may come a
// frame early.
constexpr auto kApart = 900ms;

}  // namespace

NamePacing::Step NamePacing::Changed(Time now)
{
    const bool rested = !lastChange_ || now - *lastChange_ >= kRested;
    lastChange_ = now;
    if (rested)
        return TellUnlessSoon(now);
    held_ = true;
    return Step::Hold;
}

NamePacing::Step NamePacing::Renamed(Time now)
{
    return TellUnlessSoon(now);
}

NamePacing::Step NamePacing::Due(Time now)
{
    if (!held_)
        return Step::Nothing;
    if (lastChange_ && now - *lastChange_ < kRested)
        return Step::Hold;
    return TellUnlessSoon(now);
}

NamePacing::Step NamePacing::TellUnlessSoon(Time now)
{
    if (lastTold_ && now - *lastTold_ < kApart) {
        held_ = true;
        return Step::Hold;
    }
    held_ = false;
    lastTold_ = now;
    return Step::Tell;
}

}  // namespace platform
