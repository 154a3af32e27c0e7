/*
 * Tests solving with "=". A solution is appended as the current entry, evaluated strictly left to
 * right and chained only from the last solution, and the position of editing afterwards depends on
 * whether the result is exact. Failures (division by zero, no digits, too large, tape full) show a
 * message, leave no "=" behind and keep the last entry current.
 */
#include "presentation/Messages.h"
#include "support/KeyScript.h"

#include <gtest/gtest.h>

namespace quorvane::testing {
namespace {

const CalcEntry& Last(const Rig& rig) {
    return rig.State().Entries.back();
}

TEST(SolveCalculation, AppendsTheSolutionMarkedAndCurrent) {
    Rig rig;
    rig.Type("5 + 3 =");
    // 5, +, 3, = and 8 make five entries, with the solution at index 4.
    ASSERT_EQ(rig.State().Entries.size(), 5u);
    EXPECT_EQ(rig.State().CurrentIndex, 4);
    EXPECT_EQ(Last(rig).XText, "08");
    EXPECT_TRUE(Last(rig).Exactly);
    EXPECT_EQ(Last(rig).Margin, 20);
    EXPECT_FALSE(Last(rig).Definitely);
    EXPECT_EQ(Last(rig).Sign, '\0');
    // The refresh showed it once and the status line cleared the mark.
    EXPECT_FALSE(Last(rig).Solution);
    EXPECT_TRUE(rig.State().EditingX);
}

TEST(SolveCalculation, Solutions) {
    const std::pair<const char*, const char*> cases[] = {
        {"2 + 3 * 4 =", "020"},     // strictly left to right
        {"5 + 3 = + 2 =", "010"},   // chains from the last solution only
        {"12 + A:10 5 =", "016.5"}, // the typical calculation, low end
        {"10 / 3 =", "03.33333333333333"},
        {"10 / 3 * 3 =", "09.99999999999999"}, // intermediate results go through their text
        {"1 / 4 =", "0.25"},
        {"5 - 12 =", "0-7"},
        {"B 1 N 2 + 1 =", "02"},
    };
    for (const auto& [script, x] : cases) {
        SCOPED_TRACE(script);
        Rig rig;
        rig.Type(script);
        EXPECT_EQ(Last(rig).XText, x);
        EXPECT_TRUE(rig.Window.Messages.empty());
    }
}

TEST(SolveCalculation, RangeSolutionLeavesEditingYAndExactLeavesX) {
    Rig rig;
    rig.Type("B 1 N 2 + 1 =");
    EXPECT_TRUE(Last(rig).Between);
    EXPECT_EQ(Last(rig).YText, "03");
    // A range solution leaves editing on its y number. After C, an exact solution leaves it on x.
    EXPECT_FALSE(rig.State().EditingX);
    rig.Type("C 2 + 3 =");
    EXPECT_TRUE(rig.State().EditingX);
}

TEST(SolveCalculation, MemoryNumberCombinesLikeATypedOne) {
    Rig rig;
    // MR brings back the stored 3, so (5+3)*2 = 16.
    rig.Type("3 MS C 5 + MR * 2 =");
    EXPECT_EQ(Last(rig).XText, "016");
}

TEST(SolveCalculation, DivisionByZeroTakesTheEqualsOffAgain) {
    Rig rig;
    rig.Type("8 / 0 =");
    ASSERT_EQ(rig.Window.Messages.size(), 1u);
    EXPECT_EQ(rig.Window.Messages[0].Text, "A number cannot be divided by zero.");
    EXPECT_EQ(rig.Window.Messages[0].Id, Message::DivisionByZero);
    // Only the "=" is removed. The divisor "0" stays as the current entry at index 2.
    ASSERT_EQ(rig.State().Entries.size(), 3u);
    EXPECT_EQ(rig.State().CurrentIndex, 2);
    EXPECT_EQ(Last(rig).XText, "0");
    EXPECT_FALSE(rig.State().CalcError);
    EXPECT_EQ(rig.Window.TapeLines(), (std::vector<std::string>{"8", "/", "0"}));

    // "=" on a sign slot replaces its operator, which is gone with the failed solve.
    rig.Type("+ =");
    EXPECT_EQ(rig.State().Entries.size(), 3u);
    EXPECT_EQ(rig.Window.Messages.size(), 2u);
}

TEST(SolveCalculation, OtherFailuresExplainThemselvesAndChangeNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"5 + . =", messages::NoDigits},
        {". + 5 =", messages::NoDigits},
        {"B 1 N . + 5 =", messages::NoDigits},
        {"9999999999 MS * MR = MS * MR = MS * MR = MS * MR = MS * MR =", messages::TooLarge},
    };
    for (const auto& [script, message] : cases) {
        SCOPED_TRACE(script);
        Rig rig;
        rig.Type(script);
        ASSERT_FALSE(rig.Window.Messages.empty());
        EXPECT_EQ(rig.Window.Messages.back().Text, message);
        // The failed "=" is gone again.
        EXPECT_NE(rig.State().Entries.back().Sign, '=');
        EXPECT_FALSE(rig.State().CalcError);
        EXPECT_EQ(static_cast<int>(rig.State().Entries.size()) - 1, rig.State().CurrentIndex);
    }
}

