#pragma once

#include "clock/ElapsedCounter.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A record is one line of narrow text: the time as displayed, "HH:MM:SS:mmm",
// one blank, then the data name.
namespace records {

inline constexpr std::size_t kTimePrefixLength = stopwatch::kHourDigits + 1 + stopwatch::kMinuteDigits + 1
                                                + stopwatch::kSecondDigits + 1 + stopwatch::kMillisecondDigits + 1;

// A record is one line of the file, so a data name holding a line break or a
// NUL (which ends the file's text) would split or cut the list once saved:
// such a name is refused with std::invalid_argument.
std::string MakeEntry(std::string_view hours, std::string_view minutes, std::string_view seconds,
                      std::string_view milliseconds, std::string_view dataName);

// Everything after the time prefix; empty for a line too short to have one.
std::string_view DataName(std::string_view entry);

// Byte for byte, whole and case-sensitive.
bool ContainsDataName(const std::vector<std::string>& entries, std::string_view dataName);

// Where the selected record goes, or nothing when it cannot move that way.
std::optional<int> MoveUpTarget(int selected, int count);
std::optional<int> MoveDownTarget(int selected, int count);

// The record buttons an operation switches: true on, false off, empty left
// as it is.
struct Availability {
    std::optional<bool> Delete, Up, Down, Save, Clear;

    friend bool operator==(const Availability&, const Availability&) = default;
};

// After a record was added; count is the list's size now.
Availability AfterAdd(int count);
// After the selected record was deleted.
Availability AfterDelete(int count);
Availability AfterClear();
// After a file was read into the list. An empty file switches nothing.
Availability AfterLoad(int count);

}  // namespace records
