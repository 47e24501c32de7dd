// How far behind the moment of the click is the time a record holds? The real
// window runs its clock under the real event loop, its timer ticking once per
// frame; at random moments between frames a name is typed and "add" clicked.
//
//   click_staleness [CLICKS] [SEED]
//
// Two rounds:
//  - fake: the tick count is ours. Before each click it moves on by an odd
//    number of milliseconds and the same real time passes with no event
//    handled, as when a click comes in before the next frame. The record's
//    time is compared with (count at the click - count at start): exact is 0.
//  - real: the system's tick count, read just before the click.
// Each round also says how often the display itself was behind at the click,
// i.e. how often the tick delivered ahead of the click was what made the
// record current.

#include "platform/Application.h"
#include "tests/support/qt/Native.h"
#include "platform/TickCount.h"
#include "app/Unit1.h"
#include "tests/app/Controls.h"

#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>

namespace {

using platform::qt::Widget;
using platform::qt::Window;

std::int64_t PrefixMs(const std::string& entry)
{
    auto field = [&](size_t at, size_t length) { return std::stoll(entry.substr(at, length)); };
    return ((field(0, 2) * 60 + field(3, 2)) * 60 + field(6, 2)) * 1000 + field(9, 3);
}

std::int64_t ShownMs()
{
    return PrefixMs(controls::HoursLabel(*Form1).Caption() + ":" + controls::MinutesLabel(*Form1).Caption() + ":"
                    + controls::SecondsLabel(*Form1).Caption() + ":" + controls::MillisecondsLabel(*Form1).Caption());
}

struct Round {
    const char* name;
    int clicks = 0;
    // behind: how much earlier than the moment of the click the record's time
    // is; ahead: how much later (the click arrived late, e.g. on a busy
    // machine the program was not scheduled at once).
    std::int64_t maxBehind = 0;
    std::int64_t maxAhead = 0;
    int screenBehind = 0;
    std::int64_t maxScreenBehind = 0;

    void Add(std::int64_t stale, std::int64_t screenStale)
    {
        ++clicks;
        maxBehind = std::max(maxBehind, stale);
        maxAhead = std::max(maxAhead, -stale);
        if (screenStale > 0) {
            ++screenBehind;
            maxScreenBehind = std::max(maxScreenBehind, screenStale);
        }
    }

    void Print() const
    {
        std::printf("%s: clicks=%d record behind the click by at most %lld ms, ahead by at most %lld ms | "
                    "display behind at the click: %d of %d, by up to %lld ms\n",
                    name, clicks, static_cast<long long>(maxBehind), static_cast<long long>(maxAhead), screenBehind,
                    clicks, static_cast<long long>(maxScreenBehind));
        std::fflush(stdout);
    }
};

void Click(TButton& button)
{
    QTest::mouseClick(&Widget(button), Qt::LeftButton);
}

void TypeName(int index)
{
    QTest::keyClicks(&Widget(controls::NameField(*Form1)), QString::number(index));
}

// Clicks "add" and returns the time of the record it added.
std::int64_t AddRecord()
{
    const TStrings& items = controls::RecordList(*Form1).Items();
    const int before = items.Count();
    Click(controls::AddButton(*Form1));
    if (items.Count() != before + 1) {
        std::fprintf(stderr, "click_staleness: \"add\" added no record\n");
        std::exit(1);
    }
    return PrefixMs(items.Strings(before));
}

}  // namespace

int main(int argc, char** argv)
{
    const int clicks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 500;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1;

    TApplication application(argc, argv);
    Application->Initialize();
    Application->SetTitle("Ketralune");
    Application->CreateForm(Form1);
    Window(*Form1).show();
    if (!QTest::qWaitForWindowExposed(&Window(*Form1))) {
        std::fprintf(stderr, "click_staleness: the window was never shown\n");
        return 1;
    }
    const int frame = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(controls::ClockTimer(*Form1).Period()).count());
    std::printf("timer period %d ms for an interval of %d ms\n", frame, controls::ClockTimer(*Form1).Interval());
    std::mt19937 random(seed);
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };

    {
        Round round{"fake tick count"};
        auto now = std::make_shared<std::uint32_t>(4'000'000'000u);  // wraps during the round
        const platform::TickSource system = platform::SetTickSource([now] { return *now; });
        Click(controls::StartButton(*Form1));
        const std::uint32_t start = *now;
        for (int i = 0; i < clicks; ++i) {
            QTest::qWait(between(0, 3 * frame));
            TypeName(i);
            // Odd, and less than a frame: the click comes before the next tick.
            const auto step = static_cast<std::uint32_t>(2 * between(0, (frame - 1) / 2) + 1);
            *now += step;
            std::this_thread::sleep_for(std::chrono::milliseconds(step));
            const std::int64_t exact = static_cast<std::uint32_t>(*now - start);
            const std::int64_t screen = exact - ShownMs();
            round.Add(exact - AddRecord(), screen);
        }
        Click(controls::StartButton(*Form1));
        platform::SetTickSource(system);
        round.Print();
    }

    Click(controls::ClearButton(*Form1));
    Click(controls::InitButton(*Form1));

    {
        Round round{"system tick count"};
        Click(controls::StartButton(*Form1));
        const std::uint32_t start = Form1->Counter().LastTick;
        for (int i = 0; i < clicks; ++i) {
            QTest::qWait(between(0, 3 * frame));
            TypeName(i);
            const std::int64_t exact = static_cast<std::uint32_t>(platform::GetTickCount() - start);
            const std::int64_t screen = exact - ShownMs();
            round.Add(exact - AddRecord(), screen);
        }
        Click(controls::StartButton(*Form1));
        round.Print();
    }
    return 0;
}
