#include "platform/Backend.h"

#include "platform/win32/Control.h"

namespace platform::win32 {
namespace {

// SS_NOPREFIX: a caption shows an ampersand as it is.
class Label : public Control<NativeLabel> {
public:
    Label(NativeForm* parent, LabelEvents& events)
        : Control(parent, L"STATIC", SS_LEFT | SS_NOPREFIX), events_(events)
    {}

    // Its text's width and a line's height, in its font.
    Bounds TextSize() const override
    {
        const std::wstring text = Wide(WindowText(window_));
        SIZE size{};
        HDC dc = GetDC(window_);
        auto font = reinterpret_cast<HFONT>(SendMessageW(window_, WM_GETFONT, 0, 0));
        HGDIOBJ previous = font ? SelectObject(dc, font) : nullptr;
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        if (previous)
            SelectObject(dc, previous);
        ReleaseDC(window_, dc);
        return {0, 0, FromDevice(window_, size.cx), FromDevice(window_, metrics.tmHeight)};
    }

    std::optional<std::u16string> AccessibleName() const override { return events_.SpokenName(); }

    void SetFocusControl(NativeControl* control) override
    {
        named_ = control ? ChildOf(*control).Handle() : nullptr;
        if (named_)
            GoBefore(named_);
    }

    HWND Names() const override
    {
        // The control named may have gone before the label.
        return named_ && IsWindow(named_) && GetParent(named_) == GetParent(window_) ? named_ : nullptr;
    }

protected:
    LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // A screen reader reads the text from another process, whenever it
        // likes. The program's own reading, on its own thread, takes the
        // text as it is.
        if ((message == WM_GETTEXT || message == WM_GETTEXTLENGTH) && InSendMessage())
            events_.CatchUp();
        return System(message, wParam, lParam);
    }

private:
    LabelEvents& events_;
    HWND named_ = nullptr;
};

}  // namespace
}  // namespace platform::win32

std::unique_ptr<platform::NativeLabel> platform::MakeNativeLabel(NativeForm* parent, LabelEvents& events)
{
    return std::make_unique<win32::Label>(parent, events);
}
