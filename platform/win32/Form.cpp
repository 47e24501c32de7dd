#include "platform/Form.h"

#include "platform/Exception.h"
#include "platform/win32/Control.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::win32 {
namespace {

struct IconPair {
    HICON big = nullptr;
    HICON small = nullptr;
};

IconPair LoadIcons(const std::string& name)
{
    const std::wstring resource(name.begin(), name.end());
    HINSTANCE instance = GetModuleHandleW(nullptr);
    auto load = [&](int width, int height) {
        return static_cast<HICON>(LoadImageW(instance, resource.c_str(), IMAGE_ICON, width, height, 0));
    };
    return {load(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)),
            load(GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON))};
}

void Release(IconPair& icons)
{
    if (icons.big)
        DestroyIcon(icons.big);
    if (icons.small)
        DestroyIcon(icons.small);
    icons = {};
}

// The application's icons, which every form shows unless it has its own.
IconPair& ApplicationIcons()
{
    static IconPair icons;
    return icons;
}

// Marks a top-level window as a form of ours and leads to it.
constexpr wchar_t kFormProperty[] = L"Ketralune.Form";

// Functions of Windows 10 (1607 and later) that the program uses where the
// system has them: it starts on Windows 7 and 8 as well.
template <class Function>
Function Load(const wchar_t* module, const char* name)
{
    // Through the one function type that converts to any other unwarned.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(module), name)));
}

struct ScaleFunctions {
    UINT(WINAPI* dpiForWindow)(HWND) = Load<UINT(WINAPI*)(HWND)>(L"user32.dll", "GetDpiForWindow");
    BOOL(WINAPI* adjustForDpi)
    (RECT*, DWORD, BOOL, DWORD, UINT) =
        Load<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>(L"user32.dll", "AdjustWindowRectExForDpi");
};

const ScaleFunctions& Scale()
{
    static const ScaleFunctions functions;
    return functions;
}

UINT ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

// The window's own where the system keeps one for each display; else the
// one scale the system has (Windows 7 and 8, where the manifest asks for it).
UINT SystemDpi(HWND window)
{
    if (Scale().dpiForWindow && window)
        if (const UINT dpi = Scale().dpiForWindow(window))
            return dpi;
    return ScreenDpi();
}

