#pragma once

#include <optional>
#include <string>
#include <string_view>

// The rule of a one-line field of narrow text, whichever way text comes in
// (typing, paste, drop, an input method, an assistive technology, the
// program itself) and on every platform: the window system offers the text
// the field would hold after a change, with the cursor's place in it, and
// gets back what the field holds instead, or a refusal.
namespace platform {

struct FieldText {
    std::u16string text;
    // In UTF-16 units from the start.
    int cursor = 0;
};

struct FieldVerdict {
    // What the field holds after the change. Nothing: none of what came in
    // is taken, and the field keeps what it had, its selection too.
    std::optional<FieldText> after;
    // Some of what came in is left out: the field gives the system's
    // warning sound, as an edit control does when it is full.
    bool refused = false;
};

// What came in is what the text after the change has in place of the text
// before: the text up to the cursor that the two do not share at their
// start, the cursor standing right after what came in (typing, a paste, a
// commit). What the field held and kept stands as it is; only what came in
// is judged, one character after another:
//
// - A tab is a blank, so that words copied from two cells stay apart.
// - A line break ends what comes in: a single-line edit control pastes only
//   the first line. A line end that ends the text (a line copied whole)
//   loses nothing of it and is left out quietly.
// - The other control characters (DEL among them) and what has no CP932
//   form are left out, never stored as a look-alike; the rest is taken.
// - What would take the field past maxBytes of CP932 (0: no limit), a
//   double-byte character counting two, is left out from the first
//   character that does not fit: what fits is kept, and a double-byte
//   character is never split.
//
// The cursor keeps its place among the characters that stay.
FieldVerdict FieldAfter(std::u16string_view before, std::u16string_view proposed, int cursor, int maxBytes);

// What the field leaves out (a tab aside, which it makes a blank): line
// breaks and the other characters below the blank, and DEL.
constexpr bool IsControlCharacter(char16_t c)
{
    return c < 0x20 || c == 0x7F;
}

}  // namespace platform
