// Engine and presentation alone: one key with its whole refresh (DisplayText and the status
// line) on long tapes, and "=" on long calculations.
#include "BenchSupport.h"
#include "presentation/MemoryText.h"
#include "presentation/StatusText.h"
#include "presentation/TapeRender.h"

#include <benchmark/benchmark.h>

namespace quorvane::bench {
namespace {

// A window that takes everything and shows nothing.
// A window that renders what the engine shows, as the main window does, and shows nothing.
struct NullWindow : CalcView {
    TapeText Tape;
    void Show(const CalcState& state, const ShowParts& parts) override {
        if (parts.Tape) {
            Tape.Update(state.Entries, parts.TapeFrom);
            benchmark::DoNotOptimize(Tape.Text().data());
        }
        if (parts.Status) {
            std::string status = StatusLine(state);
            benchmark::DoNotOptimize(status.data());
        }
        if (parts.Memory) {
            std::string tip = MemoryTooltip(state);
            benchmark::DoNotOptimize(tip.data());
        }
    }
    MessageAnswer ShowMessage(const std::string&, MessageButtons) override {
        return MessageAnswer::Ok;
    }
    std::optional<std::string> AskMargin(int) override { return std::string("10"); }
};

// A digit then Back on the current number: two keys (one iteration), each with its whole
// refresh; the tape keeps its length.
void BM_KeyWithRefresh(benchmark::State& state) {
    NullWindow window;
    CalcEngine calc(window);
    calc.Load();
    FillTape(calc, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        calc.Press(Key::D7);
        calc.Press(Key::Back);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_KeyWithRefresh)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMicrosecond);

// A sign after the last number, then CE (two keys an iteration): the tape grows and shrinks
// by one entry, and the sign key looks back through the whole calculation.
void BM_SignKeyWithRefresh(benchmark::State& state) {
    NullWindow window;
    CalcEngine calc(window);
    calc.Load();
    FillTape(calc, static_cast<int>(state.range(0)) - 1);
    for (auto _ : state) {
        calc.Press(Key::Plus);
        calc.Press(Key::CE);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_SignKeyWithRefresh)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMicrosecond);

// "=" on a calculation of n numbers, then CE to take the solution off again.
void BM_Solve(benchmark::State& state) {
    NullWindow window;
    CalcEngine calc(window);
    calc.Load();
    const int numbers = static_cast<int>(state.range(0));
    FillTape(calc, 2 * numbers - 1);
    for (auto _ : state) {
        calc.Press(Key::Equals);
        state.PauseTiming();
        calc.ClearCurrent();
        calc.ClearCurrent();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Solve)->Arg(1000)->Arg(16000)->Unit(benchmark::kMillisecond);

// The whole display text from scratch, for comparison with the kept one.
void BM_FullDisplayText(benchmark::State& state) {
    NullWindow window;
    CalcEngine calc(window);
    calc.Load();
    FillTape(calc, static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildDisplayText(calc.Entries));
}
BENCHMARK(BM_FullDisplayText)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quorvane::bench

BENCHMARK_MAIN();
