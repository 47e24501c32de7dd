#include "platform/Backend.h"

#include "platform/win32/Control.h"

// The rows stay with the toolkit; the list box holds no copy (LBS_NODATA),
// only their number, and asks for a row when it draws it. A million items
// cost the list box nothing up front.
//
// What reads a list box from outside (a screen reader, the system's
// accessibility object for a list, an automation tool) asks for a row's
// text with LB_GETTEXTLEN and LB_GETTEXT, which a list of no data cannot
// answer: the rows answer them here, decoded when asked as when drawn. The
// system carries those two messages between processes, and makes narrow
// text of them for a narrow caller, only for a list box that says it has
// strings (LBS_HASSTRINGS); the list box itself is made without, as a list
// of no data must be, and is told nothing of the style added after.
namespace platform::win32 {
namespace {

using Change = RowChange;

class ListBox : public Control<NativeListBox> {
public:
    ListBox(NativeForm* parent, const ListBoxEvents& rows)
        : Control(parent, L"LISTBOX",
                  WS_TABSTOP | WS_VSCROLL | LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE),
          rows_(rows)
    {
        restyling_ = true;
        SetWindowLongW(window_, GWL_STYLE, GetWindowLongW(window_, GWL_STYLE) | LBS_HASSTRINGS);
        restyling_ = false;
        Count(rows_.Count());
    }

    void RowsChanging(Change, int) override {}
    void RowsChanged(Change change, int index) override;

    int Selected() const override
    {
        const auto selected = SendMessageW(window_, LB_GETCURSEL, 0, 0);
        return selected == LB_ERR ? -1 : static_cast<int>(selected);
    }

    void Select(int row) override { SendMessageW(window_, LB_SETCURSEL, static_cast<WPARAM>(row < 0 ? -1 : row), 0); }

    void SetRowHeight(int pixels) override
    {
        rowHeight_ = pixels;
        SendMessageW(window_, LB_SETITEMHEIGHT, 0, ToDevice(window_, pixels));
    }

    void ScaleChanged() override
    {
        ChildWindow::ScaleChanged();
        if (rowHeight_ > 0)
            SetRowHeight(rowHeight_);
    }

    bool OnDrawItem(const DRAWITEMSTRUCT& item) override;

protected:
    LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int Count() const { return static_cast<int>(SendMessageW(window_, LB_GETCOUNT, 0, 0)); }
    void Count(int rows) const { SendMessageW(window_, LB_SETCOUNT, static_cast<WPARAM>(rows), 0); }

    const ListBoxEvents& rows_;
    // In 96-dpi pixels; none set yet while 0.
    int rowHeight_ = 0;
    // While the style the list box was made with is changed behind its back.
    bool restyling_ = false;
};

LRESULT ListBox::Receive(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_STYLECHANGING:
    case WM_STYLECHANGED:
        if (restyling_)
            return 0;
        break;
    case LB_GETTEXTLEN:
    case LB_GETTEXT: {
        // Wide text: a narrow caller's is made of it by the system, in the
        // ANSI code page.
        if (wParam >= static_cast<WPARAM>(Count()))
            return LB_ERR;
        const std::u16string row = rows_.Row(static_cast<int>(wParam));
        if (message == LB_GETTEXT) {
            if (!lParam)
                return LB_ERR;
            auto* text = reinterpret_cast<wchar_t*>(lParam);
            std::copy(row.begin(), row.end(), text);
            text[row.size()] = L'\0';
        }
        return static_cast<LRESULT>(row.size());
    }
    default:
        break;
    }
    return System(message, wParam, lParam);
}

void ListBox::RowsChanged(Change change, int index)
{
    const int count = rows_.Count();
    const int shown = Count();
    // One row in or out: the list box moves the selection with its row, and
    // selects no row of its own accord.
    switch (change) {
    case Change::Insert:
        if (count == shown + 1 && SendMessageW(window_, LB_INSERTSTRING, static_cast<WPARAM>(index), 0) != LB_ERR)
            return;
        break;
    case Change::Remove:
        if (count == shown - 1 && SendMessageW(window_, LB_DELETESTRING, static_cast<WPARAM>(index), 0) != LB_ERR)
            return;
        break;
    case Change::Reset:
        break;
    }
    if (count != shown || change == Change::Reset) {
        Count(count);
        SendMessageW(window_, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
    InvalidateRect(window_, nullptr, TRUE);
}

bool ListBox::OnDrawItem(const DRAWITEMSTRUCT& item)
{
    HDC dc = item.hDC;
    const RECT rect = item.rcItem;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    if (item.itemID != static_cast<UINT>(-1) && static_cast<int>(item.itemID) < rows_.Count()) {
        FillRect(dc, &rect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        const int textColour = (item.itemState & ODS_DISABLED) ? COLOR_GRAYTEXT
                               : selected                      ? COLOR_HIGHLIGHTTEXT
                                                               : COLOR_WINDOWTEXT;
        const COLORREF oldText = SetTextColor(dc, GetSysColor(textColour));
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        const std::wstring text = Wide(rows_.Row(static_cast<int>(item.itemID)));
        RECT textRect = rect;
        textRect.left += ToDevice(window_, 2);
        // A line longer than the row ends in an ellipsis; no horizontal
        // scroll bar.
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        SetBkMode(dc, oldMode);
        SetTextColor(dc, oldText);
    }
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(dc, &rect);
    return true;
}

}  // namespace
}  // namespace platform::win32

std::unique_ptr<platform::NativeListBox> platform::MakeNativeListBox(NativeForm* parent, const ListBoxEvents& events)
{
    return std::make_unique<win32::ListBox>(parent, events);
}
