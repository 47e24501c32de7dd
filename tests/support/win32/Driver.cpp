// The window driver over Win32: everything is a real message to the real
// window, taken through the event loop's own handling. Message boxes are the
// system's MessageBoxA, seen and answered by a hook once they are set up;
// the file dialogs are answered at the one place the backend hands its
// request to the system (platform::win32::SetFileDialogRunner), so a test
// sees the request exactly as the system would get it.
#include "tests/support/Driver.h"

#include "platform/Controls.h"
#include "platform/win32/Native.h"
#include "tests/support/win32/Win32Support.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace driver {

namespace {

void PostClick(HWND window, POINT inWindow)
{
    // Where the mouse lands in the window: a disabled or hidden control is
    // passed over, and the click goes to what is under it. Only this
    // program's window is hit-tested, so no other program's window that
    // happens to lie on top can take the click.
    HWND form = GetAncestor(window, GA_ROOT);
    POINT point = inWindow;
    MapWindowPoints(window, form, &point, 1);
    HWND target = form;
    for (;;) {
        POINT inTarget = point;
        MapWindowPoints(form, target, &inTarget, 1);
        HWND child = ChildWindowFromPointEx(target, inTarget, CWP_SKIPDISABLED | CWP_SKIPINVISIBLE);
        if (!child || child == target)
            break;
        target = child;
    }
    MapWindowPoints(form, target, &point, 1);
    const LPARAM where = MAKELPARAM(point.x, point.y);
    PostMessageW(target, WM_MOUSEMOVE, 0, where);
    PostMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON, where);
    PostMessageW(target, WM_LBUTTONUP, 0, where);
    ProcessEvents();
}

ModalAnswers* g_answers = nullptr;
HWND g_lastBox = nullptr;

bool IsDialogBox(HWND window)
{
    char name[16] = {};
    return GetClassNameA(window, name, sizeof name) && std::strcmp(name, "#32770") == 0;
}

ModalAnswers::Box ReadBox(HWND box)
{
    ModalAnswers::Box shown;
    shown.caption = win32_support::Text(box);
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[16] = {};
        if (!GetClassNameA(child, name, sizeof name) || _stricmp(name, "Static") != 0)
            continue;
        const LONG style = GetWindowLongA(child, GWL_STYLE);
        if ((style & SS_TYPEMASK) == SS_ICON) {
            // The system's shared error icon (IDI_ERROR), shown.
            const auto icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
            shown.errorIcon = shown.errorIcon
                              || (icon && (style & WS_VISIBLE) && icon == LoadIconA(nullptr, MAKEINTRESOURCEA(32513)));
        } else if (shown.text.empty()) {
            shown.text = win32_support::Text(child);
        }
    }
    return shown;
}

// Seen once the box has set itself up (its WM_INITDIALOG has returned), and
// closed with its OK button.
LRESULT CALLBACK AnswerBoxes(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && g_answers && message->message == WM_INITDIALOG) {
        HWND box = message->hwnd;
        if (box != g_lastBox && IsDialogBox(box)) {
            g_lastBox = box;
            g_answers->Shown(ReadBox(box));
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

struct ModalAnswers::Hook {
    HHOOK hook = nullptr;
    platform::win32::FileDialogRunner previous;
};

ModalAnswers::ModalAnswers() : hook_(std::make_unique<Hook>())
{
    if (g_answers)
        throw std::logic_error("one ModalAnswers at a time");
    g_answers = this;
    g_lastBox = nullptr;
    hook_->hook = SetWindowsHookExA(WH_CALLWNDPROCRET, AnswerBoxes, nullptr, GetCurrentThreadId());
    hook_->previous = platform::win32::SetFileDialogRunner(
        [this](OPENFILENAMEA& request, TFileDialog::Kind kind) -> platform::win32::FileDialogResult {
            FileDialog dialog;
            dialog.save = kind == TFileDialog::Kind::Save;
            dialog.defaultExt = request.lpstrDefExt ? request.lpstrDefExt : "";
            const std::optional<std::string> answer = Shown(dialog);
            if (!answer || answer->size() + 1 > request.nMaxFile)
                return {};
            std::memcpy(request.lpstrFile, answer->c_str(), answer->size() + 1);
            return {true, 0};
        });
}

ModalAnswers::~ModalAnswers()
{
    platform::win32::SetFileDialogRunner(std::move(hook_->previous));
    if (hook_->hook)
        UnhookWindowsHookEx(hook_->hook);
    g_answers = nullptr;
}

std::optional<std::string> ModalAnswers::Shown(FileDialog dialog)
{
    fileDialogs_.push_back(std::move(dialog));
    if (fileAnswers_.empty())
        return std::nullopt;
    std::optional<std::string> answer = std::move(fileAnswers_.front());
    fileAnswers_.pop_front();
    return answer;
}

void Show(TForm& form)
{
    HWND window = platform::win32::Handle(form);
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    SetActiveWindow(window);
    win32_support::WaitFor([window] {
        HWND focus = GetFocus();
        return IsWindowVisible(window) && GetActiveWindow() == window && (focus == window || IsChild(window, focus));
    });
}

void ProcessEvents()
{
    platform::win32::ProcessMessages();
}

void Click(TButton& button)
{
    HWND window = platform::win32::Handle(button);
    RECT rect{};
    GetClientRect(window, &rect);
    PostClick(window, {rect.right / 2, rect.bottom / 2});
}

void Type(TEdit& edit, std::string_view utf8)
{
    HWND window = platform::win32::Handle(edit);
    if (utf8.empty())
        return;
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    // As a keyboard or an input method delivers them: one WM_CHAR per
    // UTF-16 unit, through the event loop.
    for (wchar_t unit : wide)
        PostMessageW(window, WM_CHAR, unit, 1);
    ProcessEvents();
}

void Press(TControl& control, Key key)
{
    HWND window = platform::win32::Handle(control);
    const WPARAM vk = key == Key::Enter ? VK_RETURN : VK_ESCAPE;
    const UINT scan = MapVirtualKeyA(static_cast<UINT>(vk), 0 /* MAPVK_VK_TO_VSC */);
    // The loop translates the key into its character, as for a real key.
    PostMessageW(window, WM_KEYDOWN, vk, static_cast<LPARAM>(1 | (scan << 16)));
    PostMessageW(window, WM_KEYUP, vk, static_cast<LPARAM>(1 | (scan << 16) | (3u << 30)));
    ProcessEvents();
}

void SelectRow(TListBox& list, int row)
{
    HWND window = platform::win32::Handle(list);
    RECT item{};
    RECT client{};
    GetClientRect(window, &client);
    SendMessageA(window, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    if (item.top < client.top || item.bottom > client.bottom) {
        // Scrolled to first, as a user does.
        SendMessageA(window, LB_SETTOPINDEX, static_cast<WPARAM>(row), 0);
        SendMessageA(window, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
    PostClick(window, {(item.left + item.right) / 2, (item.top + item.bottom) / 2});
}

bool HasFocus(const TControl& control)
{
    return GetFocus() == platform::win32::Handle(control);
}

std::string ShownText(const TControl& control)
{
    // A list box of ours holds no text of its own: it draws its items.
    if (const auto* list = dynamic_cast<const TListBox*>(&control)) {
        std::string rows;
        for (const std::string& line : list->Items().Lines()) {
            if (!rows.empty())
                rows += '\n';
            rows += line;
        }
        return rows;
    }
    return win32_support::Text(platform::win32::Handle(control));
}

}  // namespace driver
