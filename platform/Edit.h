#pragma once

#include "platform/Control.h"
#include "platform/FieldRule.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// What the field holds after a change the window system offers: the text it
// would hold and the cursor in it. Nothing means the change is refused and
// the field keeps what it had.
using FieldJudge = std::function<std::optional<FieldText>(std::u16string_view proposed, int cursor)>;

// What a field last took, for a change that the window system has made to
// it already (an undo, an input method writing into the control, a whole
// text set): a change the rule keeps as it is stands; otherwise the field
// shows what the rule makes of it, or else the text it last took.
class FieldKeeper {
public:
    explicit FieldKeeper(FieldJudge judge) : judge_(std::move(judge)) {}

    // What the rule makes of a change offered before it is made.
    std::optional<FieldText> Judge(std::u16string_view proposed, int cursor) const { return judge_(proposed, cursor); }
    // The field now holds this text, as judged.
    void Took(std::u16string text) { accepted_ = std::move(text); }
    // The field holds text, changed already, with the cursor there: nothing
    // when it stands, else what the field shows instead (taken from then on).
    std::optional<FieldText> Changed(std::u16string_view text, int cursor);

private:
    FieldJudge judge_;
    std::u16string accepted_;
};

// A one-line field that puts every change through the judge, whichever way
// it comes: typing, paste, drop, an input method, an assistive technology,
// and SetText.
class NativeEdit : public NativeControl {
public:
    virtual std::u16string Text() const = 0;
    // Empties the field as the user's own deleting would: what the field
    // offers to undo stays.
    virtual void Clear() = 0;
};

std::unique_ptr<NativeEdit> MakeNativeEdit(NativeForm* parent, FieldJudge judge);

}  // namespace platform

// A one-line field of narrow text, by the rule of platform::FieldAfter: no
// line breaks or other control characters (a tab enters as a blank), nothing
// without a CP932 form, and at most MaxLength bytes of CP932, a double-byte
// character counting two.
class TEdit : public TControl {
public:
    explicit TEdit(TForm* owner);

    // Throws Exception should the field hold what has no CP932 form (only a
    // backend that broke the rule could make it so).
    std::string Text() const;
    // Replaced as the rule allows: a text it refuses leaves the field as it was.
    void SetText(const std::string& text);
    // Empties the field as the user's own deleting would: what the field
    // offers to undo stays.
    void Clear();
    // In bytes; 0 means no limit, and so does a negative length.
    int MaxLength() const { return maxBytes_; }
    void SetMaxLength(int bytes);

private:
    platform::NativeEdit& Field() const { return static_cast<platform::NativeEdit&>(Native()); }

    int maxBytes_ = 0;
};
