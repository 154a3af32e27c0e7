/*
 * Checks the tape state by typing key scripts into a Rig and reading back its entries, memory and
 * window: which slots hold numbers, what C, CE and ResetEntry leave behind, and what the window
 * holds right after loading, before any key.
 */
#include "support/KeyScript.h"

#include <gtest/gtest.h>

namespace quorvane::testing {
namespace {

// Even slots are expected to hold numbers and odd ones not, up to the largest pair tested.
TEST(Tape, IsNumberSlotTellsEvenFromOdd) {
    for (int i : {0, 2, 32766})
        EXPECT_TRUE(CalcState::IsNumberSlot(i)) << i;
    for (int i : {1, 3, 32767})
        EXPECT_FALSE(CalcState::IsNumberSlot(i)) << i;
}

TEST(Tape, NewTapeHoldsOneExactZeroAndKeepsTheMemory) {
    Rig rig;
    // MS stores 5 before the sum is typed, so the tape that C clears holds both a memory and a
    // solution.
    rig.Type("5 MS 1 2 + 3 =");
    const CalcEntry memory = rig.State().MemoryEntry;
    rig.Type("C");
    ASSERT_EQ(rig.State().Entries.size(), 1u);
    EXPECT_EQ(rig.State().CurrentIndex, 0);
    const CalcEntry& e = rig.State().Entries[0];
    EXPECT_EQ(e.XText, "0");
    EXPECT_EQ(e.YText, "0");
    EXPECT_EQ(e.Sign, '+');
    EXPECT_TRUE(e.Definitely);
    EXPECT_TRUE(e.Exactly);
    EXPECT_FALSE(e.Between);
    EXPECT_EQ(e.Margin, 20);
    EXPECT_FALSE(e.Solution);
    EXPECT_EQ(e.SpareText1, "0");
    EXPECT_TRUE(rig.State().EditingX);
    EXPECT_EQ(rig.State().MemoryEntry, memory);
}

TEST(Tape, ResetEntryKeepsSolutionAndSpareFlag) {
    CalcEntry e = FreshEntry();
    e.Solution = true;
    e.SpareFlag = true;
    e.XText = "012";
    e.Margin = 5;
    e.Exactly = false;
    e.Between = true;
    // ResetEntry puts the number fields back to a fresh entry's values but leaves Solution and
    // SpareFlag as they were.
    ResetEntry(e);
    EXPECT_TRUE(e.Solution);
    EXPECT_TRUE(e.SpareFlag);
    EXPECT_EQ(e.XText, "0");
    EXPECT_EQ(e.Margin, 20);
    EXPECT_TRUE(e.Exactly);
    EXPECT_FALSE(e.Between);
}

TEST(Tape, ClearingTheFirstNumberTypesItsXAgain) {
    Rig rig;
    // After N the script types the range's second bound, so EditingX is false when CE runs.
    rig.Type("B 12 N 3");
    ASSERT_FALSE(rig.State().EditingX);
    rig.Type("CE");
    EXPECT_EQ(rig.State().Entries[0], FreshEntry());
    EXPECT_TRUE(rig.State().EditingX);
}

TEST(Tape, LoadingSetsTheInitialMemoryAndStatusButNotTheTapeBox) {
    Rig rig;
    EXPECT_TRUE(rig.State().MemoryEntry.Exactly);
    EXPECT_EQ(rig.State().MemoryEntry.XText, "0");
    // Unlike a fresh tape entry, the initial memory has margin 0 and no sign.
    EXPECT_EQ(rig.State().MemoryEntry.Margin, 0);
    EXPECT_EQ(rig.State().MemoryEntry.Sign, '\0');
    EXPECT_EQ(rig.Window.TapeText, "0\r\n");
    // The tape box already reads "0\r\n", yet no refresh is counted.
    EXPECT_EQ(rig.Window.Refreshes, 0);
    EXPECT_EQ(rig.Window.StatusText, "Click any number modifier to change (Exactly).");
}

} // namespace
} // namespace quorvane::testing
