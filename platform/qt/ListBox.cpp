#include "platform/Backend.h"

#include "platform/qt/Control.h"
#include "platform/qt/Native.h"

#include <QAbstractListModel>
#include <QAccessible>
#include <QKeyEvent>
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
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { Describe(); });
        connect(&model_, &QAbstractItemModel::modelReset, this, [this] { Describe(); });
        connect(&model_, &QAbstractItemModel::rowsRemoved, this, [this] { Describe(); });
        Describe();
    }

    void SetAccessibleDescription(std::u16string_view description) override
    {
        description_ = ToQString(description);
        Describe();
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
    // QListView tells screen readers that the new current row has the focus
    // even while the list has none (up and down move the selected record
    // with the focus on their buttons), and a screen reader follows it into
    // the list. Here only a list that has the focus says so.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        QAbstractItemView::currentChanged(current, previous);
        TellFocusedRow();
    }

    void focusInEvent(QFocusEvent* event) override
    {
        QListView::focusInEvent(event);
        // Qt tells of the list's own focus once this returns, and a screen
        // reader then takes the list for the focus: the row comes after it.
        QMetaObject::invokeMethod(this, [this] { TellFocusedRow(); }, Qt::QueuedConnection);
    }

    // As a list box does, a move key selects the row it lands on, even when
    // it does not move: with one record, down and up select it.
    void keyPressEvent(QKeyEvent* event) override
    {
        QListView::keyPressEvent(event);
        switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (event->modifiers() == Qt::NoModifier && currentIndex().isValid()
                && !selectionModel()->isSelected(currentIndex())) {
                selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
                TellFocusedRow();
            }
            break;
        default:
            break;
        }
    }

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
    // The focus within the list is on its selected row; with none selected,
    // on the list itself (a screen reader then says the list and its count).
    void TellFocusedRow()
    {
        const QModelIndex current = currentIndex();
        if (!QAccessible::isActive() || !hasFocus() || !current.isValid() || !selectionModel()->isSelected(current))
            return;
        QAccessibleEvent focus(this, QAccessible::Focus);
        focus.setChild(current.row());
        QAccessible::updateAccessibility(&focus);
    }

    // With no row selected, the focus is on the list, and a screen reader
    // reads its name, its count and this: that the user has selected none.
    void Describe()
    {
        QString described = description_;
        if (!selectionModel()->hasSelection())
            described += (described.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("none selected");
        if (described != accessibleDescription())
            setAccessibleDescription(described);
    }

    RowsModel model_;
    QString description_;
};

}  // namespace

}  // namespace platform::qt

std::unique_ptr<platform::NativeListBox> platform::MakeNativeListBox(NativeForm* parent, const ListBoxEvents& events)
{
    return std::make_unique<qt::ListWidget>(parent, events);
}
