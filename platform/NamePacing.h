#pragma once

#include <chrono>
#include <optional>

namespace platform {

// When a control whose name changes as fast as its caption (a clock's label,
// once a frame) tells screen readers that it changed. They read the name
// when they want it, so a change is worth telling only as one that stands:
// a new caption is told at once when the control had rested before it and
// the last one told is a second old; otherwise it is held and told once the
// control rests. A clock's seconds label is so told of each new second, its
// milliseconds label, whose caption is stale before it could be spoken, only
// of where it stops; the last name is always told.
class NamePacing {
public:
    using Time = std::chrono::steady_clock::time_point;
    enum class Step {
        Tell,     // tell of the change now
        Hold,     // ask again (Due) after kRecheck
        Nothing,  // nothing is held
    };
    static constexpr std::chrono::milliseconds kRecheck{1000};

    // A new caption.
    Step Changed(Time now);
    // A new name that is no caption: told unless one was told just now.
    Step Renamed(Time now);
    // kRecheck after a Hold.
    Step Due(Time now);

private:
    Step TellUnlessSoon(Time now);

    std::optional<Time> lastChange_;
    std::optional<Time> lastTold_;
    bool held_ = false;
};

}  // namespace platform
