#pragma once

#include "platform/ToolkitOnly.h"

#include "platform/Control.h"

#include <memory>
#include <string>

// Static text. Setting the caption it already shows costs nothing, so a clock
// can write it on every tick.
class TLabel : private platform::LabelEvents, public TControl {
public:
    explicit TLabel(TForm* owner);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    // When on, the label takes the size of its caption, now and whenever the
    // caption changes; when off, it keeps the size it has.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool on);
    void SetBounds(int left, int top, int width, int height) override;
    // The control this label names, for screen readers.
    void SetFocusControl(TControl* control);
    // What a screen reader calls it: its own name, else its caption.
    std::u16string SpokenName() const override;
    void CatchUp() override;

private:
    platform::NativeLabel& Label() const { return static_cast<platform::NativeLabel&>(Native()); }
    void Fit();

    std::string caption_;
    bool autoSize_ = false;
};
