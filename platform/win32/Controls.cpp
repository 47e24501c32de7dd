#include "platform/Controls.h"

#include "platform/Application.h"
#include "platform/Exception.h"
#include "platform/Form.h"
#include "platform/win32/Native.h"

#include <algorithm>
#include <string>

using platform::NativeControl;

namespace {

int NextControlId()
{
    static int next = platform::win32::kFirstControlId;
    // Identifiers are 16 bits in WM_COMMAND; wrap within the range of ours.
    if (next > 0xFFFF)
        next = platform::win32::kFirstControlId;
    return next++;
}

std::unique_ptr<NativeControl> MakeControl(TForm* owner, NativeControl::Kind kind, const char* className, DWORD style,
                                           DWORD exStyle)
{
    auto native = std::make_unique<NativeControl>();
    native->kind = kind;
    native->form = owner ? &owner->Native() : nullptr;
    native->id = NextControlId();
    HWND parent = owner ? owner->Native().window : HWND_MESSAGE;
    native->window = CreateWindowExA(exStyle, className, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(native->id)),
                                     GetModuleHandleA(nullptr), nullptr);
    if (!native->window)
        throw Exception(std::string("cannot create a ") + className + " control (error "
                        + std::to_string(GetLastError()) + ")");
    SetWindowLongPtrA(native->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(native.get()));
    if (owner && owner->Native().font)
        SendMessageA(native->window, WM_SETFONT, reinterpret_cast<WPARAM>(owner->Native().font), FALSE);
    return native;
}

std::string WindowText(HWND window)
{
    // The length in narrow text may be less than this, never more.
    const int length = GetWindowTextLengthA(window);
    std::string text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
    const int copied = GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(std::max(copied, 0)));
    return text;
}

// The size a label takes for its caption: its text's width, a line's height.
SIZE TextExtent(HWND window, const std::string& text)
{
    SIZE size{};
    HDC dc = GetDC(window);
    auto font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    size.cy = metrics.tmHeight;
    if (previous)
        SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return size;
}

}  // namespace

