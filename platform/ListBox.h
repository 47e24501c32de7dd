#pragma once

#include "platform/ToolkitOnly.h"

#include "platform/Control.h"
#include "platform/Strings.h"

#include <memory>
#include <string>

namespace platform {

// A list box's items as its rows: made before the window, which may read
// them as soon as it exists.
class ListItems : public ListBoxEvents {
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
