#include "platform/Backend.h"

#include "platform/win32/Control.h"

#include <commctrl.h>

namespace platform::win32 {
namespace {

// The form a window belongs to, if it is one of ours.
HWND OurForm(HWND window)
{
    HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
    wchar_t name[32] = {};
    if (!root || !GetClassNameW(root, name, static_cast<int>(std::size(name))) || lstrcmpW(name, kFormClass) != 0)
        return nullptr;
    return root;
}

// Tab and Shift+Tab move the focus in the form's tab order (the z-order of
// its controls that take the focus). The dialog manager's IsDialogMessage
// would do this too, but it also turns Enter and Escape into commands and
// arrow keys into focus moves between buttons; here Enter and Escape reach
// the control as plain keys and do nothing.
bool MoveFocusOnTab(const MSG& message)
{
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB)
        return false;
    if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0)
        return false;
    HWND form = OurForm(message.hwnd);
    if (!form)
        return false;
    HWND focus = GetFocus();
    HWND next = GetNextDlgTabItem(form, focus && IsChild(form, focus) ? focus : nullptr, GetKeyState(VK_SHIFT) < 0);
    if (next) {
        SetFocus(next);
        // As in a dialog: a field reached by the keyboard has its text selected.
        if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
            SendMessageW(next, EM_SETSEL, 0, -1);
    }
    return true;
}

class Application : public NativeApplication {
public:
    Application()
    {
        // The program's manifest asks for the common controls of version 6,
        // whose buttons, fields and lists are registered once their library
        // is set up.
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&controls);
    }

    // The version and product name are the executable's version resource,
    // which the system shows; nothing is told at run time.
    void SetVersionInfo(std::u16string_view, std::u16string_view, std::u16string_view) override {}

    void SetIcon(const std::string& name) override { SetEveryFormsIcon(name); }

    void Run() override
    {
        running_ = true;
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0)
            HandleMessage(message);
        running_ = false;
    }

    void Quit() override
    {
        if (running_)
            PostQuitMessage(0);
    }

private:
    bool running_ = false;
};

}  // namespace

void HandleMessage(MSG& message)
{
    if (MoveFocusOnTab(message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void ProcessMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Left for the loop that is meant to end on it.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        HandleMessage(message);
    }
}

}  // namespace platform::win32

std::unique_ptr<platform::NativeApplication> platform::MakeNativeApplication(int&, char**)
{
    return std::make_unique<win32::Application>();
}

// The sound the user's settings give an edit control that is full.
void platform::SystemBeep()
{
    MessageBeep(MB_OK);
}

// Windows always has its desktop: a window can be opened whenever the program
// runs at all.
std::optional<std::string> platform::DisplayProblem(const std::string&)
{
    return std::nullopt;
}
