#include "Strings.h"

#include "Cp932.h"
#include "Exception.h"
#include "FileIo.h"
#include "TextLines.h"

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
    Assign(platform::SplitLines(platform::ReadRegularFile(fileName)));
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
