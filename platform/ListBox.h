#pragma once

#include "platform/Control.h"
#include "platform/Strings.h"

#include <memory>
#include <string>

namespace platform {

// The rows a list box shows, read when they are drawn.
class ListRows {
public:
    virtual int Count() const = 0;
    virtual std::u16string Row(int index) const = 0;

protected:
    ~ListRows() = default;
};

// A list of rows of one height, with at most one selected. It selects a row
// only when its user does, or when told to.
class NativeListBox : public NativeControl {
public:
    // Before and after each change of the rows (TStrings::Observer's words).
    virtual void RowsChanging(TStrings::Observer::Change change, int index) = 0;
    virtual void RowsChanged(TStrings::Observer::Change change, int index) = 0;
    // The selected row, -1 for none.
    virtual int Selected() const = 0;
    // -1 selects none; a row is scrolled into view.
    virtual void Select(int row) = 0;
    virtual void SetRowHeight(int pixels) = 0;
};

std::unique_ptr<NativeListBox> MakeNativeListBox(NativeForm* parent, const ListRows& rows);

// A list box's items as its rows: made before the window, which may read
// them as soon as it exists.
class ListItems : public ListRows {
public:
    int Count() const override;
    std::u16string Row(int index) const override;

protected:
    ~ListItems() = default;

    TStrings items_;
    // Once set, the window sees no rows, whatever it still asks as it goes.
    bool detached_ = false;
};

}  // namespace platform

// A single-selection list over its own TStrings. ItemIndex is the selected
// row, -1 while none is; only the user or SetItemIndex selects one. Rows are
// decoded only when they are drawn, so a million items cost no up-front
// conversion.
class TListBox : private platform::ListItems, public TControl, private TStrings::Observer {
public:
    explicit TListBox(TForm* owner);
    // Lets go of the items before they go.
    ~TListBox() override;

    TStrings& Items() { return items_; }
    const TStrings& Items() const { return items_; }
    int ItemIndex() const;
    // A negative index selects nothing; one beyond the items throws Exception.
    void SetItemIndex(int index);
    void Clear() { items_.Clear(); }
    void SetItemHeight(int pixels);

private:
    platform::NativeListBox& List() const { return static_cast<platform::NativeListBox&>(Native()); }

    void Changing(Change change, int index) override;
    void Changed(Change change, int index) override;

};
