#include "Strings.h"

#include "Cp932.h"
#include "Exception.h"
#include "FileIo.h"
#include "Memory.h"
#include "TextLines.h"

#include <limits>

namespace {

// Memory left over for the window and the rest of the program after a load.
constexpr std::uint64_t kReserve = 32 << 20;

// How much a load may take. On Linux memory is promised freely and taken back
// by killing the process, which would lose the list on screen: a file the
// memory cannot hold is refused instead, and the items stay as they were.
std::uint64_t LoadBudget()
{
    const auto available = platform::AvailableMemory();
    if (!available)
        return std::numeric_limits<std::uint64_t>::max();
    return *available > kReserve ? *available - kReserve : 0;
}

}  // namespace

const std::string& TStrings::Strings(int index) const
{
    CheckIndex(index, Count() - 1);
    return lines_[static_cast<size_t>(index)];
}

void TStrings::Add(std::string line)
{
    Insert(Count(), std::move(line));
}

void TStrings::Insert(int index, std::string line)
{
    CheckIndex(index, Count());
    beginInsertRows({}, index, index);
    lines_.insert(lines_.begin() + index, std::move(line));
    endInsertRows();
}

void TStrings::Delete(int index)
{
    CheckIndex(index, Count() - 1);
    beginRemoveRows({}, index, index);
    lines_.erase(lines_.begin() + index);
    endRemoveRows();
}

void TStrings::Clear()
{
    Assign({});
}

void TStrings::Assign(std::vector<std::string> lines)
{
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
}

void TStrings::SaveToFile(const std::string& fileName) const
{
    platform::SaveFile(fileName, platform::JoinLines(lines_));
}

void TStrings::LoadFromFile(const std::string& fileName)
{
    const std::uint64_t budget = LoadBudget();
    const std::string text = platform::ReadRegularFile(fileName, budget);
    Assign(platform::SplitLines(text, budget > text.capacity() ? budget - text.capacity() : 0));
}

int TStrings::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count();
}

QModelIndex TStrings::index(int row, int column, const QModelIndex& parent) const
{
    if (row < 0 || row >= Count() || column != 0 || parent.isValid())
        return {};
    return createIndex(row, column);
}

QVariant TStrings::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= Count())
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return platform::FromCp932(lines_[static_cast<size_t>(index.row())]);
    return {};
}

void TStrings::CheckIndex(int index, int limit) const
{
    if (index < 0 || index > limit)
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}
