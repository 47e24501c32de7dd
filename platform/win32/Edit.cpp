#include "platform/Backend.h"

#include "platform/win32/Control.h"

#include <algorithm>

// Every way text enters an edit control is a message: typed characters
// (WM_CHAR, and WM_IME_CHAR for an input method's), paste (WM_PASTE, Ctrl+V,
// Shift+Insert), EM_REPLACESEL, and WM_SETTEXT from the program or from
// another one. The field's own procedure sees each first and offers the
// judge the text the field would hold; what the judge gives back is what
// the field takes. Anything else that changes the text (an undo, an input
// method writing into the control itself) is judged when the control reports
// the change.
//
// The procedure is a Unicode one: a character arrives as UTF-16 whichever way
// it was sent (the system joins the two bytes of a double-byte character
// sent as narrow WM_CHARs), and whether it fits is the judge's to say, never
// the system code page's.
namespace platform::win32 {
namespace {

std::optional<std::u16string> ClipboardText(HWND owner)
{
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT) || !OpenClipboard(owner))
        return std::nullopt;
    std::optional<std::u16string> text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = U16(chars);
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

class Edit : public Control<NativeEdit> {
public:
    Edit(NativeForm* parent, const EditEvents& events)
        : Control(parent, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT, WS_EX_CLIENTEDGE), keeper_(events)
    {}

    std::u16string Text() const override { return WindowText(window_); }

    void Clear() override
    {
        // As the user's own deleting: what the field offers to undo stays.
        SendMessageW(window_, EM_SETSEL, 0, -1);
        SendMessageW(window_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L""));
    }

    void OnCommand(UINT code) override
    {
        if (code == EN_CHANGE)
            JudgeChange();
    }

protected:
    LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT Character(WPARAM wParam, LPARAM lParam, bool fromKeys);
    void Offer(std::u16string_view offer, BOOL canUndo);
    LRESULT SetWholeText(std::u16string_view text);
    void JudgeChange();
    void Show(const std::u16string& before, size_t from, size_t to, const FieldText& after, BOOL canUndo);
    std::pair<size_t, size_t> Selection() const;

    FieldKeeper keeper_;
    // The first half of a character beyond the basic plane, typed.
    char16_t highSurrogate_ = 0;
    // While the field changes its own text: no change of it is judged again.
    bool changing_ = false;
};

LRESULT Edit::Receive(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CHAR:
        return Character(wParam, lParam, true);
    case WM_IME_CHAR:
        return Character(wParam, lParam, false);
    case WM_KEYDOWN:
        // Shift+Insert pastes.
        if (wParam == VK_INSERT && GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) >= 0) {
            if (const auto pasted = ClipboardText(window_))
                Offer(*pasted, TRUE);
            return 0;
        }
        break;
    case WM_PASTE:
        if (const auto pasted = ClipboardText(window_))
            Offer(*pasted, TRUE);
        return 0;
    case EM_REPLACESEL:
        Offer(lParam ? U16(reinterpret_cast<const wchar_t*>(lParam)) : std::u16string_view(), static_cast<BOOL>(wParam));
        return 0;
    case WM_SETTEXT:
        if (changing_)
            break;
        return SetWholeText(lParam ? U16(reinterpret_cast<const wchar_t*>(lParam)) : std::u16string_view());
    default:
        break;
    }
    return System(message, wParam, lParam);
}

