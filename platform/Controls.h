#pragma once

#include "Form.h"
#include "Strings.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStaticText>
#include <functional>
#include <string>
#include <unordered_map>

// What every control has: an owning form, a place in its client area, and
// the focus and enabled state.
template <class Widget>
class TControl : public Widget {
public:
    explicit TControl(TForm* owner) : Widget(owner->Client()), owner_(owner) {}

    bool Enabled() const { return this->isEnabled(); }
    void SetEnabled(bool on) { this->setEnabled(on); }
    void SetFocus() { this->setFocus(Qt::OtherFocusReason); }
    void SetBounds(int left, int top, int width, int height) { this->setGeometry(left, top, width, height); }
    void SetTabOrder(int order) { owner_->SetTabOrder(this, order); }

private:
    TForm* owner_;
};

// Static text. Its caption is narrow text; setting the text it already shows
// costs nothing, so a clock can write it on every tick.
class TLabel : public TControl<QLabel> {
public:
    explicit TLabel(TForm* owner);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    void SetBounds(int left, int top, int width, int height);
    // When on, the label takes the size of its caption.
    void SetAutoSize(bool on);
    // The control this label names, for screen readers and keyboard users.
    void SetFocusControl(QWidget* control) { setBuddy(control); }

protected:
    // Paints plain one-line text as QLabel does, from glyphs shaped once per
    // text: a clock's label cycles through a few hundred texts, and shaping
    // and laying out the text anew was the larger part of every frame.
    void paintEvent(QPaintEvent* event) override;

private:
    std::string caption_;
    bool autoSize_ = false;
    // Shaped texts; emptied when full or when the font changes.
    std::unordered_map<QString, QStaticText> shaped_;
    QFont shapedFont_;
};

class TButton : public TControl<QPushButton> {
public:
    explicit TButton(TForm* owner);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);

    std::function<void()> OnClick;

private:
    std::string caption_;
};

// A one-line field of narrow text. Line breaks and other control characters
// never enter it (a tab enters as a blank); it refuses input that has no
// CP932 form or that would make the text longer than MaxLength bytes, a
// double-byte character counting two. Every way in obeys this: typing,
// paste, drop, input-method commits, SetText and assistive technologies.
class TEdit : public TControl<QLineEdit> {
public:
    explicit TEdit(TForm* owner);

    std::string Text() const;
    void SetText(const std::string& text);
    void Clear() { clear(); }
    // 0 means no limit.
    int MaxLength() const { return maxBytes_; }
    void SetMaxLength(int bytes) { maxBytes_ = bytes; }

private:
    int maxBytes_ = 0;
    QString accepted_;
};

// A single-selection list over its own TStrings. ItemIndex is the selected
// row, -1 while none is; only the user or SetItemIndex selects one.
class TListBox : public TControl<QListView> {
public:
    explicit TListBox(TForm* owner);

    TStrings& Items() { return items_; }
    const TStrings& Items() const { return items_; }
    int ItemIndex() const;
    void SetItemIndex(int index);
    void Clear() { items_.Clear(); }
    void SetItemHeight(int pixels);

protected:
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    TStrings items_;
};
