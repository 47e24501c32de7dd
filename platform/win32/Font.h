#pragma once

// The font of a form and its controls: the face asked for, or one that draws
// Japanese where the system lacks it.

#include "platform/win32/Native.h"

#include <string>
#include <vector>

namespace platform::win32 {

// What the system's fonts answer when a face is chosen; a test puts in a
// machine of other fonts than its own.
class FontList {
public:
    struct Face {
        std::wstring name;
        // The text metrics' tmPitchAndFamily, as the enumeration gives it.
        BYTE pitchAndFamily;
    };

    virtual ~FontList() = default;
    // The faces of the character set (DEFAULT_CHARSET: of any), only those
    // of that name unless it is empty (EnumFontFamiliesExW).
    virtual std::vector<Face> Faces(BYTE charSet, const std::wstring& name) = 0;
    // Whether the face itself has glyphs for kana and kanji.
    virtual bool DrawsJapanese(const std::wstring& face) = 0;
    // The face of the system's messages; empty where none is set.
    virtual std::wstring MessageFace() = 0;
};

// The face asked for where the system has it; else one that draws Japanese:
// one of the faces Windows writes its own Japanese in, the face of the
// system's messages, or any face of the Japanese character set, proportional
// ones first. The face asked for where none does.
std::wstring ChooseFace(const std::wstring& asked, FontList& fonts);
// On the system's fonts.
std::wstring ChooseFace(const std::wstring& asked);

// The face with characters deviceHeight pixels high; none where the system
// cannot make it.
HFONT MakeFont(const std::wstring& face, int deviceHeight);

}  // namespace platform::win32