// fromKeys: a key's character (WM_CHAR), where some control characters are
// the control's own commands; an input method commits only text.
LRESULT Edit::Character(WPARAM wParam, LPARAM lParam, bool fromKeys)
{
    const auto c = static_cast<char16_t>(wParam);
    if (fromKeys) {
        switch (c) {
        case 0x08:  // Backspace
        case 0x01:  // Ctrl+A: select all
        case 0x03:  // Ctrl+C: copy
        case 0x18:  // Ctrl+X: cut
        case 0x1A:  // Ctrl+Z: undo
            return System(WM_CHAR, wParam, lParam);
        case 0x16:  // Ctrl+V
            if (const auto pasted = ClipboardText(window_))
                Offer(*pasted, TRUE);
            return 0;
        default:
            break;
        }
    }
    // A character beyond the basic plane comes in two halves.
    if (c >= 0xD800 && c <= 0xDBFF) {
        highSurrogate_ = c;
        return 0;
    }
    std::u16string typed;
    if (c >= 0xDC00 && c <= 0xDFFF && highSurrogate_)
        typed += highSurrogate_;
    highSurrogate_ = 0;
    typed += c;
    // A key's control character (Enter, Escape) enters nothing, quietly, as
    // in the system's own edit control; a tab is offered as it is, and the
    // rule makes it a blank. What an input method commits is all offered,
    // and the rule warns of what it leaves out.
    if (fromKeys && c != u'\t' && IsControlCharacter(c))
        return 0;
    Offer(typed, TRUE);
    return 0;
}

std::pair<size_t, size_t> Edit::Selection() const
{
    DWORD start = 0;
    DWORD end = 0;
    System(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

// The offer in place of the selection, as the judge has it.
void Edit::Offer(std::u16string_view offer, BOOL canUndo)
{
    const std::u16string before = WindowText(window_);
    const auto [start, end] = Selection();
    const size_t from = std::min(start, before.size());
    const size_t to = std::clamp(end, from, before.size());
    std::u16string proposed = before.substr(0, from);
    proposed += offer;
    proposed += before.substr(to);
    const auto after = keeper_.Judge(proposed, static_cast<int>(from + offer.size()));
    if (after)
        Show(before, from, to, *after, canUndo);
}

// Replaces only what differs from the text before, the selection at least,
// as the edit control's own replacing: what it offers to undo stays, and
// the caret lands after what came in.
void Edit::Show(const std::u16string& before, size_t from, size_t to, const FieldText& after, BOOL canUndo)
{
    const std::u16string& text = after.text;
    changing_ = true;
    if (text != before) {
        size_t prefix = 0;
        while (prefix < std::min(from, text.size()) && before[prefix] == text[prefix])
            ++prefix;
        size_t suffix = 0;
        const size_t suffixRoom = std::min(before.size() - to, text.size() - prefix);
        while (suffix < suffixRoom && before[before.size() - 1 - suffix] == text[text.size() - 1 - suffix])
            ++suffix;
        System(EM_SETSEL, prefix, before.size() - suffix);
        const std::wstring middle = Wide(std::u16string_view(text).substr(prefix, text.size() - suffix - prefix));
        System(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(middle.c_str()));
    }
    const auto cursor = static_cast<size_t>(std::clamp(after.cursor, 0, static_cast<int>(text.size())));
    if (Selection() != std::pair(cursor, cursor))
        System(EM_SETSEL, cursor, cursor);
    changing_ = false;
    keeper_.Took(text);
}

LRESULT Edit::SetWholeText(std::u16string_view text)
{
    const auto after = keeper_.Judge(text, static_cast<int>(text.size()));
    if (!after)
        return FALSE;
    changing_ = true;
    const LRESULT set = System(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(after->text).c_str()));
    System(EM_SETSEL, after->cursor, after->cursor);
    changing_ = false;
    keeper_.Took(after->text);
    return set;
}

void Edit::JudgeChange()
{
    if (changing_)
        return;
    const auto instead = keeper_.Changed(WindowText(window_), static_cast<int>(Selection().second));
    if (!instead)
        return;
    changing_ = true;
    System(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(instead->text).c_str()));
    System(EM_SETSEL, instead->cursor, instead->cursor);
    changing_ = false;
}

}  // namespace
}  // namespace platform::win32

std::unique_ptr<platform::NativeEdit> platform::MakeNativeEdit(NativeForm* parent, const EditEvents& events)
{
    return std::make_unique<win32::Edit>(parent, events);
}
