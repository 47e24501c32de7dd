#pragma once

#include "platform/Component.h"
#include "platform/Native.h"
#include "platform/Strings.h"

#include <functional>
#include <memory>
#include <string>

// What every control has: an owning form, a place in its client area, and
// the focus and enabled state. Texts are narrow (CP932) text.
class TControl : public TComponent {
public:
    ~TControl() override;

    bool Enabled() const;
    void SetEnabled(bool on);
    void SetFocus();
    void SetBounds(int left, int top, int width, int height);
    void SetTabOrder(int order);
    // What a screen reader calls the control, and what it says it is for.
    void SetAccessibleName(const std::string& name);
    void SetAccessibleDescription(const std::string& description);

    // For the backend and its tests.
    platform::NativeControl& Native() const { return *native_; }

protected:
    TControl(TForm* owner, std::unique_ptr<platform::NativeControl> native);

private:
    std::unique_ptr<platform::NativeControl> native_;
};

// Static text. Setting the caption it already shows costs nothing, so a clock
// can write it on every tick.
class TLabel : public TControl {
public:
    explicit TLabel(TForm* owner);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    // When on, the label takes the size of its caption.
    void SetAutoSize(bool on);
    // The control this label names, for screen readers and keyboard users.
    void SetFocusControl(TControl* control);

private:
    std::string caption_;
};

// A push button. No button is a default button: Enter and Escape press none.
class TButton : public TControl {
public:
    explicit TButton(TForm* owner);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);

    // Runs through the application's DispatchInput: a timer tick that is due
    // comes first.
    std::function<void()> OnClick;

private:
    std::string caption_;
};

// A one-line field of narrow text. Line breaks and other control characters
// never enter it (a tab enters as a blank); it refuses input that has no
// CP932 form or that would make the text longer than MaxLength bytes, a
// double-byte character counting two. Every way in obeys this: typing,
// paste, drop, input-method commits, SetText and assistive technologies.
class TEdit : public TControl {
public:
    explicit TEdit(TForm* owner);

    std::string Text() const;
    void SetText(const std::string& text);
    // Empties the field as the user's own deleting would: what the field
    // offers to undo stays.
    void Clear();
    // 0 means no limit.
    int MaxLength() const { return maxBytes_; }
    void SetMaxLength(int bytes);

private:
    int maxBytes_ = 0;
};

// A single-selection list over its own TStrings. ItemIndex is the selected
// row, -1 while none is; only the user or SetItemIndex selects one.
class TListBox : public TControl {
public:
    explicit TListBox(TForm* owner);
    // Lets go of the items before they go.
    ~TListBox() override;

    TStrings& Items() { return items_; }
    const TStrings& Items() const { return items_; }
    int ItemIndex() const;
    void SetItemIndex(int index);
    void Clear() { items_.Clear(); }
    void SetItemHeight(int pixels);

private:
    TStrings items_;
};
