#pragma once

// Inside the Win32 backend: the child window behind every control, and what
// the backend's files share of text, pixels and forms.

#include "platform/Control.h"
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
// the only doors to and from the system's pixels, where a display's scale
// will come in. One to one for now.
int ToDevice(int pixels);
int FromDevice(int pixels);

// The form's top-level window; none for no form.
HWND FormHandle(const NativeForm* form);
// Icons the executable was built with, by name, for every form that has no
// icon of its own, now and later.
void SetEveryFormsIcon(const std::string& name);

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

    // Puts it just before the other window in the z-order.
    void GoBefore(HWND other) const;

protected:
    // Made with the form's font; without a form, as a message-only window.
    ChildWindow(NativeForm* parent, const wchar_t* className, DWORD style, DWORD exStyle);
    virtual ~ChildWindow();

    void Place(const Bounds& place) const;
    void Enable(bool on) const;
    void Focus() const;

    // Puts Receive before the system's own procedure of the control: it sees
    // every message first.
    void Subclass();
    virtual LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam) { return System(message, wParam, lParam); }
    // The system's own procedure of the control.
    LRESULT System(UINT message, WPARAM wParam, LPARAM lParam) const;

    HWND window_ = nullptr;
    // Held only: telling a screen reader other words than the standard
    // controls show needs the accessibility COM server.
    std::u16string accessibleName_;
    std::u16string accessibleDescription_;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    WNDPROC system_ = nullptr;
};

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
