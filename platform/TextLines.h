#pragma once

#include "platform/ToolkitOnly.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// The plain text form of a string list: one line per item, each ended by
// CR LF on writing; CR, LF or CR LF accepted on reading.
namespace platform {

// A last line without a break is still a line; an empty line is an empty
// item; the first NUL byte ends the text. Lines that would take more than
// memoryLimit bytes (the list and the lines' own storage) are refused with
// Exception before any is made.
std::vector<std::string> SplitLines(std::string_view text,
                                    std::uint64_t memoryLimit = std::numeric_limits<std::uint64_t>::max());

std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace platform
