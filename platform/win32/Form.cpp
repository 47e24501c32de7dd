#include "platform/Backend.h"

#include "platform/Exception.h"
#include "platform/win32/Control.h"
#include "platform/win32/Display.h"
#include "platform/win32/Font.h"
#include "platform/win32/Icon.h"
#include "platform/win32/Scale.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::win32 {
namespace {

// Marks a top-level window as a form of ours and leads to it.
constexpr wchar_t kFormProperty[] = L"Ketralune.Form";

// The window behind a form: a top-level window whose children are the
// controls, placed at the pixels they are given, scaled to the display.
class FormWindow : public NativeForm {
public:
    explicit FormWindow(FormEvents& events);
    ~FormWindow() override;

    void SetCaption(std::u16string_view caption) override { SetWindowTextW(window_, Wide(caption).c_str()); }
    void SetPlace(const WindowPlace& place) override;
    void SetFont(std::u16string_view face, int pixelHeight) override;
    void SetIcon(const std::string& name) override;
    void SetTabOrder(const std::vector<NativeControl*>& controls) override;
    void Show() override
    {
        ShowWindow(window_, SW_SHOWNORMAL);
        UpdateWindow(window_);
    }
    void Hide() override { ShowWindow(window_, SW_HIDE); }
    bool Seen() const override { return shown_ && !minimized_; }

    HWND Handle() const { return window_; }
    HFONT Font() const { return font_; }
    UINT Dpi() const { return dpi_; }
    // The application's icons, where the form has none of its own.
    void ShowIcons(const IconPair& icons) const { SetIcons(window_, icons, icons_); }

    static std::vector<FormWindow*>& Live()
    {
        static std::vector<FormWindow*> forms;
        return forms;
    }

private:
    static void RegisterWindowClass();
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam);
    void RestoreFocus() const;
    void Place() const;
    void RemakeFont();
    void ScaleTo(UINT dpi);

    FormEvents& events_;
    HWND window_ = nullptr;
    // The scale the window is laid out at: the display's it is on.
    UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
    // As the toolkit gave them, at 96 dpi, for a change of scale.
    std::optional<WindowPlace> place_;
    std::wstring face_;
    int fontHeight_ = 0;
    HFONT font_ = nullptr;
    IconPair icons_;
    // As the window system last said: shown or hidden, minimised or not.
    bool shown_ = false;
    bool minimized_ = false;
    HMONITOR display_ = nullptr;
    // The control that had the focus when the window was last left.
    HWND lastFocus_ = nullptr;
};

void FormWindow::RegisterWindowClass()
{
    static const bool registered = [] {
        WNDCLASSEXW form{};
        form.cbSize = sizeof form;
        form.style = CS_DBLCLKS;
        form.lpfnWndProc = &FormWindow::Procedure;
        form.hInstance = GetModuleHandleW(nullptr);
        form.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
        // Forms have the face colour of buttons, not the lighter window colour.
        form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        form.lpszClassName = kFormClass;
        return RegisterClassExW(&form) != 0;
    }();
    if (!registered)
        throw Exception("cannot register the window class (error " + std::to_string(GetLastError()) + ")");
}