namespace platform::win32 {

HWND Handle(const TControl& control)
{
    return control.Native().window;
}

void PlaceControl(NativeControl& native)
{
    const int border = native.form ? native.form->borderWidth : 0;
    int width = native.width;
    int height = native.height;
    if (native.autoSize) {
        const SIZE size = TextExtent(native.window, static_cast<TLabel*>(native.control)->Caption());
        width = size.cx;
        height = size.cy;
    }
    SetWindowPos(native.window, nullptr, native.left + border, native.top + border, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace platform::win32

TControl::TControl(TForm* owner, std::unique_ptr<platform::NativeControl> native)
    : TComponent(owner), native_(std::move(native))
{
    native_->control = this;
    if (native_->form)
        platform::win32::RegisterControl(*native_->form, *this);
}

TControl::~TControl()
{
    if (native_->form)
        platform::win32::UnregisterControl(*native_->form, *this);
    DestroyWindow(native_->window);
}

bool TControl::Enabled() const
{
    return IsWindowEnabled(native_->window) != FALSE;
}

void TControl::SetEnabled(bool on)
{
    // A control that goes off with the focus hands it on first: the system
    // would leave the keyboard talking to nothing.
    if (!on && GetFocus() == native_->window && native_->form) {
        HWND next = GetNextDlgTabItem(native_->form->window, native_->window, FALSE);
        ::SetFocus(next != native_->window ? next : native_->form->window);
    }
    EnableWindow(native_->window, on);
}

void TControl::SetFocus()
{
    ::SetFocus(native_->window);
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    native_->left = left;
    native_->top = top;
    native_->width = width;
    native_->height = height;
    platform::win32::PlaceControl(*native_);
}

void TControl::SetTabOrder(int order)
{
    if (Owner())
        Owner()->SetTabOrder(this, order);
}

void TControl::SetAccessibleName(const std::string& name)
{
    native_->accessibleName = name;
}

void TControl::SetAccessibleDescription(const std::string& description)
{
    native_->accessibleDescription = description;
}

// SS_NOPREFIX: a caption shows an ampersand as it is.
TLabel::TLabel(TForm* owner)
    : TControl(owner, MakeControl(owner, NativeControl::Kind::Label, "STATIC", SS_LEFT | SS_NOPREFIX, 0))
{}

void TLabel::SetCaption(std::string caption)
{
    if (caption == caption_)
        return;
    caption_ = std::move(caption);
    SetWindowTextA(Native().window, caption_.c_str());
    if (Native().autoSize)
        platform::win32::PlaceControl(Native());
}

void TLabel::SetAutoSize(bool on)
{
    Native().autoSize = on;
    if (!on) {
        // Keeps the size it has now.
        RECT rect{};
        GetWindowRect(Native().window, &rect);
        Native().width = rect.right - rect.left;
        Native().height = rect.bottom - rect.top;
    }
    platform::win32::PlaceControl(Native());
}

void TLabel::SetFocusControl(TControl* control)
{
    Native().focusControl = control;
}

// BS_PUSHBUTTON, never BS_DEFPUSHBUTTON: no button is a default button.
TButton::TButton(TForm* owner)
    : TControl(owner, MakeControl(owner, NativeControl::Kind::Button, "BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0))
{}

void TButton::SetCaption(std::string caption)
{
    caption_ = std::move(caption);
    SetWindowTextA(Native().window, caption_.c_str());
}

// ---- The one-line field ----------------------------------------------------
//
// Every way text enters an edit control is a message: typed characters
// (WM_CHAR, and WM_IME_CHAR for an input method's), paste (WM_PASTE), the
// program's and assistive technologies' WM_SETTEXT and EM_REPLACESEL. The
// field's own procedure sees each first and lets through only what keeps the
// rules, whole or not at all. Anything else that changes the text (an undo,
// an input method writing into the control) is checked when the control
// reports the change, and undone if it broke a rule.
//
// The procedure is a Unicode one: a character arrives whole, whichever way
// it was sent (the system joins the two bytes of a double-byte character
// sent as narrow WM_CHARs), and a character that the narrow code page lacks
// is seen as what it is and refused rather than turned into '?'.

namespace {

bool IsSurrogate(wchar_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// Line breaks and the other control characters are dropped; a tab becomes
// a blank, so words copied from two cells stay apart.
std::wstring KeepOneLine(std::wstring_view text)
{
    std::wstring kept;
    kept.reserve(text.size());
    for (wchar_t c : text) {
        if (c == L'\t')
            kept += L' ';
        else if (c >= 0x20 && c != 0x7F)
            kept += c;
    }
    return kept;
}

bool IsOneLine(std::wstring_view text)
{
    return std::none_of(text.begin(), text.end(), [](wchar_t c) { return c < 0x20 || c == 0x7F; });
}

// Whether the text has a narrow form and that form is at most maxBytes long
// (0: no limit). The narrow form is the system's ANSI code page, which is
// what the control gives back as its narrow text.
bool Fits(std::wstring_view text, int maxBytes)
{
    if (text.empty())
        return true;
    BOOL usedDefault = FALSE;
    const int bytes = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                                          nullptr, 0, nullptr, &usedDefault);
    if (bytes <= 0 || usedDefault)
        return false;
    return maxBytes <= 0 || bytes <= maxBytes;
}

std::wstring WideText(HWND window)
{
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(std::max(GetWindowTextW(window, text.data(), static_cast<int>(text.size())), 0)));
    return text;
}

NativeControl* EditOf(HWND window)
{
    return reinterpret_cast<NativeControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

int MaxBytes(const NativeControl& native)
{
    return static_cast<const TEdit*>(native.control)->MaxLength();
}

// Puts the offer in place of the selection, if the result keeps the rules.
LRESULT Offer(NativeControl& native, HWND window, std::wstring_view offer, BOOL canUndo)
{
    const std::wstring line = KeepOneLine(offer);
    const std::wstring text = WideText(window);
    DWORD start = 0;
    DWORD end = 0;
    CallWindowProcW(native.editProc, window, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                    reinterpret_cast<LPARAM>(&end));
    start = std::min<DWORD>(start, static_cast<DWORD>(text.size()));
    end = std::clamp<DWORD>(end, start, static_cast<DWORD>(text.size()));
    const std::wstring result = text.substr(0, start) + line + text.substr(end);
    if (!Fits(result, MaxBytes(native)))
        return 0;
    CallWindowProcW(native.editProc, window, EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(line.c_str()));
    native.acceptedText = WideText(window);
    return 0;
}

std::wstring ClipboardText(HWND window)
{
    std::wstring text;
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(window))
        return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    NativeControl* native = EditOf(window);
    if (!native || !native->editProc)
        return DefWindowProcW(window, message, wParam, lParam);
    const WNDPROC original = native->editProc;
    switch (message) {
    case WM_CHAR:
    case WM_IME_CHAR: {
        const auto c = static_cast<wchar_t>(wParam);
        switch (c) {
        case 0x08:  // Backspace
        case 0x01:  // Ctrl+A: select all
        case 0x03:  // Ctrl+C: copy
        case 0x18:  // Ctrl+X: cut
        case 0x1A:  // Ctrl+Z: undo
            return CallWindowProcW(original, window, WM_CHAR, wParam, lParam);
        case 0x16:  // Ctrl+V
            return Offer(*native, window, ClipboardText(window), TRUE);
        case L'\t':
            return Offer(*native, window, L" ", TRUE);
        default:
            break;
        }
        // Other control characters (Enter, Escape...) do nothing; no
        // character beyond the basic plane has a narrow form.
        if (c < 0x20 || c == 0x7F || IsSurrogate(c))
            return 0;
        const wchar_t typed[] = {c, 0};
        return Offer(*native, window, typed, TRUE);
    }
    case WM_PASTE:
        return Offer(*native, window, ClipboardText(window), TRUE);
    case EM_REPLACESEL:
        return Offer(*native, window, lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"",
                     static_cast<BOOL>(wParam));
    case WM_SETTEXT: {
        if (native->restoring)
            break;
        const std::wstring line = KeepOneLine(lParam ? reinterpret_cast<const wchar_t*>(lParam) : L"");
        if (!Fits(line, MaxBytes(*native)))
            return FALSE;
        const LRESULT set = CallWindowProcW(original, window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(line.c_str()));
        native->acceptedText = WideText(window);
        return set;
    }
    case WM_NCDESTROY:
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        native->editProc = nullptr;
        break;
    default:
        break;
    }
    return CallWindowProcW(original, window, message, wParam, lParam);
}

}  // namespace

namespace platform::win32 {

void EditChanged(TEdit& edit)
{
    NativeControl& native = edit.Native();
    if (native.restoring)
        return;
    const std::wstring text = WideText(native.window);
    if (IsOneLine(text) && Fits(text, edit.MaxLength())) {
        native.acceptedText = text;
        return;
    }
    native.restoring = true;
    SetWindowTextW(native.window, native.acceptedText.c_str());
    SendMessageW(native.window, EM_SETSEL, native.acceptedText.size(), native.acceptedText.size());
    native.restoring = false;
}

}  // namespace platform::win32

TEdit::TEdit(TForm* owner)
    : TControl(owner, MakeControl(owner, NativeControl::Kind::Edit, "EDIT", WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT,
                                  WS_EX_CLIENTEDGE))
{
    HWND window = Native().window;
    Native().editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(EditProc)));
}

std::string TEdit::Text() const
{
    return WindowText(Native().window);
}

void TEdit::SetText(const std::string& text)
{
    SetWindowTextA(Native().window, text.c_str());
}

void TEdit::Clear()
{
    // As the user's own deleting: what the field offers to undo stays.
    SendMessageW(Native().window, EM_SETSEL, 0, -1);
    SendMessageW(Native().window, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
}

void TEdit::SetMaxLength(int bytes)
{
    maxBytes_ = std::max(0, bytes);
}

// ---- The list box -----------------------------------------------------------
//
// The items stay in the TStrings; the list box holds no copy (LBS_NODATA),
// only their number, and draws a row when it is shown. A million items cost
// the list box nothing up front.

void platform::ListRows::Changing(Change, int)
{}

void platform::ListRows::Changed(Change change, int index)
{
    HWND window = native_.window;
    const int count = native_.items->Count();
    const int rows = static_cast<int>(SendMessageA(window, LB_GETCOUNT, 0, 0));
    switch (change) {
    case Change::Insert:
        // The list box moves the selection with its row, and selects no row
        // of its own accord.
        if (count == rows + 1 && SendMessageA(window, LB_INSERTSTRING, static_cast<WPARAM>(index), 0) != LB_ERR)
            return;
        break;
    case Change::Remove:
        if (count == rows - 1 && SendMessageA(window, LB_DELETESTRING, static_cast<WPARAM>(index), 0) != LB_ERR)
            return;
        break;
    case Change::Reset:
        break;
    }
    if (count != rows || change == Change::Reset) {
        SendMessageA(window, LB_SETCOUNT, static_cast<WPARAM>(count), 0);
        SendMessageA(window, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
    InvalidateRect(window, nullptr, TRUE);
}

namespace platform::win32 {

void DrawListRow(TListBox& list, const DRAWITEMSTRUCT& item)
{
    HDC dc = item.hDC;
    RECT rect = item.rcItem;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    if (item.itemID != static_cast<UINT>(-1) && static_cast<int>(item.itemID) < list.Items().Count()) {
        FillRect(dc, &rect, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        const int textColour = (item.itemState & ODS_DISABLED) ? COLOR_GRAYTEXT
                               : selected                      ? COLOR_HIGHLIGHTTEXT
                                                               : COLOR_WINDOWTEXT;
        const COLORREF oldText = SetTextColor(dc, GetSysColor(textColour));
        const int oldMode = SetBkMode(dc, TRANSPARENT);
        const std::string& text = list.Items().Strings(static_cast<int>(item.itemID));
        RECT textRect = rect;
        textRect.left += 2;
        // A line longer than the row ends in an ellipsis; no horizontal
        // scroll bar.
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        SetBkMode(dc, oldMode);
        SetTextColor(dc, oldText);
    }
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(dc, &rect);
}

}  // namespace platform::win32

TListBox::TListBox(TForm* owner)
    : TControl(owner, MakeControl(owner, NativeControl::Kind::ListBox, "LISTBOX",
                                  WS_TABSTOP | WS_VSCROLL | LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT,
                                  WS_EX_CLIENTEDGE))
{
    Native().items = &items_;
    items_.SetObserver(&Native().rows);
}

TListBox::~TListBox()
{
    items_.SetObserver(nullptr);
}

int TListBox::ItemIndex() const
{
    const auto selected = SendMessageA(Native().window, LB_GETCURSEL, 0, 0);
    return selected == LB_ERR ? -1 : static_cast<int>(selected);
}

void TListBox::SetItemIndex(int index)
{
    if (index >= items_.Count())
        throw Exception("List index out of bounds (" + std::to_string(index) + ")");
    SendMessageA(Native().window, LB_SETCURSEL, static_cast<WPARAM>(index < 0 ? -1 : index), 0);
}

void TListBox::SetItemHeight(int pixels)
{
    SendMessageA(Native().window, LB_SETITEMHEIGHT, 0, std::max(1, pixels));
}
