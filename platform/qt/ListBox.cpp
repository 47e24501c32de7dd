#include "platform/Backend.h"

#include "platform/qt/Control.h"
#include "platform/qt/Native.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QListView>
#include <QStyledItemDelegate>

namespace platform::qt {
namespace {

using Change = RowChange;

// The rows as the view reads them: a row is decoded when the view asks for
// it, which is when it is drawn.
class RowsModel : public QAbstractListModel {
public:
    RowsModel(const ListBoxEvents& rows, QObject* parent) : QAbstractListModel(parent), rows_(rows) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_.Count(); }

    // The view asks for every row's index at each layout; the inherited one
    // makes three virtual calls for what is a bounds check here.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override
    {
        if (row < 0 || row >= rows_.Count() || column != 0 || parent.isValid())
            return {};
        return createIndex(row, column);
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
            return {};
        return ToQString(rows_.Row(index.row()));
    }

    void Changing(Change change, int index)
    {
        switch (change) {
        case Change::Insert:
            beginInsertRows({}, index, index);
            break;
        case Change::Remove:
            beginRemoveRows({}, index, index);
            break;
        case Change::Reset:
            beginResetModel();
            break;
        }
    }

    void Changed(Change change)
    {
        switch (change) {
        case Change::Insert:
            endInsertRows();
            break;
        case Change::Remove:
            endRemoveRows();
            break;
        case Change::Reset:
            endResetModel();
            break;
        }
    }

private:
    const ListBoxEvents& rows_;
};

class FixedHeightDelegate : public QStyledItemDelegate {
public:
    FixedHeightDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

private:
    int height_;
};

class ListWidget : public Control<QListView, NativeListBox> {
public:
    ListWidget(NativeForm* parent, const ListBoxEvents& rows) : Control(parent), model_(rows, this)
    {
        setModel(&model_);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Every row has the same height: the view takes one row's size for
        // all instead of asking for each of a million.
        setUniformItemSizes(true);
        // Scrolling by item keeps a second table of every row's position and
        // rebuilds it at each layout and each scroll to a row; by pixel needs
        // none. A scroll-bar step is still one row.
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    }

    void RowsChanging(Change change, int index) override { model_.Changing(change, index); }
    void RowsChanged(Change change, int) override { model_.Changed(change); }

    int Selected() const override
    {
        const QModelIndexList selected = selectionModel()->selectedIndexes();
        return selected.isEmpty() ? -1 : selected.first().row();
    }

    void Select(int row) override
    {
        if (row < 0) {
            selectionModel()->clearSelection();
            return;
        }
        const QModelIndex index = model_.index(row);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        scrollTo(index);
    }

    void SetRowHeight(int pixels) override
    {
        setItemDelegate(new FixedHeightDelegate(pixels, this));
        // On a grid the view steps from row to row without asking each row
        // for its size, which is most of what a layout of a million rows
        // costs. Rows are still as wide as the list; a line longer than that
        // ends in an ellipsis and never brings up a horizontal scroll bar.
        setGridSize(QSize(1, pixels));
    }

protected:
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override
    {
        // In single selection the view would make a neighbour of a removed
        // current row current and selected. Without a current row it selects
        // nothing, and focus later makes a row current without selecting it.
        const QModelIndex current = currentIndex();
        if (current.isValid() && current.row() >= start && current.row() <= end)
            selectionModel()->clearCurrentIndex();
        QListView::rowsAboutToBeRemoved(parent, start, end);
    }

private:
    RowsModel model_;
};

}  // namespace

}  // namespace platform::qt

std::unique_ptr<platform::NativeListBox> platform::MakeNativeListBox(NativeForm* parent, const ListBoxEvents& events)
{
    return std::make_unique<qt::ListWidget>(parent, events);
}
