#include "support/KeyScript.h"

#include <gtest/gtest.h>

namespace quorvane::testing {
namespace {

TEST(Tape, IsNumberSlotTellsEvenFromOdd) {
    for (int i : {0, 2, 32766})
        EXPECT_TRUE(CalcEngine::IsNumberSlot(i)) << i;
    for (int i : {1, 3, 32767})
        EXPECT_FALSE(CalcEngine::IsNumberSlot(i)) << i;
}

TEST(Tape, NewTapeHoldsOneExactZeroAndKeepsTheMemory) {
    Rig rig;
    rig.Type("5 MS 1 2 + 3 =");
    const CalcEntry memory = rig.Calc.MemoryEntry;
    rig.Calc.NewTape();
    ASSERT_EQ(rig.Calc.Entries.size(), 1u);
    EXPECT_EQ(rig.Calc.CurrentIndex, 0);
    const CalcEntry& e = rig.Calc.Entries[0];
    EXPECT_EQ(e.XText, "0");
    EXPECT_EQ(e.YText, "0");
    EXPECT_EQ(e.Sign, '+');
    EXPECT_TRUE(e.Definitely);
    EXPECT_TRUE(e.Exactly);
    EXPECT_FALSE(e.Between);
    EXPECT_EQ(e.Margin, 20);
    EXPECT_FALSE(e.Solution);
    EXPECT_EQ(e.SpareText1, "0");
    EXPECT_TRUE(rig.Calc.EditingX);
    EXPECT_EQ(rig.Calc.MemoryEntry, memory);
}

TEST(Tape, InitEntryKeepsSolutionAndSpareFlag) {
    Rig rig;
    CalcEntry& e = rig.Calc.Entries[0];
    e.Solution = true;
    e.SpareFlag = true;
    e.XText = "012";
    e.Margin = 5;
    e.Exactly = false;
    e.Between = true;
    rig.Calc.EditingX = false;
    rig.Calc.InitEntry(0);
    EXPECT_TRUE(e.Solution);
    EXPECT_TRUE(e.SpareFlag);
    EXPECT_EQ(e.XText, "0");
    EXPECT_EQ(e.Margin, 20);
    EXPECT_TRUE(e.Exactly);
    EXPECT_FALSE(e.Between);
    EXPECT_TRUE(rig.Calc.EditingX);
}

TEST(Tape, LoadingSetsTheInitialMemoryAndStatusButNotTheTapeBox) {
    Rig rig;
    EXPECT_TRUE(rig.Calc.MemoryEntry.Exactly);
    EXPECT_EQ(rig.Calc.MemoryEntry.XText, "0");
    EXPECT_EQ(rig.Calc.MemoryEntry.Margin, 0);
    EXPECT_EQ(rig.Calc.MemoryEntry.Sign, '\0');
    EXPECT_EQ(rig.Window.TapeText, "0\r\n");
    EXPECT_EQ(rig.Window.Refreshes, 0);
    EXPECT_EQ(rig.Window.StatusText, "Click any number modifier to change (Exactly).");
}

} // namespace
} // namespace quorvane::testing
