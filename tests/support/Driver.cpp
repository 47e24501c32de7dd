// The window driver's words that are the same on every backend.
#include "tests/support/Driver.h"

namespace driver {

// Decodes UTF-8 by hand, counts beeps by standing in for the current listener, and keeps what each
// modal showed while handing file dialogs their queued answers, first in, first out.
std::u16string Utf16(std::string_view utf8)
{
    std::u16string wide;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. E3 81 82
        // gives 3, then 0x3042.
        char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + k < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += static_cast<size_t>(length);
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600, hence the pair D83D DE00.
            c -= 0x10000;
            wide += static_cast<char16_t>(0xD800 + (c >> 10));
            wide += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            wide += static_cast<char16_t>(c);
        }
    }
    return wide;
}

Beeps::Beeps() : previous_(platform::SetBeepListener([this] { ++count_; })) {}

Beeps::~Beeps()
{
    // Nested counters must end in reverse order, or a stale listener is put back.
    platform::SetBeepListener(std::move(previous_));
}

std::vector<std::string> ModalAnswers::Texts() const
{
    std::vector<std::string> texts;
    for (const Box& box : boxes_)
        texts.push_back(box.text);
    return texts;
}

void ModalAnswers::Shown(Box box)
{
    // Runs before the box is stored, so Texts() called from whileOpen lacks it.
    if (whileOpen)
        whileOpen();
    boxes_.push_back(std::move(box));
}

ModalAnswers::FileAnswer ModalAnswers::Shown(FileDialog dialog)
{
    fileDialogs_.push_back(std::move(dialog));
    if (fileAnswers_.empty())
        return {};
    FileAnswer answer = std::move(fileAnswers_.front());
    fileAnswers_.pop_front();
    return answer;
}

}  // namespace driver