TEST(SolveCalculation, OverflowingNumberOfDigits) {
    Rig rig;
    // A number of 400 digits cannot be read, so 400 nines + 1 fails, and the three entries stay.
    rig.Type(std::string(400, '9') + " + 1 =");
    ASSERT_EQ(rig.Window.Messages.size(), 1u);
    EXPECT_EQ(rig.Window.Messages[0].Text, messages::TooLarge);
    EXPECT_EQ(rig.State().Entries.size(), 3u);
}

TEST(SolveCalculation, FullTapeKeepsEverythingAndSaysSo) {
    Rig rig;
    const CalcState& calc = rig.State();
    // 32,767 entries: a calculation "1 + 1 + ... + 1" whose last number is current.
    std::string tape = "1";
    // Starting at i = 1 and adding two entries per pass stops at MaxEntries - 1 entries, one short
    // of full. "=" would need two more entries, one for "=" and one for the solution.
    for (int i = 1; i < CalcState::MaxEntries - 1; i += 2)
        tape += "\r\n+\r\n1";
    rig.Paste(tape);
    ASSERT_EQ(static_cast<int>(calc.Entries.size()), CalcState::MaxEntries - 1);

    rig.Type("=");
    ASSERT_EQ(rig.Window.Messages.size(), 1u);
    EXPECT_EQ(rig.Window.Messages[0].Text, "The tape is full. Press C to start a new calculation.");
    EXPECT_EQ(static_cast<int>(calc.Entries.size()), CalcState::MaxEntries - 1);
    EXPECT_EQ(calc.CurrentIndex, CalcState::MaxEntries - 2);
    EXPECT_FALSE(calc.CalcError);

    // A sign fits as the last entry; a number after it would not.
    rig.Type("+");
    EXPECT_EQ(static_cast<int>(calc.Entries.size()), CalcState::MaxEntries);
    const int refreshes = rig.Window.Refreshes;
    rig.Type("5");
    EXPECT_EQ(static_cast<int>(calc.Entries.size()), CalcState::MaxEntries);
    EXPECT_EQ(rig.Window.Messages.size(), 2u);
    // The refused digit does not refresh the window either.
    EXPECT_EQ(rig.Window.Refreshes, refreshes);
    rig.Type("MR");
    EXPECT_EQ(rig.Window.Messages.size(), 3u);
    EXPECT_EQ(static_cast<int>(calc.Entries.size()), CalcState::MaxEntries);
    // Keys that stay on the last slot still work.
    rig.Type("* P");
    // Changing the sign and its modifier changes the last slot in place, so they work on a full
    // tape.
    EXPECT_EQ(calc.Entries.back().Sign, '*');
    EXPECT_FALSE(calc.Entries.back().Definitely);
    rig.Type("C");
    // C clears the tape back to a single entry.
    EXPECT_EQ(calc.Entries.size(), 1u);
}

} // namespace
} // namespace quorvane::testing
