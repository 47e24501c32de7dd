// Adding a record to a long list: the duplicate scan alone, and the whole
// add through the window with a million rows in its list view.
#include "platform/Application.h"
#include "platform/Strings.h"
#include "tests/support/qt/Native.h"
#include "records/RecordList.h"
#include "app/Unit1.h"
#include "tests/app/Controls.h"

#include <QCoreApplication>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using platform::qt::Widget;
using platform::qt::Window;

constexpr int kRecords = 1'000'000;
// Not in the list, and as long as every name of SameLengthRecords.
const char kNewName[] = "lap1000000";

// Every name as long as the new one, so no line is passed over on its length
// alone: the slowest list for the scan.
std::vector<std::string> SameLengthRecords()
{
    std::vector<std::string> lines;
    lines.reserve(kRecords);
    char name[16];
    for (int i = 0; i < kRecords; ++i) {
        std::snprintf(name, sizeof name, "lap%07d", i);
        lines.push_back(records::MakeEntry("00", "01", "02", "345", name));
    }
    return lines;
}

// Names of many lengths, as people type them.
std::vector<std::string> MixedLengthRecords()
{
    std::vector<std::string> lines;
    lines.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i)
        lines.push_back(records::MakeEntry("00", "01", "02", "345", std::string(i % 20, 'x') + std::to_string(i)));
    return lines;
}

void ContainsDataName(benchmark::State& state)
{
    const auto lines = state.range(0) ? SameLengthRecords() : MixedLengthRecords();
    for (auto _ : state)
        benchmark::DoNotOptimize(records::ContainsDataName(lines, kNewName));
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetLabel(state.range(0) ? "same-length names" : "mixed-length names");
}
BENCHMARK(ContainsDataName)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Records added one by one to the string list, as a long session of adds
// builds it: each add must cost the same however long the list already is.
void AddOneByOne(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        TStrings items;
        for (int i = 0; i < count; ++i)
            items.Add("00:00:01:000 lap " + std::to_string(i));
        benchmark::DoNotOptimize(items.Count());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(AddOneByOne)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// A click on "add" with a million records listed; with range(0) set, until
// the view has laid out and painted the new row as well.
void AddThroughWindow(benchmark::State& state)
{
    const bool untilPainted = state.range(0);
    TForm1 form;
    form.DoCreate();
    Window(form).show();
    controls::RecordList(form).Items().Assign(SameLengthRecords());
    QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        controls::NameField(form).SetText(kNewName);
        state.ResumeTiming();

        QTest::mouseClick(&Widget(controls::AddButton(form)), Qt::LeftButton);
        if (untilPainted) {
            Widget(controls::RecordList(form)).scrollToBottom();
            QCoreApplication::processEvents();
        }

        state.PauseTiming();
        if (controls::RecordList(form).Items().Count() != kRecords + 1) {
            state.SkipWithError("the record was not added");
            break;
        }
        controls::RecordList(form).Items().Delete(kRecords);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.SetLabel(untilPainted ? "click, layout and paint" : "click");
}
BENCHMARK(AddThroughWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplication application(argc, argv);
    application.Initialize();
    application.SetTitle("Ketralune");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
