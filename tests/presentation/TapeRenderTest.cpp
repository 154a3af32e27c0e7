/*
 * Tests how calculator entries render as display text: whole tapes, single entries, the five-line
 * view of a fresh range solution, and the line-to-entry map of TapeText. Number and SignEntry
 * build entries by hand for the rendering functions. The refresh tests drive a real CalcEngine,
 * through Rig or a FakeWindow subclass, and compare the text the window keeps between keys with a
 * full BuildDisplayText of the same entries. The last test checks how typed numbers become the
 * stored number text.
 */
#include "presentation/TapeRender.h"
#include "presentation/TapeReader.h"
#include "presentation/TapeText.h"
#include "support/KeyScript.h"

#include <gtest/gtest.h>

#include <random>

namespace quorvane::testing {
namespace {

// Stored number texts in these tests carry a leading "0" before the digits, as "01234.5" rendering
// as "1,234.5" shows. The default margin of 20 is what the expected "(+-20%)" lines rely on.
CalcEntry Number(const char* x, bool exactly = true, bool between = false, const char* y = "0",
                 int margin = 20) {
    CalcEntry e;
    e.XText = x;
    e.YText = y;
    e.Exactly = exactly;
    e.Between = between;
    e.Margin = static_cast<std::int16_t>(margin);
    return e;
}

// With `definitely` false the sign renders as "Possibly" followed by the sign.
CalcEntry SignEntry(char sign, bool definitely = true) {
    CalcEntry e;
    e.Sign = sign;
    e.Definitely = definitely;
    return e;
}

// Entries alternate number, sign, number. Each renders as its own line, joined by CR LF with none
// after the last. The expected text covers the thousands separator, the margin shown in percent,
// "Possibly" and a range written as "Between".
TEST(BuildDisplayText, WorkedExampleOfATypedTape) {
    const std::vector<CalcEntry> tape = {
        Number("01234.5"),
        SignEntry('+'),
        Number("020", false, false, "0", 10),
        SignEntry('*', false),
        Number("02", false, true, "03.5"),
    };
    EXPECT_EQ(BuildDisplayText(tape),
              "1,234.5\r\n+\r\nApproximately 20 (+-10%)\r\nPossibly *\r\nBetween 2 and 3.5");
}

TEST(BuildDisplayText, EntryLines) {
    struct Case {
        CalcEntry Entry;
        int Index;
        const char* Text;
    };
    // A range from -1 to 1. Marked as a solution at an even index above zero, it renders as five
    // lines, LOW through HI.
    CalcEntry solution = Number("0-1", false, true, "01");
    solution.Solution = true;
    CalcEntry firstSolution = solution; // at index 0 a solution mark shows nothing special
    // The leading zero of the integer part is dropped ("-.5", ".5"), and the text "0.0" renders as
    // nothing, even inside the approximate line. An exact entry ignores its YText, so "09" never
    // shows.
    const Case cases[] = {
        {Number("0"), 0, "0"},
        {Number("0", false), 0, "Approximately 0 (+-20%)"},
        {Number("05", false, true, "0"), 0, "Between 5 and 0"},
        {Number("0.0"), 0, ""},
        {Number("0.0", false), 0, "Approximately  (+-20%)"},
        {solution, 4, "LOW: -1\r\nLOW-AVG: -.5\r\nAVG: 0\r\nHI-AVG: .5\r\nHI: 1"},
        {firstSolution, 0, "Between -1 and 1"},
        {Number("05", true, false, "09"), 2, "5"},
        {SignEntry('='), 3, "="},
        {SignEntry('/', false), 1, "Possibly /"},
    };
    for (const Case& c : cases) {
        std::string out;
        AppendEntryText(out, c.Entry, c.Index);
        EXPECT_EQ(out, c.Text);
    }
}

// AVG is the mean of the bounds, and LOW-AVG and HI-AVG are the midpoints between each bound and
// AVG. For 15 and 25, AVG is 20, giving 17.5 and 22.5.
TEST(BuildDisplayText, SolutionAveragesUseTheRoundedAverage) {
    CalcEntry s = Number("015", false, true, "025");
    s.Solution = true;
    std::string out;
    AppendEntryText(out, s, 4);
    EXPECT_EQ(out, "LOW: 15\r\nLOW-AVG: 17.5\r\nAVG: 20\r\nHI-AVG: 22.5\r\nHI: 25");

    // AVG of 0 and 2/3 is .3333333333333335, written .333333333333333; LOW-AVG halves that
    // text's value (.166666666666666), not the unrounded average (.166666666666667).
    CalcEntry third = Number("0", false, true, "0.666666666666667");
    third.Solution = true;
    out.clear();
    AppendEntryText(out, third, 2);
    EXPECT_EQ(out, "LOW: 0\r\nLOW-AVG: .166666666666666\r\nAVG: .333333333333333\r\n"
                   "HI-AVG: .5\r\nHI: .666666666666667");

    // Bounds near the largest double: the average is still a number.
    CalcEntry big = Number("01.7E+308", false, true, "01.79E+308");
    big.Solution = true;
    out.clear();
    AppendEntryText(out, big, 2);
    // The two bounds add up to about 3.49E+308, past the largest double, so a plain sum would
    // overflow. The expected 1.745E+308 shows the average stays finite.
    EXPECT_EQ(out, "LOW: 1.7E+308\r\nLOW-AVG: 1.7225E+308\r\nAVG: 1.745E+308\r\n"
                   "HI-AVG: 1.7675E+308\r\nHI: 1.79E+308");
}

// The script ends in CE CE after two solutions. The kept text must still have no CR LF at either
// end, have the caret at its end, and equal a full rebuild.
TEST(RefreshDisplay, TextNeverStartsOrEndsWithALineBreak) {
    Rig rig;
    rig.Type("5 + 3 = + 2 = CE CE");
    EXPECT_FALSE(rig.Window.TapeText.starts_with("\r\n"));
    EXPECT_FALSE(rig.Window.TapeText.ends_with("\r\n"));
    EXPECT_EQ(rig.Window.Caret, rig.Window.TapeText.size());
    EXPECT_EQ(rig.Window.TapeText, BuildDisplayText(rig.State().Entries));
}

// The display text kept between keys is always the one a full rebuild gives.
TEST(RefreshDisplay, KeptTextMatchesAFullRebuildAfterRandomKeys) {
    // On each tape refresh, counts whether the incrementally kept text differs from a full
    // rendering of the same state.
    struct CheckingWindow : FakeWindow {
        int Mismatches = 0;
        void Show(const CalcState& state, const ShowParts& parts) override {
            FakeWindow::Show(state, parts);
            if (parts.Tape && TapeText != BuildDisplayText(state.Entries))
                ++Mismatches;
        }
    };
    CheckingWindow window;
    CalcEngine calc(window);
    calc.Load();
    // The fixed seed makes the 20000 presses repeatable. Before each press one margin answer from
    // 0 to 99 is queued, in case that key opens the margin dialog.
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> key(0, KeyCount - 1);
    std::uniform_int_distribution<int> margin(0, 99);
    for (int i = 0; i < 20000; ++i) {
        window.MarginAnswers.assign(1, std::to_string(margin(random)));
        Press(calc, static_cast<Key>(key(random)));
    }
    // Requiring more than 10000 refreshes makes sure the zero-mismatch check actually ran on a
    // tape refresh for most presses.
    EXPECT_GT(window.Refreshes, 10000);
    EXPECT_EQ(window.Mismatches, 0);
}

TEST(TapeText, EachLineBelongsToItsEntryAFreshSolutionsFiveToOne) {
    Rig rig;
    rig.Type("12 + B 1 N 3 =");
    TapeText tape;
    tape.Update(rig.State().Entries, 0);
    // 12 / + / Between 1 and 3 / = / Between 13 and 15, one line each once shown.
    const std::size_t oneLine[] = {0, 1, 2, 3, 4, 4};
    for (std::size_t line = 0; line < std::size(oneLine); ++line)
        EXPECT_EQ(tape.EntryOfLine(line), oneLine[line]) << line;
    std::vector<CalcEntry> fresh = rig.State().Entries;
    fresh.back().Solution = true; // as the window shows it right after "="
    tape.Update(fresh, 0);
    const std::size_t fiveLines[] = {0, 1, 2, 3, 4, 4, 4, 4, 4, 4};
    for (std::size_t line = 0; line < std::size(fiveLines); ++line)
        EXPECT_EQ(tape.EntryOfLine(line), fiveLines[line]) << line;
}

// The stored form prefixes "0", drops separators and blanks, and upper-cases the exponent letter.
// An empty text gives "0". Among the rejected inputs are a lone sign or point, a second point, and
// an exponent with no sign ("1E5").
TEST(TypedNumbers, BecomeTheTextTheKeysWouldStore) {
    const std::pair<const char*, const char*> good[] = {
        {"1,200", "01200"},    {"1200", "01200"}, {"-3.5", "0-3.5"},  {"0.5", "0.5"},
        {"007", "07"},         {"0", "0"},        {"", "0"},          {"2.5E+6", "02.5E+6"},
        {"2.5e-3", "02.5E-3"}, {" 12 ", "012"},   {"-0.25", "0-.25"}, {"1.", "01."},
    };
    for (const auto& [typed, text] : good)
        EXPECT_EQ(NumberTextFromTyped(typed), std::optional<std::string>(text)) << typed;
    for (const char* bad : {"abc", "1.2.3", "-", ".", "1E", "1E5", "--1", "1-", "12a"})
        EXPECT_EQ(NumberTextFromTyped(bad), std::nullopt) << bad;
}

} // namespace
} // namespace quorvane::testing
