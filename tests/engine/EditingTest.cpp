#include "support/Scenario.h"

namespace quorvane::testing {
namespace {

// One row of the Back decision: the current number before (typed, then pasted where a key
// cannot give it), and after one Back.
struct BackCase {
    const char* Name;
    const char* Keys;
    const char* Pasted; // a number pasted after the keys, or null
    bool Between;
    const char* X;
    const char* Y;
    bool EditingX;
    // after
    const char* NewX;
    const char* NewY;
    bool NewEditingX;
};

TEST(Backspace, DecisionTable) {
    const BackCase cases[] = {
        {"range, typing y", "B 12 N 34", nullptr, true, "012", "034", false, "012", "03", false},
        {"range, y empty, typing y", "B 12 N", nullptr, true, "012", "0", false, "01", "0", true},
        {"range, typing x", "B 12 N 34 B", nullptr, true, "012", "034", true, "01", "034", true},
        {"range, x empty, typing x", "B N 5 B", nullptr, true, "0", "05", true, "0", "0", false},
        {"exact", "12.5", nullptr, false, "012.5", "0", true, "012.", "0", true},
        // MR keeps the y number of the memory's exact number and the typing of y.
        {"exact, y hidden", "B 12 N 34 A:cancel MS C B N MR", nullptr, false, "012", "034", false,
         "01", "034", false},
        {"one-digit negative x", "", "-7", false, "0-7", "0", true, "0", "0", true},
        {"one-digit negative y", "B N", "Between 5 and -7", true, "05", "0-7", false, "05", "0",
         false},
        {"one-digit negative x of range", "", "Between -7 and 0", true, "0-7", "0", true, "0", "0",
         true},
        {"longer negative", "", "-12", false, "0-12", "0", true, "0-1", "0", true},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Rig rig;
        rig.Type(c.Keys);
        if (c.Pasted)
            rig.Paste(c.Pasted);
        ASSERT_EQ(rig.State().Entries.size(), 1u);
        const CalcEntry& e = rig.State().Entries[0];
        ASSERT_EQ(e.Between, c.Between);
        ASSERT_EQ(e.Exactly, !c.Between);
        ASSERT_EQ(e.XText, c.X);
        ASSERT_EQ(e.YText, c.Y);
        ASSERT_EQ(rig.State().EditingX, c.EditingX);
        const int refreshes = rig.Window.Refreshes;
        rig.Type("Back");
        ASSERT_EQ(rig.State().Entries.size(), 1u);
        EXPECT_EQ(rig.State().Entries[0].XText, c.NewX);
        EXPECT_EQ(rig.State().Entries[0].YText, c.NewY);
        EXPECT_EQ(rig.State().EditingX, c.NewEditingX);
        EXPECT_EQ(rig.Window.Refreshes, refreshes + 1);
    }
}

TEST(Backspace, ThroughARangeThenTheEntryGoes) {
    Rig rig;
    rig.Type("5 + B 12 N 34");
    const std::vector<std::vector<std::string>> tapes = {
        {"5", "+", "Between 12 and 3"},
        {"5", "+", "Between 12 and 0"},
        {"5", "+", "Between 1 and 0"},
        {"5", "+", "Between 0 and 0"},
        {"5", "+"},
        {"5"},
        {"0"},
        {"0"},
    };
    for (const auto& tape : tapes) {
        rig.Type("Back");
        EXPECT_EQ(rig.Window.TapeLines(), tape);
    }
}

TEST(Backspace, ResetsTheFirstNumberWhenNothingIsLeft) {
    Rig rig;
    // MR brings the approximate number while y is typed: the 5 goes to its hidden y number,
    // which does not keep the entry.
    rig.Type("A:10 MS B N MR 5");
    ASSERT_EQ(rig.State().Entries[0].YText, "05");
    ASSERT_FALSE(rig.State().Entries[0].Exactly);
    rig.Type("Back");
    const CalcEntry& e = rig.State().Entries[0];
    EXPECT_TRUE(e.Exactly);
    EXPECT_EQ(e.Margin, 20);
    EXPECT_EQ(e.YText, "0");
    EXPECT_EQ(rig.Window.TapeLines(), std::vector<std::string>{"0"});
}

TEST(ClearCurrent, Scenarios) {
    const Scenario scenarios[] = {
        {"5 + 3 = CE", {"5", "+", "3", "="}},
        {"5 CE", {"0"}},
        {"5 CE CE", {"0"}},
        {"A:10 CE", {"0"}, "Click any number modifier to change (Exactly)."},
        {"5 + 3 CE", {"5", "+"}},
        // Removing the sign after a range returns to typing its y number.
        {"B 1 N 2 + CE",
         {"Between 1 and 2"},
         "Click Between to go to the x number (1). Click any number modifier to change (Between "
         "x and y)."},
        {"B 1 N 2 + Back 5", {"Between 1 and 25"}},
        {"5 + 3 = + 1 C", {"0"}},
    };
    for (const Scenario& s : scenarios)
        Check(s);
}

TEST(ClearCalculation, KeepsTheMemory) {
    Rig rig;
    rig.Type("7 MS + 3 = C");
    EXPECT_EQ(rig.State().Entries.size(), 1u);
    EXPECT_EQ(rig.State().MemoryEntry.XText, "07");
    EXPECT_EQ(rig.Window.MemoryText, "M");
}

} // namespace
} // namespace quorvane::testing
