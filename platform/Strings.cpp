#include "platform/Strings.h"

#include "platform/Exception.h"
#include "platform/FileIo.h"
#include "platform/Memory.h"
#include "platform/TextLines.h"

#include <algorithm>

namespace {

// Tells the observer before and after a change, also when the change throws.
class Notice {
public:
    using Change = TStrings::Observer::Change;
    Notice(TStrings::Observer* observer, Change change, int index) : observer_(observer), change_(change), index_(index)
    {
        if (observer_)
            observer_->Changing(change_, index_);
    }
    ~Notice()
    {
        if (observer_)
            observer_->Changed(change_, index_);
    }
    Notice(const Notice&) = delete;
    Notice& operator=(const Notice&) = delete;

private:
    TStrings::Observer* observer_;
    Change change_;
    int index_;
};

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
    // Room first, so that the observer is told only of a change that happens.
    // Grown by doubling, as insert would: room for one more at a time would
    // copy the whole list at every add.
    if (lines_.size() == lines_.capacity())
        lines_.reserve(std::max<std::size_t>(16, lines_.size() * 2));
    const Notice notice(observer_, Notice::Change::Insert, index);
    lines_.insert(lines_.begin() + index, std::move(line));
}

void TStrings::Delete(int index)
{
    CheckIndex(index, Count() - 1);
    const Notice notice(observer_, Notice::Change::Remove, index);
    lines_.erase(lines_.begin() + index);
}

void TStrings::Clear()
{
    Assign({});
}

void TStrings::Assign(std::vector<std::string> lines)
{
    const Notice notice(observer_, Notice::Change::Reset, 0);
    lines_ = std::move(lines);
}

void TStrings::SaveToFile(const std::string& fileName) const
{
    platform::SaveFile(fileName, platform::JoinLines(lines_));
}

void TStrings::LoadFromFile(const std::string& fileName)
{
    // A file the memory cannot hold is refused, and the items stay as they were.
    const std::uint64_t budget = platform::LoadBudget(platform::AvailableMemory());
    const std::string text = platform::ReadRegularFile(fileName, budget);
    Assign(platform::SplitLines(text, budget > text.capacity() ? budget - text.capacity() : 0));
}

void TStrings::CheckIndex(int index, int limit)
{
    if (index < 0 || index > limit)
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
}
