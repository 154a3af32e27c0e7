#include "support/Scenario.h"

namespace quorvane::testing {
namespace {

// One row of the Back decision: the current number before, and after one Back.
struct BackCase {
    const char* Name;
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
        {"range, typing y", true, "012", "034", false, "012", "03", false},
        {"range, y empty, typing y", true, "012", "0", false, "01", "0", true},
        {"range, typing x", true, "012", "034", true, "01", "034", true},
        {"range, x empty, typing x", true, "0", "05", true, "0", "0", false},
        {"exact", false, "012.5", "0", true, "012.", "0", true},
        {"exact, y hidden", false, "012", "034", false, "01", "034", false},
        {"one-digit negative x", false, "0-7", "0", true, "0", "0", true},
        {"one-digit negative y", true, "05", "0-7", false, "05", "0", false},
        {"one-digit negative x of range", true, "0-7", "0", true, "0", "0", true},
        {"longer negative", false, "0-12", "0", true, "0-1", "0", true},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Rig rig;
        CalcEntry& e = rig.Calc.Entries[0];
        e.Between = c.Between;
        e.Exactly = !c.Between;
        e.XText = c.X;
        e.YText = c.Y;
        rig.Calc.EditingX = c.EditingX;
        rig.Calc.Backspace();
        ASSERT_EQ(rig.Calc.Entries.size(), 1u);
        EXPECT_EQ(rig.Calc.Entries[0].XText, c.NewX);
        EXPECT_EQ(rig.Calc.Entries[0].YText, c.NewY);
        EXPECT_EQ(rig.Calc.EditingX, c.NewEditingX);
        EXPECT_EQ(rig.Window.Refreshes, 1);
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
    rig.Type("A:10");
    rig.Calc.Entries[0].YText = "05"; // a hidden y number does not keep the entry
    rig.Type("Back");
    const CalcEntry& e = rig.Calc.Entries[0];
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
    EXPECT_EQ(rig.Calc.Entries.size(), 1u);
    EXPECT_EQ(rig.Calc.MemoryEntry.XText, "07");
    EXPECT_EQ(rig.Window.MemoryText, "M");
}

} // namespace
} // namespace quorvane::testing
