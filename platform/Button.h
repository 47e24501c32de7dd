#pragma once

#include "platform/ToolkitOnly.h"

#include "platform/Control.h"

#include <functional>
#include <memory>
#include <string>

// A push button. No button is a default button: Enter and Escape press none.
class TButton : private platform::ButtonEvents, public TControl {
public:
    explicit TButton(TForm* owner);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);

    // Runs as a handler of user input: a timer tick that is due comes first.
    std::function<void()> OnClick;

private:
    void Clicked() override;

    std::string caption_;
};
