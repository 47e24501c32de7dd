#pragma once

#include "platform/ToolkitOnly.h"

#include "platform/Backend.h"
#include "platform/Component.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TControl;

namespace platform {

// The frame a form's outer size is drawn around, at 96 dpi: sizing borders
// of 4 pixels all round, and a caption of 19 above the top one.
inline constexpr int kClassicBorder = 4;
inline constexpr int kClassicCaption = 19;

// Where a form given those outer bounds goes: its frame's corner where the
// bounds put it, and the client area the classic frame leaves inside them.
// Frames differ from desktop to desktop (a thicker caption, a title bar the
// toolkit draws, none at all); the client area is what the controls were
// placed in, so it is the one kept.
WindowPlace PlaceInsideClassicFrame(const Bounds& outer);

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

    // Position and outer size, frame included, for the classic frame: the
    // window keeps the client area that frame leaves inside them, whatever
    // frame the desktop gives it (see PlaceInsideClassicFrame).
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

    // Told whenever the window may have come into view or gone out of it,
    // and when it went to another display or its display changed its rate.
    class SeenListener {
    public:
        virtual void SeenMayHaveChanged(bool aboutToPaint) = 0;
        virtual void DisplayChanged() {}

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
    void DisplayChanged() override;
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
