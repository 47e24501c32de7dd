#pragma once

#include "platform/ToolkitOnly.h"

#include "platform/RowChange.h"

#include <string>
#include <vector>

// An ordered list of narrow (CP932) strings. The bytes are the items: a list
// box decodes only the rows it draws, so a million items cost no up-front
// conversion.
class TStrings {
public:
    // Told of every change, before and after it; a list box showing the
    // items is one.
    class Observer {
    public:
        using Change = platform::RowChange;
        virtual void Changing(Change change, int index) = 0;
        virtual void Changed(Change change, int index) = 0;

    protected:
        ~Observer() = default;
    };

    TStrings() = default;
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;

    int Count() const { return static_cast<int>(lines_.size()); }
    const std::string& Strings(int index) const;
    const std::vector<std::string>& Lines() const { return lines_; }

    void Add(std::string line);
    void Insert(int index, std::string line);
    void Delete(int index);
    void Clear();
    // Replaces every item at once.
    void Assign(std::vector<std::string> lines);

    // One line per item, each ended by CR LF.
    void SaveToFile(const std::string& fileName) const;
    // The file is read whole before any item changes; CR, LF and CR LF end a line.
    void LoadFromFile(const std::string& fileName);

    // One observer at a time; nullptr for none.
    void SetObserver(Observer* observer) { observer_ = observer; }

    // Throws Exception, in the list's words, for an index outside 0..limit.
    static void CheckIndex(int index, int limit);

private:

    std::vector<std::string> lines_;
    Observer* observer_ = nullptr;
};
