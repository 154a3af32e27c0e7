// Engine and presentation alone: one key with its whole refresh (DisplayText and the status
// line) on long tapes, and "=" on long calculations.
#include "BenchSupport.h"
#include "engine/Breakdown.h"
#include "engine/NumberText.h"
#include "presentation/MemoryText.h"
#include "presentation/StatusText.h"
#include "presentation/TapeReader.h"
#include "presentation/TapeRender.h"
#include "presentation/TapeText.h"

#include <fstream>
#include <tuple>
#include <utility>

#include <benchmark/benchmark.h>

namespace quorvane::bench {
namespace {

// A window that renders what the engine shows, as the main window does, and shows nothing.
struct NullWindow : CalcView {
    TapeText Tape;
    void Show(const CalcState& state, const ShowParts& parts) override {
        if (parts.Tape) {
            Tape.Update(state.Entries, parts.TapeFrom, parts.TapeOnly);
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

// Correcting the first entry of a full tape of 1,000 solutions, with the refresh: the engine's
// share of the window's figure.
void BM_CorrectFirstEntry(benchmark::State& state) {
    NullWindow window;
    CalcEngine calc(window);
    calc.Load();
    calc.Paste(ReadPastedText(SolvedTapeTextOf(CalcState::MaxEntries - 1, 32)));
    CalcEntry first = calc.State().Entries.front();
    bool toggle = false;
    for (auto _ : state) {
        toggle = !toggle;
        first.XText = toggle ? "012.5" : "013.5";
        benchmark::DoNotOptimize(calc.Correct(0, first));
    }
}
BENCHMARK(BM_CorrectFirstEntry)->Unit(benchmark::kMillisecond);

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

// How many of the breakdown's swings are the plain solve's already.
std::size_t ExactSwings(const RangeBreakdown& breakdown) {
    std::size_t exact = 0;
    for (const ItemFigures& item : breakdown.Items())
        exact += item.SwingExact || item.Settled;
    return exact;
}

// Closes a calculation laid out entry by entry with "=" and its solution, as "=" solves it.
void AppendEqualsAndSolution(std::vector<CalcEntry>& entries) {
    RangeCalculation calc;
    calc.Equals = static_cast<int>(entries.size());
    CalcEntry equals = FreshEntry();
    equals.Sign = '=';
    entries.push_back(equals);
    entries.push_back(SolvePinned(entries, calc, {}).Result);
}

// A calculation of `numbers` numbers, none of them exact, with a possible sign every fifth,
// solved, as a pure list of entries. A tape holds at most 32,768 entries, so from 16,384
// numbers on (with "=" and the solution) it is longer than any tape; the breakdown is a
// function of the entries alone and does not mind.
std::vector<CalcEntry> UncertainCalculation(int numbers) {
    std::vector<CalcEntry> entries;
    entries.reserve(static_cast<std::size_t>(2 * numbers + 1));
    auto text = [](double v) { return ComputedNumberText(v); };
    for (int k = 0; k < numbers; ++k) {
        char op = '+';
        if (k > 0) {
            CalcEntry sign = FreshEntry();
            op = k % 64 == 0 ? '*' : (k % 97 == 0 ? '/' : (k % 3 == 0 ? '-' : '+'));
            sign.Sign = op;
            sign.Definitely = k % 5 != 0;
            entries.push_back(sign);
        }
        CalcEntry number = FreshEntry();
        number.Exactly = false;
        if (op == '*' || op == '/') {
            number.Between = true;
            number.XText = text(0.999);
            number.YText = text(1.001);
        } else if (k % 2 == 0) {
            number.Between = true;
            number.XText = text(1 + k % 7);
            number.YText = text(2.5 + k % 7 + (k % 13) * 0.25);
        } else {
            number.Margin = static_cast<std::int16_t>(5 + k % 20);
            number.XText = text(3 + k % 11);
        }
        entries.push_back(number);
    }
    AppendEqualsAndSolution(entries);
    return entries;
}

// A solved calculation of `numbers` ranges: sign k (from 1 on) as `signOf(k)` gives it, a
// definite sign unless it says otherwise, and the bounds of number k as `boundsOf(k)`.
template <class SignOf, class BoundsOf>
std::vector<CalcEntry> RangesCalculation(int numbers, SignOf&& signOf, BoundsOf&& boundsOf) {
    std::vector<CalcEntry> entries;
    entries.reserve(static_cast<std::size_t>(2 * numbers + 1));
    for (int k = 0; k < numbers; ++k) {
        if (k > 0) {
            CalcEntry sign = FreshEntry();
            std::tie(sign.Sign, sign.Definitely) = signOf(k);
            entries.push_back(sign);
        }
        CalcEntry number = FreshEntry();
        number.Exactly = false;
        number.Between = true;
        const auto [low, high] = boundsOf(k);
        number.XText = ComputedNumberText(low);
        number.YText = ComputedNumberText(high);
        entries.push_back(number);
    }
    AppendEqualsAndSolution(entries);
    return entries;
}

// What the breakdown window needs at once, an iteration: the latest range solution found,
// every item's swing, and the gain of the 20 widest. Counts the items, the swings that are the
// plain solve's already, and where the widest item stands.
void MeasureBreakdownReady(benchmark::State& state, const std::vector<CalcEntry>& entries) {
    if (!LatestRangeCalculation(entries)) {
        state.SkipWithError("the calculation has no range solution");
        return;
    }
    std::size_t items = 0;
    std::size_t exact = 0;
    int widest = 0;
    for (auto _ : state) {
        RangeBreakdown breakdown(entries, *LatestRangeCalculation(entries));
        items = breakdown.Items().size();
        exact = ExactSwings(breakdown);
        widest = breakdown.Items().front().Entry;
        benchmark::DoNotOptimize(breakdown.Items().data());
    }
    state.counters["items"] = double(items);
    state.counters["exact_swings"] = double(exact);
    state.counters["widest_at_entry"] = double(widest);
}

void BM_BreakdownReady(benchmark::State& state) {
    MeasureBreakdownReady(state, UncertainCalculation(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_BreakdownReady)->Arg(1000)->Arg(16384)->Unit(benchmark::kMillisecond);

// The hardest order for settling: the widest ranges come first, so each of the twenty gains
// worked out at once re-folds nearly the whole calculation.
void BM_BreakdownReadyWidestFirst(benchmark::State& state) {
    const int numbers = static_cast<int>(state.range(0));
    MeasureBreakdownReady(
        state, RangesCalculation(
                   numbers,
                   [](int k) {
                       return std::pair{k % 3 == 0 ? '-' : '+', k % 5 != 0};
                   },
                   [&](int k) {
                       return std::pair{10.0 + k % 7, 10.0 + k % 7 + (numbers - k) * 0.01};
                   }));
}
BENCHMARK(BM_BreakdownReadyWidestFirst)->Arg(1000)->Arg(16384)->Unit(benchmark::kMillisecond);

// The other end: every other step is a quotient that does not end, so no swing can be followed
// as exact decimal arithmetic. Those the allowance of plain steps reaches (the latest) are
// worked out at once; the rest are estimated and settled later.
void BM_BreakdownReadyRoundingEverywhere(benchmark::State& state) {
    MeasureBreakdownReady(state, RangesCalculation(
                                     static_cast<int>(state.range(0)),
                                     [](int k) {
                                         return std::pair{k % 2 == 1 ? '/' : '*', true};
                                     },
                                     [](int) {
                                         return std::pair{2.99, 3.01};
                                     }));
}
BENCHMARK(BM_BreakdownReadyRoundingEverywhere)
    ->Arg(1000)
    ->Arg(16384)
    ->Unit(benchmark::kMillisecond);

// Settling 20 more items by the plain solve, one at a time as the window's idle turns do.
void BM_BreakdownSettleTwenty(benchmark::State& state) {
    const std::vector<CalcEntry> entries = UncertainCalculation(static_cast<int>(state.range(0)));
    RangeBreakdown breakdown(entries, *LatestRangeCalculation(entries));
    for (auto _ : state) {
        bool more = true;
        for (int i = 0; i < 20 && more; ++i)
            more = breakdown.Settle(1);
        if (!more) {
            state.PauseTiming();
            breakdown = RangeBreakdown(entries, *LatestRangeCalculation(entries));
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_BreakdownSettleTwenty)->Arg(1000)->Arg(16384)->Unit(benchmark::kMillisecond);

// One plain re-solve of the whole calculation with one item made certain: what each item
// would cost without the shared prefix folds.
void BM_PlainResolveOneItem(benchmark::State& state) {
    const std::vector<CalcEntry> entries = UncertainCalculation(static_cast<int>(state.range(0)));
    const RangeCalculation calc = *LatestRangeCalculation(entries);
    for (auto _ : state)
        benchmark::DoNotOptimize(SolvePinned(entries, calc, {calc.Items[calc.Items.size() / 2]}));
}
BENCHMARK(BM_PlainResolveOneItem)->Arg(1000)->Arg(16384)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quorvane::bench

BENCHMARK_MAIN();
