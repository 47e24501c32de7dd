// The window driver over Win32: everything is a real message to the real
// window, taken through the event loop's own handling. Message boxes are the
// system's MessageBoxW, seen and answered by hooks once their modal loop
// runs; the file dialogs are answered at the one place the backend hands its
// request to the system (platform::win32::SetFileDialogRunner), so a test
// sees the request exactly as the system would get it.
#include "tests/support/Driver.h"

#include "platform/Cp932.h"
#include "tests/support/win32/Native.h"
#include "tests/support/win32/AccessibleText.h"

#include <cderr.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>

namespace driver {

namespace {

using platform::win32::Handle;

std::u16string_view U16(std::wstring_view text)
{
    return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

std::wstring Wide(std::u16string_view text)
{
    return {text.begin(), text.end()};
}

// Narrow text of what a window shows; a character with no CP932 form (such
// as the replacement character a byte that did not decode shows as) reads '?'.
std::string Narrow(std::u16string_view text)
{
    if (auto whole = platform::ToCp932(text))
        return *std::move(whole);
    std::string narrow;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t length = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() ? 2 : 1;
        narrow += platform::ToCp932(text.substr(i, length)).value_or("?");
        i += length - 1;
    }
    return narrow;
}

std::u16string Text(HWND window)
{
    std::wstring text(static_cast<size_t>(std::max(GetWindowTextLengthW(window), 0)) + 1, L'\0');
    text.resize(static_cast<size_t>(std::max(GetWindowTextW(window, text.data(), static_cast<int>(text.size())), 0)));
    return std::u16string(U16(text));
}

std::wstring ClassName(HWND window)
{
    wchar_t name[64] = {};
    return GetClassNameW(window, name, static_cast<int>(std::size(name))) ? name : L"";
}

bool IsClass(HWND window, const wchar_t* name)
{
    return lstrcmpiW(ClassName(window).c_str(), name) == 0;
}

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

// A key pressed and let go over the window, as the keyboard gives it: the
// event loop makes the character of it, with the modifiers held meanwhile.
void Keystroke(HWND window, UINT key, std::initializer_list<UINT> held = {}, bool extended = false)
{
    BYTE before[256] = {};
    GetKeyboardState(before);
    BYTE state[256];
    std::copy(std::begin(before), std::end(before), std::begin(state));
    for (UINT modifier : held)
        state[modifier] |= 0x80;
    SetKeyboardState(state);
    const auto scan = static_cast<LPARAM>(MapVirtualKeyW(key, 0 /* MAPVK_VK_TO_VSC */));
    const LPARAM down = 1 | (scan << 16) | (extended ? LPARAM{1} << 24 : 0);
    PostMessageW(window, WM_KEYDOWN, key, down);
    PostMessageW(window, WM_KEYUP, key, down | (LPARAM{3} << 30));
    ProcessEvents();
    SetKeyboardState(before);
}

void PutOnClipboard(HWND owner, std::u16string_view text)
{
    if (!OpenClipboard(owner))
        throw std::runtime_error("the clipboard cannot be opened");
    EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    auto* chars = static_cast<wchar_t*>(GlobalLock(memory));
    std::copy(text.begin(), text.end(), chars);
    chars[text.size()] = L'\0';
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

// What a narrow message carries: bytes of the system's code page, a
// character each; nothing for a character the code page has not got.
std::optional<std::vector<std::string>> AnsiCharacters(std::u16string_view text)
{
    std::vector<std::string> characters;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t length = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() ? 2 : 1;
        const std::wstring character = Wide(text.substr(i, length));
        char bytes[8] = {};
        BOOL usedDefault = FALSE;
        const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, character.data(),
                                             static_cast<int>(character.size()), bytes, sizeof bytes, nullptr,
                                             &usedDefault);
        if (size <= 0 || usedDefault)
            return std::nullopt;
        characters.emplace_back(bytes, static_cast<size_t>(size));
        i += length - 1;
    }
    return characters;
}

bool CarriedNarrow(const std::u16string& text)
{
    return AnsiCharacters(text).has_value();
}

std::pair<DWORD, DWORD> Selection(HWND edit)
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

}  // namespace

void Show(TForm& form)
{
    HWND window = Handle(form);
    form.Show();
    SetForegroundWindow(window);
    SetActiveWindow(window);
    WaitFor([window] {
        HWND focus = GetFocus();
        return IsWindowVisible(window) && GetActiveWindow() == window && (focus == window || IsChild(window, focus));
    });
}

