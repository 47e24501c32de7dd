#pragma once

#include "platform/Control.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

class NativeLabel : public NativeControl {
public:
    // The width and height its text takes in its font, on one line.
    virtual Bounds TextSize() const = 0;
    // The control it names: a screen reader takes its text as that
    // control's name.
    virtual void SetFocusControl(NativeControl* control) = 0;
};

// spokenName: what a screen reader calls the label, asked each time it reads.
std::unique_ptr<NativeLabel> MakeNativeLabel(NativeForm* parent, std::function<std::u16string()> spokenName);

}  // namespace platform

// Static text. Setting the caption it already shows costs nothing, so a clock
// can write it on every tick.
class TLabel : public TControl {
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
    std::u16string SpokenName() const;

private:
    platform::NativeLabel& Label() const { return static_cast<platform::NativeLabel&>(Native()); }
    void Fit();

    std::string caption_;
    bool autoSize_ = false;
};
