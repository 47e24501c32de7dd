/*
 * Builds and reads record lines, and works out from indexes and counts where a selected record
 * moves and which buttons switch. Writing and reading share one fixed offset, so the four time
 * parts must come to twelve characters with their colons. Nothing here keeps state or changes a
 * list or button.
 */
#include "records/RecordList.h"

#include <algorithm>
#include <stdexcept>

namespace records {

std::string MakeEntry(std::string_view hours, std::string_view minutes, std::string_view seconds,
                      std::string_view milliseconds, std::string_view dataName)
{
    // The length 3 is given because a view made from the bare literal would end at its NUL and let
    // that byte through.
    if (dataName.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        throw std::invalid_argument("a data name is one line");
    std::string entry;
    entry.reserve(kTimePrefixLength + dataName.size());
    entry.append(hours).append(":").append(minutes).append(":").append(seconds).append(":");
    entry.append(milliseconds).append(" ").append(dataName);
    return entry;
}

std::string_view DataName(std::string_view entry)
{
    return entry.size() > kTimePrefixLength ? entry.substr(kTimePrefixLength) : std::string_view();
}

bool ContainsDataName(const std::vector<std::string>& entries, std::string_view dataName)
{
    // Names differ far more often in length than in bytes, so most lines are
    // passed over on one comparison; a million records take milliseconds.
    const std::size_t length = kTimePrefixLength + dataName.size();
    return std::any_of(entries.begin(), entries.end(), [&](const std::string& entry) {
        if (dataName.empty())
            return entry.size() <= kTimePrefixLength;
        // For "lap" only 16-byte lines are compared; testing the size first also keeps compare
        // from throwing on a line shorter than the prefix.
        return entry.size() == length && entry.compare(kTimePrefixLength, dataName.size(), dataName) == 0;
    });
}

std::optional<int> MoveUpTarget(int selected, int count)
{
    if (selected < 1 || selected >= count)
        return std::nullopt;
    return selected - 1;
}

std::optional<int> MoveDownTarget(int selected, int count)
{
    // With three records, rows 0 and 1 pass; with one or none, no row does.
    if (selected < 0 || selected > count - 2)
        return std::nullopt;
    return selected + 1;
}

Availability AfterAdd(int count)
{
    Availability result;
    result.Delete = result.Save = result.Clear = true;
    if (count > 1)
        result.Up = result.Down = true;
    return result;
}

Availability AfterDelete(int count)
{
    Availability result;
    // Save and Clear stay empty at every count, so deleting the last record leaves those buttons
    // as they were.
    if (count < 2)
        result.Up = result.Down = false;
    if (count == 0)
        result.Delete = false;
    return result;
}

Availability AfterClear()
{
    return {false, false, false, false, false};
}

Availability AfterLoad(int count)
{
    Availability result;
    if (count >= 1)
        result.Delete = result.Save = result.Clear = true;
    if (count >= 2)
        result.Up = result.Down = true;
    return result;
}

}  // namespace records