// How far the frame (caption and borders) reaches out from the client area
// on each side, for a window of these styles at that scale.
RECT Frame(HWND window, UINT dpi)
{
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
    RECT outer{};
    if (Scale().adjustForDpi) {
        Scale().adjustForDpi(&outer, style, FALSE, exStyle, dpi);
    } else {
        // Only the system's scale is known: its frame, scaled.
        AdjustWindowRectEx(&outer, style, FALSE, exStyle);
        const int system = static_cast<int>(ScreenDpi());
        const int to = static_cast<int>(dpi);
        outer = {MulDiv(outer.left, to, system), MulDiv(outer.top, to, system), MulDiv(outer.right, to, system),
                 MulDiv(outer.bottom, to, system)};
    }
    return {-outer.left, -outer.top, outer.right, outer.bottom};
}

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool HasFace(HDC dc, const std::wstring& face)
{
    if (face.empty() || face.size() >= LF_FACESIZE)
        return false;
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    face.copy(wanted.lfFaceName, face.size());
    bool found = false;
    EnumFontFamiliesExW(dc, &wanted, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

HFONT MakeFont(const std::wstring& face, int deviceHeight)
{
    // A negative height asks for the character height (the em) in pixels.
    // The program is made for a Japanese system: the character set tells
    // the font mapper which face fits should this one be missing after all.
    return CreateFontW(-deviceHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

// Whether the face itself has glyphs for kana and kanji: a face that has
// none draws them as boxes wherever the system links no other face to it.
bool DrawsJapanese(HDC dc, const std::wstring& face)
{
    HFONT font = MakeFont(face, 12);
    if (!font)
        return false;
    HGDIOBJ previous = SelectObject(dc, font);
    // A hiragana, a katakana, and the first kanji of the common set.
    const wchar_t probe[] = L"あア亜";
    WORD glyphs[3] = {};
    const bool all = GetGlyphIndicesW(dc, probe, 3, glyphs, GGI_MARK_NONEXISTING_GLYPHS) == 3
                     && std::none_of(std::begin(glyphs), std::end(glyphs), [](WORD g) { return g == 0xFFFF; });
    SelectObject(dc, previous);
    DeleteObject(font);
    return all;
}

// The faces of the Japanese character set, proportional ones (as the text
// of a window is) first; '@' marks a face turned for vertical writing.
struct JapaneseFaces {
    std::vector<std::wstring> proportional;
    std::vector<std::wstring> fixed;
};

int CALLBACK NoteJapaneseFace(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD, LPARAM faces)
{
    auto& found = *reinterpret_cast<JapaneseFaces*>(faces);
    // The flag's name says the opposite of what it means: set, the face is
    // proportional.
    if (font->lfFaceName[0] != L'@')
        ((metrics->tmPitchAndFamily & TMPF_FIXED_PITCH) ? found.proportional : found.fixed)
            .emplace_back(font->lfFaceName);
    return 1;
}

// The face asked for where the system has it; else one that draws Japanese:
// one of the faces Windows writes its own Japanese in, the face of the
// system's messages, or any face of the Japanese character set.
std::wstring ChooseFace(const std::wstring& asked)
{
    HDC dc = GetDC(nullptr);
    std::wstring chosen = asked;
    const auto fits = [dc, &chosen](const std::wstring& face) {
        if (!HasFace(dc, face) || !DrawsJapanese(dc, face))
            return false;
        chosen = face;
        return true;
    };
    if (!HasFace(dc, asked)) {
        bool found = false;
        for (const wchar_t* face : {L"Yu Gothic UI", L"Meiryo UI", L"MS UI Gothic", L"ＭＳ Ｐゴシック"})
            if (!found)
                found = fits(face);
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (!found && SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            found = fits(metrics.lfMessageFont.lfFaceName);
        if (!found) {
            LOGFONTW japanese{};
            japanese.lfCharSet = SHIFTJIS_CHARSET;
            JapaneseFaces faces;
            EnumFontFamiliesExW(dc, &japanese, NoteJapaneseFace, reinterpret_cast<LPARAM>(&faces), 0);
            for (const auto* list : {&faces.proportional, &faces.fixed})
                for (const std::wstring& face : *list)
                    if (!found)
                        found = fits(face);
        }
    }
    ReleaseDC(nullptr, dc);
    return chosen;
}

// The window behind a form: a top-level window whose children are the
// controls, placed at the pixels they are given, scaled to the display.
class FormWindow : public NativeForm {
public:
    explicit FormWindow(FormEvents& events);
    ~FormWindow() override;

    void SetCaption(std::u16string_view caption) override { SetWindowTextW(window_, Wide(caption).c_str()); }
    void SetBounds(const Bounds& outer) override;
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
    void ShowIcons(const IconPair& icons) const;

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
    std::optional<Bounds> outer_;
    std::wstring face_;
    int fontHeight_ = 0;
    HFONT font_ = nullptr;
    IconPair icons_;
    // As the window system last said: shown or hidden, minimised or not.
    bool shown_ = false;
    bool minimized_ = false;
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

void FormWindow::SetBounds(const Bounds& outer)
{
    outer_ = outer;
    Place();
}

// The window rectangle is the outer size: frame and caption included. At
// 96 dpi it is exactly the size given; at another scale the client area
// that size gives at 96 dpi is scaled, and the frame is the system's at the
// scale, so that the controls, scaled alike, fit the client area as at 96.
void FormWindow::Place() const
{
    if (!outer_)
        return;
    const RECT frame96 = Frame(window_, USER_DEFAULT_SCREEN_DPI);
    const RECT frame = Frame(window_, dpi_);
    const int clientWidth = std::max(0, outer_->width - static_cast<int>(frame96.left + frame96.right));
    const int clientHeight = std::max(0, outer_->height - static_cast<int>(frame96.top + frame96.bottom));
    SetWindowPos(window_, nullptr, ToDevice(window_, outer_->left), ToDevice(window_, outer_->top),
                 ToDevice(window_, clientWidth) + static_cast<int>(frame.left + frame.right),
                 ToDevice(window_, clientHeight) + static_cast<int>(frame.top + frame.bottom),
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
    if (loaded.big)
        SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(loaded.big));
    if (loaded.small)
        SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(loaded.small));
    Release(icons_);
    icons_ = loaded;
}

void FormWindow::ShowIcons(const IconPair& icons) const
{
    if (icons.big && !icons_.big)
        SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons.big));
    if (icons.small && !icons_.small)
        SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons.small));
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

FormWindow& Of(const TForm& form)
{
    return static_cast<FormWindow&>(form.Native());
}

}  // namespace

HWND Handle(const TForm& form)
{
    return Of(form).Handle();
}

HFONT Font(const TForm& form)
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
