#include "platform/win32/Font.h"

#include <algorithm>
#include <iterator>

namespace platform::win32 {
namespace {

int CALLBACK NoteFace(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD, LPARAM faces)
{
    reinterpret_cast<std::vector<FontList::Face>*>(faces)->push_back({font->lfFaceName, metrics->tmPitchAndFamily});
    return 1;
}

class SystemFonts : public FontList {
public:
    SystemFonts() : dc_(GetDC(nullptr)) {}
    ~SystemFonts() override { ReleaseDC(nullptr, dc_); }
    SystemFonts(const SystemFonts&) = delete;
    SystemFonts& operator=(const SystemFonts&) = delete;

    std::vector<Face> Faces(BYTE charSet, const std::wstring& name) override
    {
        std::vector<Face> faces;
        if (name.size() >= LF_FACESIZE)
            return faces;
        LOGFONTW wanted{};
        wanted.lfCharSet = charSet;
        name.copy(wanted.lfFaceName, name.size());
        EnumFontFamiliesExW(dc_, &wanted, NoteFace, reinterpret_cast<LPARAM>(&faces), 0);
        return faces;
    }

    // A face that has none draws them as boxes wherever the system links no
    // other face to it.
    bool DrawsJapanese(const std::wstring& face) override
    {
        HFONT font = MakeFont(face, 12);
        if (!font)
            return false;
        HGDIOBJ previous = SelectObject(dc_, font);
        // A hiragana, a katakana, and the first kanji of the common set.
        const wchar_t probe[] = L"あア亜";
        WORD glyphs[3] = {};
        const bool all = GetGlyphIndicesW(dc_, probe, 3, glyphs, GGI_MARK_NONEXISTING_GLYPHS) == 3
                         && std::none_of(std::begin(glyphs), std::end(glyphs), [](WORD g) { return g == 0xFFFF; });
        SelectObject(dc_, previous);
        DeleteObject(font);
        return all;
    }

    std::wstring MessageFace() override
    {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            return {};
        return metrics.lfMessageFont.lfFaceName;
    }

private:
    HDC dc_;
};

}  // namespace

HFONT MakeFont(const std::wstring& face, int deviceHeight)
{
    // A negative height asks for the character height (the em) in pixels.
    // The program is made for a Japanese system: the character set tells
    // the font mapper which face fits should this one be missing after all.
    return CreateFontW(-deviceHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

std::wstring ChooseFace(const std::wstring& asked, FontList& fonts)
{
    const auto has = [&fonts](const std::wstring& face) {
        return !face.empty() && !fonts.Faces(DEFAULT_CHARSET, face).empty();
    };
    if (has(asked))
        return asked;
    const auto fits = [&](const std::wstring& face) { return has(face) && fonts.DrawsJapanese(face); };
    for (const wchar_t* face : {L"Yu Gothic UI", L"Meiryo UI", L"MS UI Gothic", L"ＭＳ Ｐゴシック"})
        if (fits(face))
            return face;
    if (const std::wstring message = fonts.MessageFace(); fits(message))
        return message;
    // The faces of the Japanese character set, proportional ones (as the text
    // of a window is) first; '@' marks a face turned for vertical writing.
    std::vector<std::wstring> proportional;
    std::vector<std::wstring> fixed;
    for (const FontList::Face& face : fonts.Faces(SHIFTJIS_CHARSET, {}))
        if (!face.name.empty() && face.name[0] != L'@')
            // The flag's name says the opposite of what it means: set, the
            // face is proportional.
            ((face.pitchAndFamily & TMPF_FIXED_PITCH) ? proportional : fixed).push_back(face.name);
    for (const auto* list : {&proportional, &fixed})
        for (const std::wstring& face : *list)
            if (fonts.DrawsJapanese(face))
                return face;
    return asked;
}

std::wstring ChooseFace(const std::wstring& asked)
{
    SystemFonts fonts;
    return ChooseFace(asked, fonts);
}

}  // namespace platform::win32
