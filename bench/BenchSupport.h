#pragma once

#include "engine/CalcEngine.h"
#include "presentation/TapeReader.h"
#include "presentation/TapeRender.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::bench {

// The text of a tape of `entries` entries (odd counts end on a number): a long calculation of
// exact, approximate and range numbers joined by definite and possible signs, as a user
// building a large estimate would type it.
inline std::string TapeTextOf(int entries) {
    std::vector<CalcEntry> tape(static_cast<std::size_t>(entries), FreshEntry());
    // Products and quotients by 1 keep a 16,000-number calculation within the doubles.
    const char ops[] = {'+', '-', '+', '*', '+', '/'};
    for (int i = 0; i < entries; ++i) {
        CalcEntry& e = tape[static_cast<std::size_t>(i)];
        if (i % 2 == 1) {
            e.Sign = ops[(i / 2) % 6];
            e.Definitely = (i / 2) % 7 != 3;
            continue;
        }
        if (i > 0 && (tape[static_cast<std::size_t>(i - 1)].Sign == '*' ||
                      tape[static_cast<std::size_t>(i - 1)].Sign == '/')) {
            e.XText = "01";
            continue;
        }
        switch ((i / 2) % 3) {
        case 0:
            e.XText = "0" + std::to_string(1000 + i % 97) + ".5";
            break;
        case 1:
            e.Exactly = false;
            e.Margin = 10;
            e.XText = "0" + std::to_string(1 + i % 13);
            break;
        default:
            e.Exactly = false;
            e.Between = true;
            e.XText = "01";
            e.YText = "0" + std::to_string(2 + i % 5) + ".25";
            break;
        }
    }
    return BuildDisplayText(tape);
}

// A view that shows nothing and answers the margin window with 10 percent.
struct SilentView : CalcView {
    void Show(const CalcState&, const ShowParts&) override {}
    void ShowMessage(Message) override {}
    std::optional<std::string> AskMargin(int) override { return std::string("10"); }
};

// The text of a tape of `entries` entries typed on the calculator, with a "=" and its solution
// after every `block` entries, each calculation continuing from the solution before it:
// exact, approximate and range numbers, definite and possible signs.
inline std::string SolvedTapeTextOf(int entries, int block) {
    SilentView view;
    CalcEngine calc(view);
    calc.Load();
    auto type = [&](std::initializer_list<Key> keys) {
        for (Key k : keys)
            calc.Press(k);
    };
    int n = 0;
    type({Key::D1, Key::D2, Key::Point, Key::D5});
    while (static_cast<int>(calc.State().Entries.size()) + 2 <= entries) {
        const int size = static_cast<int>(calc.State().Entries.size());
        if (size % block >= block - 2 && size + 2 <= entries) {
            type({Key::Equals});
            continue;
        }
        type({n % 2 == 0 ? Key::Plus : Key::Minus});
        if (n % 7 == 3)
            type({Key::Possibly});
        switch (n % 3) {
        case 0:
            type({Key::D4, Key::D2});
            break;
        case 1:
            type({Key::Approx, Key::D7});
            break;
        default:
            type({Key::Between, Key::D1, Key::And, Key::D3});
            break;
        }
        ++n;
    }
    std::vector<CalcEntry> tape = calc.State().Entries;
    for (CalcEntry& e : tape)
        e.Solution = false;
    return BuildDisplayText(tape);
}

// Lays that tape out on the calculator as a paste does, its last number current.
inline void FillTape(CalcEngine& calc, int entries) {
    calc.Paste(ReadPastedText(TapeTextOf(entries)));
}

} // namespace quorvane::bench
