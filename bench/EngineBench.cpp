// Engine and presentation alone: one key with its whole refresh (DisplayText and the status
// line) on long tapes, and "=" on long calculations.
#include "BenchSupport.h"
#include "presentation/MemoryText.h"
#include "presentation/StatusText.h"
#include "presentation/TapeReader.h"
#include "presentation/TapeRender.h"

#include <fstream>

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
    void ShowMessage(Message) override {}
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
        calc.Undo(); // the "=" and its solution go again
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
        benchmark::DoNotOptimize(BuildDisplayText(calc.State().Entries));
}
BENCHMARK(BM_FullDisplayText)->Arg(1000)->Arg(10000)->Arg(32767)->Unit(benchmark::kMicrosecond);

// Undo and redo of a digit on a long tape (two operations an iteration, each with its refresh).
void BM_UndoRedoDigit(benchmark::State& state) {
    NullWindow window;
    CalcEngine calc(window);
    calc.Load();
    FillTape(calc, static_cast<int>(state.range(0)));
    calc.Press(Key::D7);
    for (auto _ : state) {
        calc.Undo();
        calc.Redo();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_UndoRedoDigit)->Arg(1000)->Arg(32767)->Unit(benchmark::kMicrosecond);

// Undo and redo of C on a long tape: the tape goes back whole and is rendered anew each time.
void BM_UndoRedoC(benchmark::State& state) {
    NullWindow window;
    CalcEngine calc(window);
    calc.Load();
    FillTape(calc, static_cast<int>(state.range(0)));
    calc.Press(Key::C);
    for (auto _ : state) {
        calc.Undo();
        calc.Redo();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_UndoRedoC)->Arg(1000)->Arg(32767)->Unit(benchmark::kMicrosecond);

// The copy of a full tape of 32,768 entries.
std::string FullTapeCopy() {
    NullWindow window;
    CalcEngine calc(window);
    calc.Load();
    FillTape(calc, CalcState::MaxEntries - 1);
    calc.Press(Key::Plus);
    return BuildDisplayText(calc.State().Entries);
}

// Reading a full tape's copy alone, and pasting it (reading, replacing the tape, rendering it).
void BM_ReadFullTape(benchmark::State& state) {
    const std::string text = FullTapeCopy();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadPastedText(text).Entries.data());
    state.SetBytesProcessed(state.iterations() * static_cast<long>(text.size()));
}
BENCHMARK(BM_ReadFullTape)->Unit(benchmark::kMillisecond);

// A clipboard of nothing but line breaks, as long as a paste may be: refused at its second line.
void BM_RefuseLineBreaks(benchmark::State& state) {
    const std::string text(MaxPastedBytes, '\n');
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadPastedText(text).Kind);
    state.SetBytesProcessed(state.iterations() * static_cast<long>(text.size()));
}
BENCHMARK(BM_RefuseLineBreaks)->Unit(benchmark::kMillisecond);

void BM_PasteFullTape(benchmark::State& state) {
    const std::string text = FullTapeCopy();
    NullWindow window;
    CalcEngine calc(window);
    calc.Load();
    for (auto _ : state) {
        calc.Paste(ReadPastedText(text));
        state.PauseTiming();
        calc.Press(Key::C);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteFullTape)->Unit(benchmark::kMillisecond);

std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
}

// What the history holds after 1,000 C presses, each on a full tape pasted anew: each C keeps
// a whole tape, and the 64 MiB budget drops the oldest.
void BM_HistoryAfterThousandC(benchmark::State& state) {
    const std::string text = FullTapeCopy();
    for (auto _ : state) {
        NullWindow window;
        CalcEngine calc(window);
        calc.Load();
        const std::size_t before = ResidentBytes();
        for (int i = 0; i < 1000; ++i) {
            calc.Paste(ReadPastedText(text));
            calc.Press(Key::C);
        }
        state.counters["history_MiB"] = double(calc.Steps().Bytes()) / (1 << 20);
        state.counters["steps"] = double(calc.Steps().Steps());
        state.counters["resident_growth_MiB"] = double(ResidentBytes() - before) / (1 << 20);
    }
}
BENCHMARK(BM_HistoryAfterThousandC)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quorvane::bench

BENCHMARK_MAIN();
