#pragma once

#include <QAbstractListModel>
#include <string>
#include <vector>

// An ordered list of narrow (CP932) strings, and the model a list box shows
// it through. The bytes are the items: the view decodes only the rows it
// paints, so a million items cost no up-front conversion.
class TStrings : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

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

    int rowCount(const QModelIndex& parent = {}) const override;
    // The view asks for every row's index at each layout; the inherited one
    // makes three virtual calls for what is a bounds check here.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void CheckIndex(int index, int limit) const;

    std::vector<std::string> lines_;
};
