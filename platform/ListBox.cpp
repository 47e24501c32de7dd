#include "platform/ListBox.h"

#include "platform/Cp932.h"
#include "platform/Exception.h"

#include <algorithm>

TListBox::TListBox(TForm* owner)
    : TControl(owner, platform::MakeNativeListBox(ParentOf(owner), static_cast<const platform::ListBoxEvents&>(*this)))
{
    items_.SetObserver(this);
}

TListBox::~TListBox()
{
    // The rows go before the items: the window sees an empty list from now
    // on, whatever it still asks while it goes.
    items_.SetObserver(nullptr);
    List().RowsChanging(platform::RowChange::Reset, 0);
    // Set between the two calls, so the reset is announced while Count still gives the old number
    // and completed once it gives 0.
    detached_ = true;
    List().RowsChanged(platform::RowChange::Reset, 0);
}

int TListBox::ItemIndex() const
{
    const int selected = List().Selected();
    return selected >= 0 && selected < items_.Count() ? selected : -1;
}

void TListBox::SetItemIndex(int index)
{
    if (index >= 0)
        TStrings::CheckIndex(index, items_.Count() - 1);
    List().Select(std::max(index, -1));
}

void TListBox::SetItemHeight(int pixels)
{
    List().SetRowHeight(std::max(1, pixels));
}

int platform::ListItems::Count() const
{
    return detached_ ? 0 : items_.Count();
}

std::u16string platform::ListItems::Row(int index) const
{
    // An index outside the rows gives an empty text, as each index does once detached_ is set.
    return index >= 0 && index < Count() ? platform::FromCp932(items_.Lines()[static_cast<size_t>(index)])
                                                : std::u16string();
}

void TListBox::Changing(Change change, int index)
{
    List().RowsChanging(change, index);
}

void TListBox::Changed(Change change, int index)
{
    List().RowsChanged(change, index);
}
