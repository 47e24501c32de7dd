// The clock's share of one timer tick: the elapsed-time accounting and the
// four display texts, without the labels.

#include "clock/ElapsedCounter.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// Ticks a running clock, each tick state.range(0) ms after the last (1: the
// timer's interval; 16: one frame, the common case while the clock runs),
// formatting the display texts too when asked.
template <bool kFormat>
void RunTicks(benchmark::State& state)
{
    const auto step = static_cast<std::uint32_t>(state.range(0));
    stopwatch::ElapsedCounter counter;
    std::uint32_t now = 0;
    counter.Start(now);
    for (auto _ : state) {
        now += step;
        counter.Tick(now);
        if constexpr (kFormat)
            benchmark::DoNotOptimize(stopwatch::Format(counter.Time));
        else
            benchmark::DoNotOptimize(counter);
    }
}

void BM_Tick(benchmark::State& state)
{
    RunTicks<false>(state);
}
BENCHMARK(BM_Tick)->Arg(1)->Arg(16);

void BM_Format(benchmark::State& state)
{
    stopwatch::ElapsedTime time{12, 34, 56, 0};
    for (auto _ : state) {
        time.Milliseconds = static_cast<std::uint16_t>((time.Milliseconds + 16) % 1000);
        benchmark::DoNotOptimize(stopwatch::Format(time));
    }
}
BENCHMARK(BM_Format);

// What Timer1Timer asks of the clock on every tick.
void BM_TickAndFormat(benchmark::State& state)
{
    RunTicks<true>(state);
}
BENCHMARK(BM_TickAndFormat)->Arg(1)->Arg(16);

}  // namespace

BENCHMARK_MAIN();
