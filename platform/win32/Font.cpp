#include "platform/win32/Font.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace platform::win32 {
namespace {

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found)
{
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool HasFace(HDC dc, const std::wstring& face)
{
    if (face.empty() || face.size() >= LF_FACESIZE)
        return false;
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    face.copy(wanted.lfFaceName, face.size());
    bool found = false;
    EnumFontFamiliesExW(dc, &wanted, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

// Whether the face itself has glyphs for kana and kanji: a face that has
// none draws them as boxes wherever the system links no other face to it.
bool DrawsJapanese(HDC dc, const std::wstring& face)
{
    HFONT font = MakeFont(face, 12);
    if (!font)
        return false;
    HGDIOBJ previous = SelectObject(dc, font);
    // A hiragana, a katakana, and the first kanji of the common set.
    const wchar_t probe[] = L"あア亜";
    WORD glyphs[3] = {};
    const bool all = GetGlyphIndicesW(dc, probe, 3, glyphs, GGI_MARK_NONEXISTING_GLYPHS) == 3
                     && std::none_of(std::begin(glyphs), std::end(glyphs), [](WORD g) { return g == 0xFFFF; });
    SelectObject(dc, previous);
    DeleteObject(font);
    return all;
}

// The faces of the Japanese character set, proportional ones (as the text
// of a window is) first; '@' marks a face turned for vertical writing.
struct JapaneseFaces {
    std::vector<std::wstring> proportional;
    std::vector<std::wstring> fixed;
};

int CALLBACK NoteJapaneseFace(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD, LPARAM faces)
{
    auto& found = *reinterpret_cast<JapaneseFaces*>(faces);
    // The flag's name says the opposite of what it means: set, the face is
    // proportional.
    if (font->lfFaceName[0] != L'@')
        ((metrics->tmPitchAndFamily & TMPF_FIXED_PITCH) ? found.proportional : found.fixed)
            .emplace_back(font->lfFaceName);
    return 1;
}

}  // namespace

HFONT MakeFont(const std::wstring& face, int deviceHeight)
{
    // A negative height asks for the character height (the em) in pixels.
    // The program is made for a Japanese system: the character set tells
    // the font mapper which face fits should this one be missing after all.
    return CreateFontW(-deviceHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

std::wstring ChooseFace(const std::wstring& asked)
{
    HDC dc = GetDC(nullptr);
    std::wstring chosen = asked;
    const auto fits = [dc, &chosen](const std::wstring& face) {
        if (!HasFace(dc, face) || !DrawsJapanese(dc, face))
            return false;
        chosen = face;
        return true;
    };
    if (!HasFace(dc, asked)) {
        bool found = false;
        for (const wchar_t* face : {L"Yu Gothic UI", L"Meiryo UI", L"MS UI Gothic", L"ＭＳ Ｐゴシック"})
            if (!found)
                found = fits(face);
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (!found && SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            found = fits(metrics.lfMessageFont.lfFaceName);
        if (!found) {
            LOGFONTW japanese{};
            japanese.lfCharSet = SHIFTJIS_CHARSET;
            JapaneseFaces faces;
            EnumFontFamiliesExW(dc, &japanese, NoteJapaneseFace, reinterpret_cast<LPARAM>(&faces), 0);
            for (const auto* list : {&faces.proportional, &faces.fixed})
                for (const std::wstring& face : *list)
                    if (!found)
                        found = fits(face);
        }
    }
    ReleaseDC(nullptr, dc);
    return chosen;
}

}  // namespace platform::win32
