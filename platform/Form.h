#pragma once

#include "platform/Component.h"
#include "platform/Native.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TControl;

// A top-level window whose controls sit at fixed pixel positions in its
// client area. Resizing the window moves no control.
class TForm {
public:
    TForm();
    virtual ~TForm();
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);

    // Position and outer size, frame included, as the user sees the window.
    void SetBounds(int left, int top, int width, int height);
    // A plain inner border around the client area, inside the frame.
    void SetBorderWidth(int width);
    // The face is narrow text; the height is in pixels.
    void SetFontFace(const std::string& face, int pixelHeight);
    // An icon the program was built with, by name ("ketralune").
    void SetIcon(const std::string& name);

    // Keyboard focus visits controls in ascending order.
    void SetTabOrder(TControl* control, int order);

    std::function<void()> OnCreate;
    // Called by the application once the form is constructed.
    void DoCreate();

    // For the backend and its tests.
    platform::NativeForm& Native() const { return *native_; }

private:
    friend class TComponent;
    void Adopt(TComponent* component);
    void Release(TComponent* component);
    // The backend's destructor calls this first: controls go before the
    // window they sit in.
    void DestroyComponents();
    // Hands the controls, in tab order, to the window.
    void ApplyTabOrder(const std::vector<TControl*>& controls);

    std::unique_ptr<platform::NativeForm> native_;
    std::string caption_;
    std::vector<TComponent*> components_;
    std::vector<std::pair<int, TControl*>> tabOrder_;
};
