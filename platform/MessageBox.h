#pragma once

#include "platform/Form.h"

#include <string_view>

namespace platform {

enum class BoxIcon { None, Error };

// A modal box of the window system with the title, the text, the icon and
// one OK button, centred on the screen. Owned as ModalOwner says, form being
// the form it is opened for; with no owner it still keeps every window of the
// program from input until closed.
void ShowBox(NativeForm* form, std::u16string_view title, std::u16string_view text, BoxIcon icon);

}  // namespace platform
