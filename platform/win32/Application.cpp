#include "platform/Application.h"

#include "platform/Timer.h"
#include "platform/win32/Native.h"

#include <stdexcept>

namespace {

bool g_running = false;

// The timers' window: a message-only window, so that no form has to exist
// for a timer to tick.
LRESULT CALLBACK TimerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

constexpr const char kTimerClass[] = "KetraluneTimers";

HWND OurForm(HWND window)
{
    HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
    char name[32] = {};
    if (!root || !GetClassNameA(root, name, sizeof name) || lstrcmpA(name, platform::win32::kFormClass) != 0)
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

HWND BoxOwner()
{
    HWND active = GetActiveWindow();
    if (active)
        return active;
    if (Application && Application->MainForm()) {
        HWND main = platform::win32::Handle(*Application->MainForm());
        if (IsWindowVisible(main))
            return main;
    }
    return nullptr;
}

int ShowBox(const std::string& text, const std::string& caption, UINT style)
{
    HWND owner = BoxOwner();
    // Without an owner the box still keeps every window of the program from
    // input until it is closed.
    return MessageBoxA(owner, text.c_str(), caption.c_str(), style | (owner ? 0 : MB_TASKMODAL));
}

}  // namespace

namespace platform::win32 {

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

TApplication::TApplication(int&, char**) : native_(std::make_unique<platform::NativeApplication>())
{
    native_->instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA timers{};
    timers.cbSize = sizeof timers;
    timers.lpfnWndProc = TimerWindowProc;
    timers.hInstance = native_->instance;
    timers.lpszClassName = kTimerClass;
    RegisterClassExA(&timers);
    native_->messageWindow = CreateWindowExA(0, kTimerClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                             native_->instance, nullptr);
    Application = this;
}

TApplication::~TApplication()
{
    forms_.clear();
    if (native_->messageWindow)
        DestroyWindow(native_->messageWindow);
    if (Application == this)
        Application = nullptr;
}

void TApplication::Initialize()
{}

// The version and product name are the executable's version resource, which
// the system shows; nothing is told at run time.
void TApplication::SetVersionInfo(const std::string&, const std::string&, const std::string&)
{}

void TApplication::SetIcon(const std::string& name)
{
    native_->bigIcon = static_cast<HICON>(LoadImageA(native_->instance, name.c_str(), IMAGE_ICON,
                                                     GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    native_->smallIcon = static_cast<HICON>(LoadImageA(
        native_->instance, name.c_str(), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    for (const auto& form : forms_) {
        const auto& native = form->Native();
        if (!native.bigIcon && native_->bigIcon)
            SendMessageA(native.window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(native_->bigIcon));
        if (!native.smallIcon && native_->smallIcon)
            SendMessageA(native.window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(native_->smallIcon));
    }
}

void TApplication::Run()
{
    if (terminated_ || !MainForm())
        return;
    HWND main = MainForm()->Native().window;
    ShowWindow(main, SW_SHOWNORMAL);
    UpdateWindow(main);
    g_running = true;
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        platform::win32::HandleMessage(message);
    g_running = false;
}

void TApplication::Terminate()
{
    terminated_ = true;
    if (g_running)
        PostQuitMessage(0);
}

void TApplication::ShowException(const std::exception& error)
{
    ShowBox(error.what(), title_, MB_OK | MB_ICONERROR);
}

void ShowMessage(const std::string& text)
{
    ShowBox(text, Application ? Application->Title() : std::string(), MB_OK);
}

namespace {

LRESULT CALLBACK TimerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

namespace platform {

// Windows always has its desktop: a window can be opened whenever the
// program runs at all.
std::optional<std::string> DisplayProblem(const std::string&)
{
    return std::nullopt;
}

}  // namespace platform
