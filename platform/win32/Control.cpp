#include "platform/win32/Control.h"

#include "platform/Exception.h"

#include <algorithm>
#include <utility>

namespace platform::win32 {
namespace {

// Marks a child window as ours and leads to its control.
constexpr wchar_t kControlProperty[] = L"Ketralune.Control";

// Identifiers start above those the dialog manager gives a meaning to (IDOK,
// IDCANCEL...): Enter and Escape never reach a control as a command.
constexpr int kFirstControlId = 100;

int NextControlId()
{
    static int next = kFirstControlId;
    // Identifiers are 16 bits in WM_COMMAND; wrap within the range of ours.
    if (next > 0xFFFF)
        next = kFirstControlId;
    return next++;
}

}  // namespace

HWND ModalOwner(const NativeForm* form)
{
    HWND window = FormHandle(form);
    return platform::ModalOwner(GetActiveWindow(), window, window && IsWindowVisible(window));
}

std::u16string WindowText(HWND window)
{
    std::wstring text(static_cast<size_t>(std::max(GetWindowTextLengthW(window), 0)) + 1, L'\0');
    text.resize(static_cast<size_t>(std::max(GetWindowTextW(window, text.data(), static_cast<int>(text.size())), 0)));
    return std::u16string(U16(text));
}

int ToDevice(HWND window, int pixels)
{
    return MulDiv(pixels, static_cast<int>(Dpi(window)), USER_DEFAULT_SCREEN_DPI);
}

int FromDevice(HWND window, int pixels)
{
    return MulDiv(pixels, USER_DEFAULT_SCREEN_DPI, static_cast<int>(Dpi(window)));
}

ChildWindow::ChildWindow(NativeForm* parent, const wchar_t* className, DWORD style, DWORD exStyle)
{
    HWND form = FormHandle(parent);
    window_ = CreateWindowExW(exStyle, className, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                              form ? form : HWND_MESSAGE,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextControlId())),
                              GetModuleHandleW(nullptr), nullptr);
    if (!window_) {
        std::string name;
        for (const wchar_t* c = className; *c; ++c)
            name += static_cast<char>(*c);
        throw Exception("cannot create a " + name + " control (error " + std::to_string(GetLastError()) + ")");
    }
    SetPropW(window_, kControlProperty, this);
    // Every control answers screen readers itself (WM_GETOBJECT), so every
    // one sees its messages first.
    system_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ChildWindow::Procedure)));
    // The form answers with the font it writes in.
    if (form)
        if (const auto font = static_cast<WPARAM>(SendMessageW(form, WM_GETFONT, 0, 0)))
            SendMessageW(window_, WM_SETFONT, font, FALSE);
}

ChildWindow::~ChildWindow()
{
    // What is derived has gone: the messages of the window's end go to the
    // system's procedure alone.
    if (system_)
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(system_));
    RemovePropW(window_, kControlProperty);
    DestroyWindow(window_);
}

ChildWindow* ChildWindow::Of(HWND window)
{
    if (!window)
        return nullptr;
    auto* child = static_cast<ChildWindow*>(GetPropW(window, kControlProperty));
    return child && child->window_ == window ? child : nullptr;
}

LRESULT ChildWindow::System(UINT message, WPARAM wParam, LPARAM lParam) const
{
    return CallWindowProcW(system_ ? system_ : DefWindowProcW, window_, message, wParam, lParam);
}

LRESULT CALLBACK ChildWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ChildWindow* child = Of(window);
    if (!child || !child->system_)
        return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The window goes before its control does (its form's went first).
        const WNDPROC system = std::exchange(child->system_, nullptr);
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(system));
        return CallWindowProcW(system, window, message, wParam, lParam);
    }
    // Only the client area is ours to describe; the frame's object, the
    // caret's and the rest are the system's.
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == OBJID_CLIENT)
        if (const LRESULT object = AccessibleObject(window, wParam))
            return object;
    return child->Receive(message, wParam, lParam);
}

void ChildWindow::GoBefore(HWND other) const
{
    HWND before = GetWindow(other, GW_HWNDPREV);
    if (before == window_ || other == window_)
        return;
    SetWindowPos(window_, before ? before : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void ChildWindow::Place(const Bounds& place)
{
    place_ = place;
    SetWindowPos(window_, nullptr, ToDevice(window_, place.left), ToDevice(window_, place.top),
                 ToDevice(window_, place.width), ToDevice(window_, place.height), SWP_NOZORDER | SWP_NOACTIVATE);
}

void ChildWindow::ScaleChanged()
{
    if (place_)
        Place(*place_);
}

// A control without words of its own (a field) is called by the label
// just before it in the z-order: the system's standard object finds it there.
std::optional<std::u16string> ChildWindow::AccessibleName() const
{
    if (accessibleName_.empty())
        return std::nullopt;
    return accessibleName_;
}

std::optional<std::u16string> ChildWindow::AccessibleDescription() const
{
    if (accessibleDescription_.empty())
        return std::nullopt;
    return accessibleDescription_;
}

void ChildWindow::Enable(bool on) const
{
    // A control that goes off with the focus hands it on first: the system
    // would leave the keyboard talking to nothing.
    HWND form = GetParent(window_);
    if (!on && GetFocus() == window_ && form) {
        HWND next = GetNextDlgTabItem(form, window_, FALSE);
        ::SetFocus(next && next != window_ ? next : form);
    }
    EnableWindow(window_, on);
}

void ChildWindow::Focus() const
{
    ::SetFocus(window_);
}

ChildWindow& ChildOf(const NativeControl& native)
{
    // Every control of this backend is a child window as well (Control<>).
    return dynamic_cast<ChildWindow&>(const_cast<NativeControl&>(native));
}

HWND Handle(const NativeControl& control)
{
    return ChildOf(control).Handle();
}

}  // namespace platform::win32
