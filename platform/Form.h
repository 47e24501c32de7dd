#pragma once

#include "platform/Component.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TControl;

namespace platform {

// A place in pixels at 96 dots per inch: a window's on the screen, frame
// included, or a control's in its form's client area.
struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

class NativeControl;

// What the window system tells a form of its window.
class FormEvents {
public:
    // The window may have come into view or gone out of it (shown, hidden,
    // minimised, restored, exposed). aboutToPaint: it is to be drawn next.
    virtual void SeenMayHaveChanged(bool aboutToPaint) = 0;
    // Its user closed it.
    virtual void Closed() = 0;

protected:
    ~FormEvents() = default;
};

// The window behind a form, as each backend makes it (MakeNativeForm).
class NativeForm {
public:
    virtual ~NativeForm() = default;
    virtual void SetCaption(std::u16string_view caption) = 0;
    virtual void SetBounds(const Bounds& outer) = 0;
    // Every control of the form, made before or after, writes in this face;
    // the height is the characters' own (the em), in pixels.
    virtual void SetFont(std::u16string_view face, int pixelHeight) = 0;
    // An icon the program was built with, by name.
    virtual void SetIcon(const std::string& name) = 0;
    // The keyboard visits the controls that take the focus in this order.
    virtual void SetTabOrder(const std::vector<NativeControl*>& controls) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Shown, not minimised, and exposed where the window system says so.
    virtual bool Seen() const = 0;
};

std::unique_ptr<NativeForm> MakeNativeForm(FormEvents& events);

// The window a modal box or file dialog belongs to, shown over it and keeping
// it from input until closed: the program's active window (a form, or a box
// already open over one), else the form it is opened for while that form is
// shown, else none. Window: a backend's handle of a window.
template <class Window>
Window ModalOwner(Window active, Window form, bool formShown)
{
    if (active)
        return active;
    return formShown ? form : Window{};
}

}  // namespace platform

// A top-level window whose controls sit at fixed pixel positions in its
// client area, inside a plain border of its own. Resizing the window moves no
// control.
class TForm : private platform::FormEvents {
public:
    TForm();
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    // Narrow text.
    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);

    // Position and outer size, frame included, as the user sees the window.
    void SetBounds(int left, int top, int width, int height);
    // A plain inner border around the client area, inside the frame: the
    // controls' places count from inside it.
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int width);
    // The face is narrow text; the height is in pixels.
    void SetFontFace(const std::string& face, int pixelHeight);
    // An icon the program was built with, by name ("ketralune").
    void SetIcon(const std::string& name);

    std::function<void()> OnCreate;
    // Hands the controls their tab order, then runs OnCreate as a handler.
    // Called once the form is constructed.
    void DoCreate();

    void Show();
    // Whether the user can see the window now.
    bool Seen() const;

    // Told whenever the window may have come into view or gone out of it.
    class SeenListener {
    public:
        virtual void SeenMayHaveChanged(bool aboutToPaint) = 0;

    protected:
        ~SeenListener() = default;
    };
    void AddSeenListener(SeenListener* listener);
    void RemoveSeenListener(SeenListener* listener);

    // Runs once the user has closed the window (it is hidden by then).
    void WhenClosed(std::function<void()> closed) { closed_ = std::move(closed); }

    // For the backend and its tests.
    platform::NativeForm& Native() const { return *native_; }

private:
    friend class TComponent;
    friend class TControl;
    void Adopt(TComponent* component);
    void Release(TComponent* component);
    void SetTabOrder(TComponent* control, platform::NativeControl& native, int order);

    void SeenMayHaveChanged(bool aboutToPaint) override;
    void Closed() override;

    struct TabStop {
        int order;
        TComponent* control;
        platform::NativeControl* native;
    };

    std::unique_ptr<platform::NativeForm> native_;
    std::string caption_;
    int borderWidth_ = 0;
    std::vector<TComponent*> components_;
    std::vector<TabStop> tabOrder_;
    std::vector<SeenListener*> seenListeners_;
    std::function<void()> closed_;
};
