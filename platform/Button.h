#pragma once

#include "platform/Control.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

// A push button that calls clicked when its user presses it.
std::unique_ptr<NativeControl> MakeNativeButton(NativeForm* parent, std::function<void()> clicked);

}  // namespace platform

// A push button. No button is a default button: Enter and Escape press none.
class TButton : public TControl {
public:
    explicit TButton(TForm* owner);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);

    // Runs as a handler of user input: a timer tick that is due comes first.
    std::function<void()> OnClick;

private:
    std::string caption_;
};
