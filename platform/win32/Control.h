#pragma once

// Inside the Win32 backend: the child window behind every control, and what
// the backend's files share of text and pixels.

#include "platform/Backend.h"
#include "platform/win32/Form.h"
#include "platform/win32/Native.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::win32 {

// The toolkit's wide text is the system's: UTF-16 both, wchar_t being 16 bits
// on Windows.
inline std::wstring Wide(std::u16string_view text)
{
    return {text.begin(), text.end()};
}

inline std::u16string_view U16(std::wstring_view text)
{
    return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

// The window's text as the system gives it.
std::u16string WindowText(HWND window);

// Every pixel the toolkit gives or gets is one at 96 dots per inch; these are
// the only doors to and from the system's pixels, at the window's scale.
int ToDevice(HWND window, int pixels);
int FromDevice(HWND window, int pixels);

// The window a box or dialog opened for the form belongs to (ModalOwner).
HWND ModalOwner(const NativeForm* form);

// A child window of a form as the form sees it, whatever control it is: the
// notifications it sends its form come back to it here.
class ChildWindow {
public:
    ChildWindow(const ChildWindow&) = delete;
    ChildWindow& operator=(const ChildWindow&) = delete;

    HWND Handle() const { return window_; }
    // The child window of ours that window is; none for another window.
    static ChildWindow* Of(HWND window);

    // WM_COMMAND from it, with the notification code.
    virtual void OnCommand(UINT) {}
    // WM_DRAWITEM for it; whether it drew the item.
    virtual bool OnDrawItem(const DRAWITEMSTRUCT&) { return false; }
    // WM_CTLCOLOR* from it: the brush its background is painted with, the
    // device context's colours set; nothing for the system's colours.
    virtual std::optional<HBRUSH> OnControlColor(HDC) { return std::nullopt; }
    // The control it names for screen readers, as a label does; it sits just
    // before that control in the z-order, where they look for a name.
    virtual HWND Names() const { return nullptr; }

    // What a screen reader is told it is called and what it is for, asked
    // from outside the program; nothing where the system's own answer for
    // its class stands.
    virtual std::optional<std::u16string> AccessibleName() const;
    std::optional<std::u16string> AccessibleDescription() const;

    // Its form has moved to a display of another scale (the form's font is
    // the new one already): it takes its place again at the new scale.
    virtual void ScaleChanged();

    // Puts it just before the other window in the z-order.
    void GoBefore(HWND other) const;

protected:
    // Made with the form's font; without a form, as a message-only window.
    ChildWindow(NativeForm* parent, const wchar_t* className, DWORD style, DWORD exStyle);
    virtual ~ChildWindow();

    // In 96-dpi pixels, kept for a change of scale.
    void Place(const Bounds& place);
    void Enable(bool on) const;
    void Focus() const;

    // Sees every message before the system's own procedure of the control.
    virtual LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam) { return System(message, wParam, lParam); }
    // The system's own procedure of the control.
    LRESULT System(UINT message, WPARAM wParam, LPARAM lParam) const;

    HWND window_ = nullptr;
    std::u16string accessibleName_;
    std::u16string accessibleDescription_;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    WNDPROC system_ = nullptr;
    std::optional<Bounds> place_;
};

// The answer to WM_GETOBJECT for the child's client area: the system's
// standard object for its class, with the child's own words where it has
// them (ChildWindow::AccessibleName, AccessibleDescription).
LRESULT AccessibleObject(HWND child, WPARAM wParam);

// The child window behind any control of this backend.
ChildWindow& ChildOf(const NativeControl& native);

// A control's child window serving as the toolkit's Interface
// (NativeControl or one derived from it).
template <class Interface = NativeControl>
class Control : public Interface, public ChildWindow {
public:
    Control(NativeForm* parent, const wchar_t* className, DWORD style, DWORD exStyle = 0)
        : ChildWindow(parent, className, style, exStyle)
    {}

    void SetBounds(const Bounds& place) override { Place(place); }
    void SetEnabled(bool on) override { Enable(on); }
    void SetFocus() override { Focus(); }
    void SetText(std::u16string_view text) override { SetWindowTextW(window_, Wide(text).c_str()); }
    void SetAccessibleName(std::u16string_view name) override { accessibleName_ = name; }
    void SetAccessibleDescription(std::u16string_view description) override { accessibleDescription_ = description; }
};

}  // namespace platform::win32