FormWindow::FormWindow(FormEvents& events) : events_(events)
{
    RegisterWindowClass();
    // WS_CLIPCHILDREN: the form's background is not painted under its
    // controls, so a label rewritten every frame does not flicker.
    window_ = CreateWindowExW(0, kFormClass, L"", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    if (!window_)
        throw Exception("cannot create a window (error " + std::to_string(GetLastError()) + ")");
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetPropW(window_, kFormProperty, this);
    dpi_ = SystemDpi(window_);
    ShowIcons(ApplicationIcons());
    Live().push_back(this);
}

FormWindow::~FormWindow()
{
    std::erase(Live(), this);
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    RemovePropW(window_, kFormProperty);
    DestroyWindow(window_);
    if (font_)
        DeleteObject(font_);
    Release(icons_);
}

void FormWindow::SetPlace(const WindowPlace& place)
{
    place_ = place;
    Place();
}

// The client area is the size given, scaled; the frame around it is the
// system's at the scale, whatever its caption and borders measure.
void FormWindow::Place() const
{
    if (!place_)
        return;
    const RECT frame = Frame(window_, dpi_);
    SetWindowPos(window_, nullptr, ToDevice(window_, place_->left), ToDevice(window_, place_->top),
                 ToDevice(window_, place_->clientWidth) + static_cast<int>(frame.left + frame.right),
                 ToDevice(window_, place_->clientHeight) + static_cast<int>(frame.top + frame.bottom),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindow::SetFont(std::u16string_view face, int pixelHeight)
{
    face_ = ChooseFace(Wide(face));
    fontHeight_ = pixelHeight;
    RemakeFont();
}

void FormWindow::RemakeFont()
{
    HFONT font = MakeFont(face_, ToDevice(window_, fontHeight_));
    if (!font)
        throw Exception("cannot create the font");
    HFONT previous = std::exchange(font_, font);
    for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (previous)
        DeleteObject(previous);
}

// Everything the toolkit placed in 96-dpi pixels is placed again: the font
// first, since a list's rows and a label's size follow it.
void FormWindow::ScaleTo(UINT dpi)
{
    if (dpi == 0 || dpi == dpi_)
        return;
    dpi_ = dpi;
    if (font_)
        RemakeFont();
    for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (ChildWindow* own = ChildWindow::Of(child))
            own->ScaleChanged();
}

void FormWindow::SetIcon(const std::string& name)
{
    IconPair loaded = LoadIcons(name);
    if (!loaded.big && !loaded.small)
        return;
    SetIcons(window_, loaded);
    Release(icons_);
    icons_ = loaded;
}

void FormWindow::SetTabOrder(const std::vector<NativeControl*>& controls)
{
    // Tab visits the controls that take the focus in the z-order: the ordered
    // ones go first, in their order.
    HWND previous = HWND_TOP;
    for (NativeControl* control : controls) {
        HWND child = ChildOf(*control).Handle();
        SetWindowPos(child, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = child;
    }
    // A control that names another goes back just before it.
    for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (const ChildWindow* own = ChildWindow::Of(child); own && own->Names())
            own->GoBefore(own->Names());
}

void FormWindow::RestoreFocus() const
{
    HWND target = lastFocus_;
    if (!target || !IsWindow(target) || !IsChild(window_, target) || !IsWindowEnabled(target)
        || !IsWindowVisible(target))
        target = GetNextDlgTabItem(window_, nullptr, FALSE);
    if (target)
        ::SetFocus(target);
}

LRESULT CALLBACK FormWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* form = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return form ? form->Receive(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT FormWindow::Receive(UINT message, WPARAM wParam, LPARAM lParam)
{
    // A notification goes back to the control that sent it, which alone
    // knows what it means.
    auto ownChild = [this](HWND child) {
        ChildWindow* found = ChildWindow::Of(child);
        return found && GetParent(child) == window_ ? found : nullptr;
    };
    switch (message) {
    case WM_COMMAND:
        if (ChildWindow* child = ownChild(reinterpret_cast<HWND>(lParam));
            child && LOWORD(wParam) == GetDlgCtrlID(child->Handle())) {
            child->OnCommand(HIWORD(wParam));
            return 0;
        }
        break;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (ChildWindow* child = ownChild(item->hwndItem); child && child->OnDrawItem(*item))
            return TRUE;
        break;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
        if (ChildWindow* child = ownChild(reinterpret_cast<HWND>(lParam)))
            if (const auto brush = child->OnControlColor(reinterpret_cast<HDC>(wParam)))
                return reinterpret_cast<LRESULT>(*brush);
        break;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_GETDPISCALEDSIZE: {
        // Asked before a move to a display of another scale: the client area
        // grows with the scale, the frame is the system's at the new one.
        const UINT dpi = static_cast<UINT>(wParam);
        auto* size = reinterpret_cast<SIZE*>(lParam);
        RECT client{};
        if (!size || dpi == 0 || !GetClientRect(window_, &client))
            break;
        const RECT frame = Frame(window_, dpi);
        size->cx = MulDiv(client.right, static_cast<int>(dpi), static_cast<int>(dpi_)) + frame.left + frame.right;
        size->cy = MulDiv(client.bottom, static_cast<int>(dpi), static_cast<int>(dpi_)) + frame.top + frame.bottom;
        return TRUE;
    }
    case WM_DPICHANGED:
        // The window has reached a display of another scale; the system
        // suggests where it goes, at the size asked for just before.
        ScaleTo(HIWORD(wParam));
        if (const auto* suggested = reinterpret_cast<const RECT*>(lParam))
            SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                         suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    case WM_PARENTNOTIFY:
        if (LOWORD(wParam) == WM_DESTROY && reinterpret_cast<HWND>(lParam) == lastFocus_)
            lastFocus_ = nullptr;
        break;
    case WM_WINDOWPOSCHANGED:
        // Moved onto another display (dragged, or put there): its rate is
        // another. Passed on, for the WM_MOVE and WM_SIZE that follow.
        if (const HMONITOR display = DisplayOf(window_); display != display_) {
            display_ = display;
            events_.DisplayChanged();
        }
        break;
    case WM_DISPLAYCHANGE:
        // A display's mode changed: its rate may be another.
        events_.DisplayChanged();
        break;
    case WM_SHOWWINDOW:
        // Sent before the window shows or hides: what is due is delivered
        // before the window is first drawn.
        shown_ = wParam != FALSE;
        events_.SeenMayHaveChanged(shown_);
        break;
    case WM_SIZE:
        if (wParam == SIZE_MINIMIZED || wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) {
            minimized_ = wParam == SIZE_MINIMIZED;
            events_.SeenMayHaveChanged(shown_ && !minimized_);
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(window_, focus))
                lastFocus_ = focus;
        } else if (!HIWORD(wParam)) {
            RestoreFocus();
        }
        return 0;
    case WM_SETFOCUS:
        RestoreFocus();
        return 0;
    case WM_CLOSE:
        // The window stays until its form goes: the form decides what a
        // close means.
        events_.Closed();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

const FormWindow& Of(const NativeForm& form)
{
    return static_cast<const FormWindow&>(form);
}

}  // namespace

HWND Handle(const NativeForm& form)
{
    return Of(form).Handle();
}

HFONT Font(const NativeForm& form)
{
    return Of(form).Font();
}

UINT Dpi(HWND window)
{
    HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
    if (const auto* form = root ? static_cast<const FormWindow*>(GetPropW(root, kFormProperty)) : nullptr)
        return form->Dpi();
    return SystemDpi(window);
}

HWND FormHandle(const NativeForm* form)
{
    return form ? static_cast<const FormWindow*>(form)->Handle() : nullptr;
}

void SetEveryFormsIcon(const std::string& name)
{
    IconPair loaded = LoadIcons(name);
    if (!loaded.big && !loaded.small)
        return;
    IconPair previous = std::exchange(ApplicationIcons(), loaded);
    for (const FormWindow* form : FormWindow::Live())
        form->ShowIcons(loaded);
    Release(previous);
}

}  // namespace platform::win32

std::unique_ptr<platform::NativeForm> platform::MakeNativeForm(FormEvents& events)
{
    return std::make_unique<win32::FormWindow>(events);
}
