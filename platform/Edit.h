#pragma once

#include "platform/ToolkitOnly.h"

#include "platform/Control.h"
#include "platform/FieldRule.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A one-line field of narrow text, by the rule of platform::FieldAfter: no
// line breaks or other control characters (a tab enters as a blank), nothing
// without a CP932 form, and at most MaxLength bytes of CP932, a double-byte
// character counting two. Of what its user brings, what fits is kept, and
// what is left out is told with the system's warning sound.
class TEdit : private platform::EditEvents, public TControl {
public:
    explicit TEdit(TForm* owner);

    // Throws Exception should the field hold what has no CP932 form (only a
    // backend that broke the rule could make it so).
    std::string Text() const;
    // Replaced by what the rule keeps of the text, quietly: a text none of
    // which the field takes leaves it as it was.
    void SetText(const std::string& text);
    // Empties the field as the user's own deleting would: what the field
    // offers to undo stays.
    void Clear();
    // In bytes; 0 means no limit, and so does a negative length.
    int MaxLength() const { return maxBytes_; }
    void SetMaxLength(int bytes);

private:
    std::optional<platform::FieldText> Judge(std::u16string_view before, std::u16string_view proposed,
                                             int cursor) const override;
    platform::NativeEdit& Field() const { return static_cast<platform::NativeEdit&>(Native()); }

    int maxBytes_ = 0;
    bool settingText_ = false;
};