void Hide(TForm& form)
{
    HWND window = Handle(form);
    ShowWindow(window, SW_HIDE);
    WaitFor([window] { return !IsWindowVisible(window); });
}

void Minimize(TForm& form)
{
    HWND window = Handle(form);
    // As the window's minimise box asks for it.
    PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    WaitFor([window] { return IsIconic(window) != FALSE; });
}

void Restore(TForm& form)
{
    HWND window = Handle(form);
    if (!IsWindowVisible(window))
        ShowWindow(window, SW_SHOW);
    if (IsIconic(window))
        PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
    WaitFor([&form] { return Visible(form); });
}

bool Visible(const TForm& form)
{
    HWND window = Handle(form);
    return IsWindowVisible(window) && !IsIconic(window);
}

std::string ShownTitle(const TForm& form)
{
    return Narrow(Text(Handle(form)));
}

platform::Bounds ShownPlace(const TForm& form)
{
    RECT outer{};
    GetWindowRect(Handle(form), &outer);
    return {outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top};
}

Size ClientSize(const TForm& form)
{
    RECT client{};
    GetClientRect(Handle(form), &client);
    return {client.right, client.bottom};
}

std::string OutOfReach(Reach)
{
    return {};
}

void Resize(TForm& form, int width, int height)
{
    HWND window = Handle(form);
    // Where a drag of the frame ends: the system moves the window, and the
    // window is told as it is then.
    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    WaitFor([window, width, height] {
        RECT outer{};
        GetWindowRect(window, &outer);
        return outer.right - outer.left == width && outer.bottom - outer.top == height;
    });
}

void Close(TForm& form)
{
    // As the window's close box asks for it.
    PostMessageW(Handle(form), WM_SYSCOMMAND, SC_CLOSE, 0);
    ProcessEvents();
}

void ProcessEvents()
{
    platform::win32::ProcessMessages();
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        ProcessEvents();
        if (condition())
            return true;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        // Wakes as soon as a message comes; the bound only lets a condition
        // that no message announces be looked at again.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<long long>(left.count(), 20)),
                                  QS_ALLINPUT);
    }
}

void BlockEventLoop(std::chrono::milliseconds duration)
{
    Sleep(static_cast<DWORD>(duration.count()));
}

void Click(TButton& button)
{
    HWND window = Handle(button);
    RECT rect{};
    GetClientRect(window, &rect);
    PostClick(window, {rect.right / 2, rect.bottom / 2});
}

void Type(TEdit& edit, std::string_view utf8)
{
    HWND window = Handle(edit);
    // As the keyboard gives ASCII, one WM_CHAR each; anything else (a kana, a
    // kanji, a control character another program sends) as an input method
    // commits it, one WM_IME_CHAR per UTF-16 unit.
    for (char16_t unit : Utf16(utf8))
        PostMessageW(window, unit >= 0x20 && unit < 0x7F ? WM_CHAR : WM_IME_CHAR, unit, 1);
    ProcessEvents();
}

void Press(TControl& control, Key key)
{
    HWND window = Handle(control);
    if (GetFocus() != window)
        SetFocus(window);
    // The key goes where the focus is: a control that cannot take the focus
    // does not get it.
    HWND focus = GetFocus();
    if (!focus)
        return;
    switch (key) {
    case Key::Enter:
        Keystroke(focus, VK_RETURN);
        // The keypad's, which is the same key with the extended bit.
        Keystroke(focus, VK_RETURN, {}, true);
        return;
    case Key::Escape:
        Keystroke(focus, VK_ESCAPE);
        return;
    case Key::Space:
        Keystroke(focus, VK_SPACE);
        return;
    case Key::Tab:
        Keystroke(focus, VK_TAB);
        return;
    case Key::BackTab:
        Keystroke(focus, VK_TAB, {VK_SHIFT, VK_LSHIFT});
        return;
    case Key::Backspace:
        Keystroke(focus, VK_BACK);
        return;
    case Key::Undo:
        Keystroke(focus, 'Z', {VK_CONTROL, VK_LCONTROL});
        return;
    }
}

