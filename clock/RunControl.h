#pragma once

#include <string_view>

namespace stopwatch {

// The start/stop button's caption is the run state: "start" while the clock
// stands (at zero or paused), "stop" while it runs.
inline constexpr std::string_view kStartCaption = "start";
inline constexpr std::string_view kStopCaption = "stop";

enum class RunCommand { Start, Stop, None };

// What a press of the start/stop button showing this caption does.
constexpr RunCommand CommandFor(std::string_view caption)
{
    if (caption == kStartCaption)
        return RunCommand::Start;
    if (caption == kStopCaption)
        return RunCommand::Stop;
    return RunCommand::None;
}

}  // namespace stopwatch
