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

// Line breaks and the other control characters (DEL among them) are dropped,
// as single-line fields in web browsers drop pasted breaks: "lap 1" copied
// with its line end pastes as "lap 1". A tab becomes a blank, so that words
// copied from two cells stay apart. The cursor keeps its place among the
// characters that stay.
//
// What is left is refused whole when a character of it has no CP932 form or
// when its CP932 form is longer than maxBytes (0: no limit), a double-byte
// character counting two: a field refuses a change rather than take part of
// it.
std::optional<FieldText> FieldAfter(std::u16string_view proposed, int cursor, int maxBytes);

// What the field drops (a tab aside, which it makes a blank): line breaks and
// the other characters below the blank, and DEL.
constexpr bool IsControlCharacter(char16_t c)
{
    return c < 0x20 || c == 0x7F;
}

}  // namespace platform