void SelectText(TEdit& edit, int start, int end)
{
    SendMessageW(Handle(edit), EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

std::pair<int, int> Selection(const TEdit& edit)
{
    const auto [start, end] = Selection(Handle(edit));
    return {static_cast<int>(start), static_cast<int>(end)};
}

const std::vector<InputWay>& InputWays()
{
    static const std::vector<InputWay> ways = [] {
        std::vector<InputWay> all{
            {"typed: WM_CHAR, a UTF-16 unit each", false,
             [](TEdit& edit, const std::u16string& text) {
                 for (char16_t unit : text)
                     PostMessageW(Handle(edit), WM_CHAR, unit, 1);
                 ProcessEvents();
             },
             {}, true},
            {"input method: WM_IME_CHAR, a UTF-16 unit each", false,
             [](TEdit& edit, const std::u16string& text) {
                 for (char16_t unit : text)
                     PostMessageW(Handle(edit), WM_IME_CHAR, unit, 1);
                 ProcessEvents();
             },
             {}, true},
            // As its user pastes: Ctrl+V.
            {"paste", true,
             [](TEdit& edit, const std::u16string& text) {
                 PutOnClipboard(Handle(edit), text);
                 Keystroke(Handle(edit), 'V', {VK_CONTROL, VK_LCONTROL});
             },
             {}, true},
            {"paste: WM_PASTE, as a menu or another program asks", true,
             [](TEdit& edit, const std::u16string& text) {
                 PutOnClipboard(Handle(edit), text);
                 SendMessageW(Handle(edit), WM_PASTE, 0, 0);
             },
             {}, true},
            {"paste: Shift+Insert", true,
             [](TEdit& edit, const std::u16string& text) {
                 PutOnClipboard(Handle(edit), text);
                 Keystroke(Handle(edit), VK_INSERT, {VK_SHIFT, VK_LSHIFT}, true);
             },
             {}, true},
            {"replace the selection: EM_REPLACESEL", true,
             [](TEdit& edit, const std::u16string& text) {
                 SendMessageW(Handle(edit), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(Wide(text).c_str()));
             },
             {}, true},
            {"another program sets the text: WM_SETTEXT", true,
             [](TEdit& edit, const std::u16string& text) {
                 HWND window = Handle(edit);
                 const std::u16string now = Text(window);
                 const auto [start, end] = Selection(window);
                 const size_t from = std::min<size_t>(start, now.size());
                 const size_t to = std::clamp<size_t>(end, from, now.size());
                 const std::wstring whole = Wide(now.substr(0, from) + text + now.substr(to));
                 SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(whole.c_str()));
             },
             nullptr, false},
        };
        // The same as narrow messages, as a program of narrow text sends them:
        // the system makes UTF-16 of them in its code page.
        all.push_back({"typed: WM_CHAR, narrow, a double-byte character in two", false,
                       [](TEdit& edit, const std::u16string& text) {
                           for (const std::string& character : AnsiCharacters(text).value_or(std::vector<std::string>{}))
                               for (unsigned char byte : character)
                                   SendMessageA(Handle(edit), WM_CHAR, byte, 1);
                       },
                       CarriedNarrow, true});
        all.push_back({"input method: WM_IME_CHAR, narrow, a double-byte character in one", false,
                       [](TEdit& edit, const std::u16string& text) {
                           for (const std::string& character : AnsiCharacters(text).value_or(std::vector<std::string>{})) {
                               WPARAM c = 0;
                               for (unsigned char byte : character)
                                   c = (c << 8) | byte;
                               SendMessageA(Handle(edit), WM_IME_CHAR, c, 1);
                           }
                       },
                       CarriedNarrow, true});
        return all;
    }();
    return ways;
}

namespace {

// What a control showed in the paint a test waits for; a test may wait for
// the paints of several at once.
struct PaintWatch {
    HWND window = nullptr;
    const TControl* control = nullptr;
    std::optional<std::string> shown;
};
std::vector<PaintWatch*> g_paintWatches;

void SeePaint(HWND window, UINT message)
{
    if (message != WM_PAINT)
        return;
    for (PaintWatch* watch : g_paintWatches)
        if (!watch->shown && window == watch->window)
            watch->shown = ShownText(*watch->control);
}

// A paint comes from the queue (WM_PAINT taken by the event loop)...
LRESULT CALLBACK SeeQueuedPaint(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        const auto* message = reinterpret_cast<const MSG*>(lParam);
        SeePaint(message->hwnd, message->message);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// ... or is sent, as UpdateWindow and RedrawWindow send it.
LRESULT CALLBACK SeeSentPaint(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HC_ACTION) {
        const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
        SeePaint(message->hwnd, message->message);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

std::optional<std::string> TextAtNextPaint(TControl& control, const std::function<void()>& action)
{
    PaintWatch watch{Handle(control), &control, std::nullopt};
    g_paintWatches.push_back(&watch);
    HHOOK queued = SetWindowsHookExW(WH_GETMESSAGE, SeeQueuedPaint, nullptr, GetCurrentThreadId());
    HHOOK sent = SetWindowsHookExW(WH_CALLWNDPROC, SeeSentPaint, nullptr, GetCurrentThreadId());
    action();
    WaitFor([&watch] { return watch.shown.has_value(); });
    UnhookWindowsHookEx(sent);
    UnhookWindowsHookEx(queued);
    std::erase(g_paintWatches, &watch);
    return watch.shown;
}

void SelectRow(TListBox& list, int row)
{
    HWND window = Handle(list);
    RECT item{};
    RECT client{};
    GetClientRect(window, &client);
    SendMessageW(window, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    if (item.top < client.top || item.bottom > client.bottom) {
        // Scrolled to first, as a user does.
        SendMessageW(window, LB_SETTOPINDEX, static_cast<WPARAM>(row), 0);
        SendMessageW(window, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }
    PostClick(window, {(item.left + item.right) / 2, (item.top + item.bottom) / 2});
}

bool HasFocus(const TControl& control)
{
    return GetFocus() == Handle(control);
}

std::string ShownText(const TControl& control)
{
    // The rows as the list box gives them to whoever reads it.
    if (const auto* list = dynamic_cast<const TListBox*>(&control)) {
        HWND window = Handle(*list);
        const auto rows = static_cast<int>(SendMessageW(window, LB_GETCOUNT, 0, 0));
        std::u16string shown;
        for (int row = 0; row < rows; ++row) {
            if (row > 0)
                shown += u'\n';
            const auto length = SendMessageW(window, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
            std::wstring text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
            const auto copied =
                SendMessageW(window, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
            text.resize(static_cast<size_t>(std::clamp<LRESULT>(copied, 0, length)));
            shown += U16(text);
        }
        return Narrow(shown);
    }
    return Narrow(Text(Handle(control)));
}

namespace {

// What the system's accessibility (MSAA) tells of the control itself, asked
// as a screen reader asks: from outside the window's thread, through the
// object the window gives for its client area, while the event loop runs.
std::string AccessibleText(const TControl& control, testing_support::AccessibleRead read)
{
    HWND window = Handle(control);
    std::atomic<bool> done = false;
    std::u16string text;
    std::thread reader([&] {
        if (SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
            if (const auto answer = testing_support::ReadAccessible(window, read))
                text.assign(answer->begin(), answer->end());
            CoUninitialize();
        }
        done = true;
    });
    WaitFor([&done] { return done.load(); }, std::chrono::seconds(20));
    reader.join();
    return Narrow(text);
}

}  // namespace

std::string AccessibleName(const TControl& control)
{
    return AccessibleText(control, &IAccessible::get_accName);
}

std::string AccessibleDescription(const TControl& control)
{
    return AccessibleText(control, &IAccessible::get_accDescription);
}

Font ShownFont(const TControl& control)
{
    HWND window = Handle(control);
    auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    if (!font)
        font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    LOGFONTW logical{};
    GetObjectW(font, sizeof logical, &logical);
    // The character height (the em) the text is drawn in: the cell's height
    // less the room above the characters.
    HDC dc = GetDC(window);
    HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return {Narrow(U16(logical.lfFaceName)), static_cast<int>(metrics.tmHeight - metrics.tmInternalLeading)};
}

platform::Bounds ShownPlace(const TControl& control)
{
    HWND window = Handle(control);
    RECT rect{};
    GetWindowRect(window, &rect);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

namespace {

ModalAnswers* g_answers = nullptr;

UINT AnswerMessage()
{
    static const UINT message = RegisterWindowMessageW(L"Ketralune.Test.AnswerBox");
    return message;
}

// The title of the window a box or dialog belongs to.
std::string OwnerTitle(HWND owner)
{
    return owner ? Narrow(Text(owner)) : std::string();
}

ModalAnswers::Box ReadBox(HWND box)
{
    ModalAnswers::Box shown;
    shown.caption = Narrow(Text(box));
    shown.owner = OwnerTitle(GetWindow(box, GW_OWNER));
    int buttons = 0;
    bool ok = false;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        if (IsClass(child, L"Button")) {
            ++buttons;
            ok = ok || GetDlgCtrlID(child) == IDOK;
            continue;
        }
        if (!IsClass(child, L"Static"))
            continue;
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
            // The system's shared error icon (IDI_ERROR).
            const auto icon = reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
            shown.errorIcon = shown.errorIcon || (icon && icon == LoadIconW(nullptr, MAKEINTRESOURCEW(32513)));
        } else if (shown.text.empty()) {
            shown.text = Narrow(Text(child));
        }
    }
    shown.okOnly = buttons == 1 && ok;
    return shown;
}

bool IsDialogBox(HWND window)
{
    return ClassName(window) == L"#32770";
}

// A box that has set itself up (its WM_INITDIALOG has returned) is sent a
// word of ours, which reaches the box's own modal loop...
LRESULT CALLBACK SeeBoxes(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* message = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && g_answers && message->message == WM_INITDIALOG && IsDialogBox(message->hwnd))
        PostMessageW(message->hwnd, AnswerMessage(), 0, 0);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// ... where it is read, and closed with its OK button.
LRESULT CALLBACK AnswerBoxes(int code, WPARAM wParam, LPARAM lParam)
{
    auto* message = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && message->message == AnswerMessage()) {
        HWND box = message->hwnd;
        message->message = WM_NULL;
        if (g_answers && IsWindow(box)) {
            g_answers->Shown(ReadBox(box));
            PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

std::vector<std::string> FilterNames(const wchar_t* filter)
{
    std::vector<std::string> names;
    // Pairs of a name and its patterns, each ended by a NUL; a second NUL ends them.
    while (filter && *filter) {
        const std::wstring_view name(filter);
        const wchar_t* patterns = filter + name.size() + 1;
        if (!*patterns)
            break;
        names.push_back(Narrow(U16(name)));
        filter = patterns + std::wstring_view(patterns).size() + 1;
    }
    return names;
}

}  // namespace

struct ModalAnswers::Hook {
    HHOOK seeBoxes = nullptr;
    HHOOK answerBoxes = nullptr;
    platform::win32::FileDialogRunner previous;
};

ModalAnswers::ModalAnswers() : hook_(std::make_unique<Hook>())
{
    if (g_answers)
        throw std::logic_error("one ModalAnswers at a time");
    g_answers = this;
    hook_->seeBoxes = SetWindowsHookExW(WH_CALLWNDPROCRET, SeeBoxes, nullptr, GetCurrentThreadId());
    hook_->answerBoxes = SetWindowsHookExW(WH_GETMESSAGE, AnswerBoxes, nullptr, GetCurrentThreadId());
    hook_->previous = platform::win32::SetFileDialogRunner(
        [this](OPENFILENAMEW& request, bool save) -> platform::win32::FileDialogResult {
            FileDialog dialog;
            dialog.save = save;
            dialog.defaultExt = request.lpstrDefExt ? Narrow(U16(request.lpstrDefExt)) : std::string();
            dialog.filterNames = FilterNames(request.lpstrFilter);
            dialog.mustExist = (request.Flags & OFN_FILEMUSTEXIST) != 0;
            dialog.asksBeforeOverwriting = (request.Flags & OFN_OVERWRITEPROMPT) != 0;
            dialog.owner = OwnerTitle(request.hwndOwner);
            const std::optional<std::string> answer = Shown(std::move(dialog)).fileName;
            if (!answer)
                return {};
            // The name is given as the program takes file names: UTF-8.
            std::wstring name(answer->size(), L'\0');
            name.resize(static_cast<size_t>(std::max(
                MultiByteToWideChar(CP_UTF8, 0, answer->data(), static_cast<int>(answer->size()), name.data(),
                                    static_cast<int>(name.size())),
                0)));
            if (name.size() + 1 > request.nMaxFile)
                return {false, FNERR_BUFFERTOOSMALL};
            std::copy(name.begin(), name.end(), request.lpstrFile);
            request.lpstrFile[name.size()] = L'\0';
            return {true, 0};
        });
}

ModalAnswers::~ModalAnswers()
{
    platform::win32::SetFileDialogRunner(std::move(hook_->previous));
    if (hook_->answerBoxes)
        UnhookWindowsHookEx(hook_->answerBoxes);
    if (hook_->seeBoxes)
        UnhookWindowsHookEx(hook_->seeBoxes);
    g_answers = nullptr;
}

}  // namespace driver
