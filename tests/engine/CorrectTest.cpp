/*
 * Checks that correcting one entry of a typed calculation leaves the calculator exactly as if the
 * corrected keys had been typed from scratch. Each test types keys into a Rig, calls Calc.Correct
 * with an entry index and a replacement entry, then compares the state, tape and status against a
 * second Rig that typed the corrected keys. It also checks the cases Correct must refuse: a
 * division by zero, results, "=", or an entry no key could produce. A refusal must leave the
 * state, tape and step count untouched, and a correction must be undone and redone as one step.
 */
#include "presentation/Messages.h"
#include "presentation/TapeReader.h"
#include "support/Scenario.h"

namespace quorvane::testing {
namespace {

// A number as the tape shows it ("1,200", "Approximately 5 (+-10%)", "Between 3 and 7").
CalcEntry Number(std::string_view shown) {
    // Reads the text as a paste would. The expectation flags any text that does not read as a
    // number, and an empty entry is returned then, so the test still gets a value to pass along.
    PasteContent read = ReadPastedText(shown);
    EXPECT_EQ(read.Kind, PasteKind::Number) << shown;
    return read.Entries.empty() ? CalcEntry{} : read.Entries.front();
}

CalcEntry Sign(char sign, bool definitely = true) {
    // Starts from FreshEntry so only the sign and its certainty differ. Definitely false is the
    // sign typed with "P", as the "Definitely made Possibly" case pairs Sign('+', false) with "+
    // P".
    CalcEntry entry = FreshEntry();
    entry.Sign = sign;
    entry.Definitely = definitely;
    return entry;
}

// A correction makes the tape exactly what typing the corrected calculation anew gives.
TEST(Correct, TheTapeBecomesTheCorrectedCalculationTypedAnew) {
    // Index counts tape entries, solutions included. In "12 + 5 = * 2 = - 1" they run 12(0) +(1)
    // 5(2) =(3) 17(4) *(5) 2(6), so index 6 with 3 gives "* 3".
    struct Case {
        const char* Name;
        const char* Keys;
        std::size_t Index;
        CalcEntry Replacement;
        const char* TypedAnew;
    };
    const Case cases[] = {
        {"an early number changes two chained solutions", "12 + 5 = * 2 =", 0, Number("13"),
         "13 + 5 = * 2 ="},
        {"a number of the second calculation", "12 + 5 = * 2 = - 1", 6, Number("3"),
         "12 + 5 = * 3 = - 1"},
        {"a sign", "12 + 5 =", 1, Sign('-'), "12 - 5 ="},
        {"Possibly made Definitely", "10 P + 5 =", 1, Sign('+'), "10 + 5 ="},
        {"Definitely made Possibly", "10 + 5 = * 2 =", 1, Sign('+', false), "10 + P 5 = * 2 ="},
        {"an exact number made a range", "4 * 25 =", 2, Number("Between 20 and 30"),
         "4 * B 20 N 30 ="},
        {"a range typed backwards is put in order by its sign", "B 1 N 2 + 1 =", 0,
         Number("Between 9 and 3"), "B 9 N 3 + 1 ="},
        {"the current number is left as typed", "7 + B 1 N 2", 2, Number("Between 9 and 3"),
         "7 + B 9 N 3"},
        {"an approximate number", "100 - 1 =", 0, Number("Approximately 100 (+-10%)"),
         "A:10 100 - 1 ="},
        {"the number after an unsolved =", "5 + 3 = CE", 2, Number("4"), "5 + 4 = CE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case gets a fresh Rig for the correction and another for the retyped keys, so no
        // state carries between cases.
        Rig rig;
        rig.Type(c.Keys);
        ASSERT_TRUE(rig.Calc.Correct(c.Index, c.Replacement));
        Rig anew;
        anew.Type(c.TypedAnew);
        // The whole state, the tape lines and the status text must match, and the correction must
        // raise no message.
        EXPECT_EQ(rig.State(), anew.State());
        EXPECT_EQ(rig.Window.TapeLines(), anew.Window.TapeLines());
        EXPECT_EQ(rig.Window.StatusText, anew.Window.StatusText);
        EXPECT_TRUE(rig.Window.Messages.empty());
    }
}

// Both solutions are recomputed from the corrected first number: 1,200 + 300 = 1,500, then 1,500 *
// 2 = 3,000. Numbers are shown with thousands separators.
TEST(Correct, AnEarlyNumberChangesEveryLaterSolution) {
    Rig rig;
    rig.Type("1500 + 300 = * 2 =");
    ASSERT_TRUE(rig.Calc.Correct(0, Number("1,200")));
    EXPECT_EQ(rig.Window.TapeLines(), (std::vector<std::string>{"1,200", "+", "300", "=", "1,500",
                                                                "*", "2", "=", "3,000"}));
}

// 2 * [3, 5] gives [6, 10], shown as five lines evenly spaced a quarter of the width apart: 6, 7,
// 8, 9, 10.
TEST(Correct, ARangeSolutionAtTheEndShowsItsFiveLinesOnce) {
    Rig rig;
    rig.Type("2 * 3 =");
    ASSERT_TRUE(rig.Calc.Correct(2, Number("Between 3 and 5")));
    EXPECT_EQ(rig.Window.TapeLines(),
              (std::vector<std::string>{"2", "*", "Between 3 and 5", "=", "LOW: 6", "LOW-AVG: 7",
                                        "AVG: 8", "HI-AVG: 9", "HI: 10"}));
    rig.Type("MS"); // shown once: the next showing is one line
    EXPECT_EQ(rig.Window.TapeLines().back(), "Between 6 and 10");
}

TEST(Correct, ADivisionByZeroAnywhereIsRefusedAndNothingChanges) {
    // Index 2 is the divisor 2 in both key strings. The range -1 to 1 holds zero, so the division
    // fails once it is solved.
    const char* cases[] = {"8 / 2 = + 1 =", "8 / 2"};
    for (const char* keys : cases) {
        SCOPED_TRACE(keys);
        Rig rig;
        rig.Type(keys);
        const CalcState before = rig.State();
        const std::string shown = rig.Window.TapeText;
        const std::size_t steps = rig.Calc.Steps().Steps();
        // A calculation counts as solved only if its keys contain "=".
        const bool solved = std::string_view(keys).find('=') != std::string_view::npos;
        // Without "=" nothing is divided yet, so the correction is accepted.
        EXPECT_EQ(rig.Calc.Correct(2, Number("Between -1 and 1")), !solved);
        if (!solved)
            continue; // nothing is solved yet, so nothing divides
        ASSERT_EQ(rig.Window.Messages.size(), 1u);
        EXPECT_EQ(rig.Window.Messages[0].Id, Message::DivisionByZero);
        EXPECT_EQ(rig.Window.Messages[0].Text, "A number cannot be divided by zero.");
        // A refused correction leaves the state, the shown tape text and the recorded steps
        // exactly as before.
        EXPECT_EQ(rig.State(), before);
        EXPECT_EQ(rig.Window.TapeText, shown);
        EXPECT_EQ(rig.Calc.Steps().Steps(), steps);
    }
}

TEST(Correct, OneUndoTakesTheWholeCorrectionBackAndRedoPutsItAgain) {
    Rig rig;
    rig.Type("12 + 5 = * 2 = MS");
    const CalcState before = rig.State();
    const std::size_t steps = rig.Calc.Steps().UndoSteps();
    // Correcting 12 to the range 1 to 3 makes both later solutions ranges, so the tape ends with a
    // range solution.
    ASSERT_TRUE(rig.Calc.Correct(0, Number("Between 1 and 3")));
    const CalcState after = rig.State();
    // The range solution at the end showed its five lines, and a redo shows them again.
    const std::string shownAfter = rig.Window.TapeText;
    // The five-line showing makes the tape text differ from the plain text built from the entries.
    EXPECT_NE(shownAfter, BuildDisplayText(after.Entries));
    // The whole correction, with every recomputed solution, is recorded as a single undo step.
    EXPECT_EQ(rig.Calc.Steps().UndoSteps(), steps + 1);
    ASSERT_TRUE(rig.Calc.Undo());
    EXPECT_EQ(rig.State(), before);
    // Undo rebuilds the tape from the entries, with no five-line showing.
    EXPECT_EQ(rig.Window.TapeText, BuildDisplayText(before.Entries));
    ASSERT_TRUE(rig.Calc.Redo());
    EXPECT_EQ(rig.State(), after);
    EXPECT_EQ(rig.Window.TapeText, shownAfter);
}

// In "12 + 5 = * 2" the entries are 12(0) +(1) 5(2) =(3) 17(4) *(5) 2(6), so 7 is past the end.
TEST(Correct, ResultsAndWhatNoKeyCouldTypeAreRefused) {
    Rig rig;
    rig.Type("12 + 5 = * 2");
    const CalcState before = rig.State();
    EXPECT_FALSE(IsCorrectable(rig.State(), 3)); // "="
    EXPECT_FALSE(IsCorrectable(rig.State(), 4)); // the solution
    EXPECT_FALSE(IsCorrectable(rig.State(), 7)); // past the end
    EXPECT_TRUE(IsCorrectable(rig.State(), 0));
    EXPECT_TRUE(IsCorrectable(rig.State(), 5));
    EXPECT_FALSE(rig.Calc.Correct(3, Sign('+')));
    EXPECT_FALSE(rig.Calc.Correct(4, Number("3")));
    // "=" cannot replace a sign, even at a sign's index.
    EXPECT_FALSE(rig.Calc.Correct(1, Sign('=')));
    CalcEntry noText = Number("3");
    // Typed numbers hold their text with a leading "0" (12 is held as "012"), so a bare "3" is
    // text no key could give.
    noText.XText = "3";
    EXPECT_FALSE(rig.Calc.Correct(0, noText));
    EXPECT_EQ(rig.State(), before);
    EXPECT_TRUE(rig.Window.Messages.empty());
    // The same entry again changes nothing and records no step.
    const std::size_t steps = rig.Calc.Steps().Steps();
    // Replacing 12 with 12 is accepted but records no step.
    EXPECT_TRUE(rig.Calc.Correct(0, Number("12")));
    EXPECT_EQ(rig.Calc.Steps().Steps(), steps);
}

} // namespace
} // namespace quorvane::testing
