#include "platform/Form.h"

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Exception.h"
#include "platform/win32/Native.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

platform::NativeForm* FormOf(HWND window)
{
    return reinterpret_cast<platform::NativeForm*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

platform::NativeControl* ControlOf(HWND window)
{
    if (!window)
        return nullptr;
    auto* native = reinterpret_cast<platform::NativeControl*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Only our controls carry an identifier from this range with a pointer.
    const int id = GetDlgCtrlID(window);
    return native && id >= platform::win32::kFirstControlId && native->id == id ? native : nullptr;
}

HWND FirstTabStop(HWND form)
{
    return GetNextDlgTabItem(form, nullptr, FALSE);
}

void RestoreFocus(platform::NativeForm& form)
{
    HWND target = form.lastFocus;
    if (!target || !IsWindow(target) || !IsChild(form.window, target) || !IsWindowEnabled(target)
        || !IsWindowVisible(target))
        target = FirstTabStop(form.window);
    if (target)
        SetFocus(target);
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    platform::NativeForm* form = FormOf(window);
    if (!form)
        return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_COMMAND: {
        platform::NativeControl* native = ControlOf(reinterpret_cast<HWND>(lParam));
        if (!native || LOWORD(wParam) != native->id)
            break;
        if (native->kind == platform::NativeControl::Kind::Button && HIWORD(wParam) == BN_CLICKED) {
            auto* button = static_cast<TButton*>(native->control);
            if (Application)
                Application->DispatchInput(button->OnClick);
            else if (button->OnClick)
                button->OnClick();
        } else if (native->kind == platform::NativeControl::Kind::Edit && HIWORD(wParam) == EN_CHANGE) {
            platform::win32::EditChanged(*static_cast<TEdit*>(native->control));
        }
        return 0;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        platform::NativeControl* native = ControlOf(item->hwndItem);
        if (native && native->kind == platform::NativeControl::Kind::ListBox) {
            platform::win32::DrawListRow(*static_cast<TListBox*>(native->control), *item);
            return TRUE;
        }
        break;
    }
    case WM_SIZE:
        form->minimized = wParam == SIZE_MINIMIZED;
        platform::win32::FormVisibilityChanged(*form);
        break;
    case WM_SHOWWINDOW:
        // Sent before the window shows or hides: a due tick is delivered
        // before it is first drawn.
        form->shown = wParam != FALSE;
        platform::win32::FormVisibilityChanged(*form);
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(window, focus))
                form->lastFocus = focus;
        } else if (!HIWORD(wParam)) {
            RestoreFocus(*form);
        }
        return 0;
    case WM_SETFOCUS:
        RestoreFocus(*form);
        return 0;
    case WM_CLOSE:
        // The window stays until its form goes; the main form's closing
        // ends the event loop.
        ShowWindow(window, SW_HIDE);
        if (Application && Application->MainForm() == form->form)
            PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterFormClass(HINSTANCE instance)
{
    static const bool registered = [instance] {
        WNDCLASSEXA form{};
        form.cbSize = sizeof form;
        form.style = CS_DBLCLKS;
        form.lpfnWndProc = FormProc;
        form.hInstance = instance;
        form.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
        // Forms have the face colour of buttons.
        form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        form.lpszClassName = platform::win32::kFormClass;
        return RegisterClassExA(&form) != 0;
    }();
    (void)registered;
}

}  // namespace

namespace platform::win32 {

HWND Handle(const TForm& form)
{
    return form.Native().window;
}

HFONT Font(const TForm& form)
{
    return form.Native().font;
}

void RegisterControl(NativeForm& form, TControl& control)
{
    form.controls.push_back(&control);
}

void UnregisterControl(NativeForm& form, TControl& control)
{
    std::erase(form.controls, &control);
    if (form.lastFocus == control.Native().window)
        form.lastFocus = nullptr;
}

}  // namespace platform::win32

TForm::TForm() : native_(std::make_unique<platform::NativeForm>())
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    RegisterFormClass(instance);
    native_->form = this;
    // WS_CLIPCHILDREN: the form's background is not painted under its
    // controls, so a label rewritten every frame does not flicker.
    native_->window = CreateWindowExA(0, platform::win32::kFormClass, "", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                      instance, nullptr);
    if (!native_->window)
        throw Exception("cannot create a window (error " + std::to_string(GetLastError()) + ")");
    SetWindowLongPtrA(native_->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(native_.get()));
    if (Application) {
        const auto& app = Application->Native();
        if (app.bigIcon)
            SendMessageA(native_->window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(app.bigIcon));
        if (app.smallIcon)
            SendMessageA(native_->window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(app.smallIcon));
    }
}

TForm::~TForm()
{
    DestroyComponents();
    SetWindowLongPtrA(native_->window, GWLP_USERDATA, 0);
    DestroyWindow(native_->window);
    if (native_->font)
        DeleteObject(native_->font);
    if (native_->bigIcon)
        DestroyIcon(native_->bigIcon);
    if (native_->smallIcon)
        DestroyIcon(native_->smallIcon);
}

void TForm::SetCaption(std::string caption)
{
    caption_ = std::move(caption);
    SetWindowTextA(native_->window, caption_.c_str());
}

// The window rectangle is the outer size: frame and caption included.
void TForm::SetBounds(int left, int top, int width, int height)
{
    SetWindowPos(native_->window, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetBorderWidth(int width)
{
    native_->borderWidth = std::max(0, width);
    for (TControl* control : native_->controls)
        platform::win32::PlaceControl(control->Native());
}

void TForm::SetFontFace(const std::string& face, int pixelHeight)
{
    // A negative height asks for the character height (the em) in pixels,
    // as a Japanese form's "height -12" does; the character set tells the
    // font mapper which face fits when this one is missing.
    HFONT font = CreateFontA(-pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             face.c_str());
    if (!font)
        throw Exception("cannot create the font");
    HFONT previous = std::exchange(native_->font, font);
    for (TControl* control : native_->controls) {
        SendMessageA(control->Native().window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        platform::win32::PlaceControl(control->Native());
    }
    if (previous)
        DeleteObject(previous);
}

void TForm::SetIcon(const std::string& name)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    auto load = [&](int size) {
        return static_cast<HICON>(LoadImageA(instance, name.c_str(), IMAGE_ICON, size, size, 0));
    };
    HICON big = load(GetSystemMetrics(SM_CXICON));
    HICON small = load(GetSystemMetrics(SM_CXSMICON));
    if (big)
        SendMessageA(native_->window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (small)
        SendMessageA(native_->window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    if (big && native_->bigIcon)
        DestroyIcon(native_->bigIcon);
    if (small && native_->smallIcon)
        DestroyIcon(native_->smallIcon);
    if (big)
        native_->bigIcon = big;
    if (small)
        native_->smallIcon = small;
}

void TForm::ApplyTabOrder(const std::vector<TControl*>& controls)
{
    // The keyboard visits the controls that take the focus in z-order: the
    // ordered ones go first, in their order.
    HWND previous = HWND_TOP;
    for (TControl* control : controls) {
        HWND window = control->Native().window;
        SetWindowPos(window, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = window;
    }
    // A label goes just before the control it names: that is where a screen
    // reader looks for the name of a field.
    for (TControl* control : native_->controls) {
        const platform::NativeControl& native = control->Native();
        if (!native.focusControl)
            continue;
        HWND named = native.focusControl->Native().window;
        HWND before = GetWindow(named, GW_HWNDPREV);
        if (before != native.window)
            SetWindowPos(native.window, before ? before : HWND_TOP, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}
