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
