// The face a form writes in, chosen on machines of other fonts than this
// one's: where the face asked for is missing, the search past the faces
// Windows writes its own Japanese in, which wine (that has the face asked
// for) never takes.
#include "platform/win32/Font.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using platform::win32::FontList;

// Cases fill this by position, so the order of the fields matters: {true, true, false} is a
// proportional face that lists the Japanese character set but draws no Japanese.
struct Installed {
    bool proportional = true;
    bool japaneseCharSet = false;
    bool drawsJapanese = false;
};

// Answers ChooseFace from a list written in the test, so the result does not depend on the fonts
// of the machine running it.
class Machine : public FontList {
public:
    Machine(std::vector<std::pair<std::wstring, Installed>> faces, std::wstring message)
        : faces_(std::move(faces)), message_(std::move(message))
    {
    }

    // An empty name matches every face, and DEFAULT_CHARSET lifts the character set condition. Any
    // other character set is taken as the Japanese one, whatever its value.
    std::vector<Face> Faces(BYTE charSet, const std::wstring& name) override
    {
        std::vector<Face> found;
        for (const auto& [face, installed] : faces_)
            if ((name.empty() || name == face) && (charSet == DEFAULT_CHARSET || installed.japaneseCharSet))
                // Set for a proportional face, as Windows has it.
                found.push_back({face, static_cast<BYTE>((installed.proportional ? TMPF_FIXED_PITCH : 0) | FF_MODERN)});
        return found;
    }

    // A face that is not installed draws nothing, so an unknown name gives false rather than an
    // error.
    bool DrawsJapanese(const std::wstring& face) override
    {
        for (const auto& [name, installed] : faces_)
            if (name == face)
                return installed.drawsJapanese;
        return false;
    }

    std::wstring MessageFace() override { return message_; }

private:
    // A vector keeps the order in which a case lists its faces, and Faces reports them in that
    // order.
    std::vector<std::pair<std::wstring, Installed>> faces_;
    std::wstring message_;
};

const Installed kWestern{true, false, false};
const Installed kJapanese{true, true, true};
const Installed kJapaneseFixed{false, true, true};

TEST(FontChoice, FindsAFaceThatDrawsJapaneseWhereverTheSystemHasOne)
{
    // With "@IPAPGothic", "IPAGothic", "Sazanami" and "IPAPGothic" listed in turn, the last is
    // expected: the others are an "@" face, a fixed-pitch one and one that draws no Japanese.
    struct {
        const char* machine;
        std::wstring asked;
        Machine fonts;
        // Where no installed face draws Japanese, this is the name asked for, unchanged.
        std::wstring chosen;
    } cases[] = {
        {"the face asked for is there", L"ＭＳ Ｐゴシック", Machine({{L"ＭＳ Ｐゴシック", kJapanese}}, L"Yu Gothic UI"),
         L"ＭＳ Ｐゴシック"},
        {"a Japanese Windows 10", L"No Such Face",
         Machine({{L"Meiryo UI", kJapanese}, {L"Yu Gothic UI", kJapanese}}, L"Yu Gothic UI"), L"Yu Gothic UI"},
        {"a listed face that draws no Japanese", L"No Such Face",
         Machine({{L"Yu Gothic UI", kWestern}, {L"Meiryo UI", kJapanese}}, L"Segoe UI"), L"Meiryo UI"},
        {"the system's messages in a Japanese face", L"No Such Face",
         Machine({{L"Segoe UI", kWestern}, {L"Noto Sans JP", kJapanese}}, L"Noto Sans JP"), L"Noto Sans JP"},
        {"a Western Windows with a Japanese face of its own", L"No Such Face",
         Machine({{L"Segoe UI", kWestern},
                  {L"@IPAPGothic", kJapanese},
                  {L"IPAGothic", kJapaneseFixed},
                  {L"Sazanami", {true, true, false}},
                  {L"IPAPGothic", kJapanese}},
                 L"Segoe UI"),
         L"IPAPGothic"},
        {"only a fixed-pitch Japanese face", L"No Such Face",
         Machine({{L"Segoe UI", kWestern}, {L"@IPAGothic", kJapaneseFixed}, {L"IPAGothic", kJapaneseFixed}},
                 L"Segoe UI"),
         L"IPAGothic"},
        {"a Western Windows without the Japanese fonts", L"No Such Face",
         Machine({{L"Segoe UI", kWestern}, {L"Arial", kWestern}}, L"Segoe UI"), L"No Such Face"},
    };
    // Not const, because the methods of Machine are not const either.
    for (auto& c : cases) {
        SCOPED_TRACE(c.machine);
        EXPECT_EQ(platform::win32::ChooseFace(c.asked, c.fonts), c.chosen);
    }
}

}  // namespace
