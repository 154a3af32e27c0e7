/*
 * Tests the memory keys MS, MR, MC and M+ through Rig, which types key scripts into the calculator
 * and records what the window shows. Each test checks the indicator text, its tooltip, the tape
 * lines or the state's MemoryEntry after a script. The refusal tests also check that the message
 * appears, that the refresh count does not move and that memory keeps its earlier entry.
 */
#include "support/Scenario.h"

namespace quorvane::testing {
namespace {

// A row of the table. An empty Tape means the row does not check the tape lines at all.
struct MemoryCase {
    const char* Keys;
    const char* Text;    // the indicator
    const char* Tooltip; // MemoryTip
    std::vector<std::string> Tape = {};
};

TEST(Memory, IndicatorAndTooltip) {
    // The rows "7 M+" and "MC 5 M+" show the indicator staying empty while the tooltip holds the
    // sum, whereas "7 MS M+" lights it: in these rows only MS turns the indicator on.
    const MemoryCase cases[] = {
        {"12 MS", "M", "12"},
        {"MS", "M", "0"},
        {". MS", "M", "."},
        {"1234 A:10 MS", "M", "Approximately 1,234 (+-10%)"},
        {"B 9 N 5 MS", "M", "Between 5 and 9", {"Between 5 and 9"}},
        {"B 5 N 5 MS", "M", "Between 5 and 5"},
        {"MS MC", "", ""},
        {"7 M+", "", "7"},
        {"7 MS M+", "M", "14"},
        {"100 A:10 MS + M+", "M", "Between 90 and 110"},
        // The operand's bounds are put in order like in every combination.
        {"100 MS C B 9 N 5 M+", "M", "Between 105 and 109"},
        {"MC 5 M+", "", "5"},
        {"1234.5 MS + 1000 M+", "M", "2,234.5"},
        {"B 1 N 2 + 1 = MS",
         "M",
         "Between 2 and 3",
         {"Between 1 and 2", "+", "1", "=", "Between 2 and 3"}},
    };
    for (const MemoryCase& c : cases) {
        SCOPED_TRACE(c.Keys);
        Rig rig;
        rig.Type(c.Keys);
        EXPECT_EQ(rig.Window.MemoryText, c.Text);
        EXPECT_EQ(rig.Window.MemoryTooltip, c.Tooltip);
        if (!c.Tape.empty()) {
            EXPECT_EQ(rig.Window.TapeLines(), c.Tape);
        }
        // No row may raise a message, so each listed key sequence must be accepted as a whole.
        EXPECT_TRUE(rig.Window.Messages.empty());
    }
}

TEST(Memory, ClearEmptiesTheIndicatorAndItsTooltip) {
    Rig rig;
    rig.Type("12 MS MC");
    EXPECT_EQ(rig.State().MemoryTip, MemoryTipForm::Empty);
    EXPECT_EQ(rig.Window.MemoryText, "");
    EXPECT_EQ(rig.Window.MemoryTooltip, "");
    // After MC the memory holds a fresh "0" with margin 20, unlike memory before any MS, which
    // recalls with margin 0 (see RecallBeforeSaveHasMarginZeroAndAfterClearTwenty).
    EXPECT_EQ(rig.State().MemoryEntry.XText, "0");
    EXPECT_EQ(rig.State().MemoryEntry.Margin, 20);
}

// MS copies the entry only after the refresh has ended the solution's first showing: a copy
// taken earlier would carry the mark, and MR would bring back five lines in mid-calculation.
TEST(Memory, SavedSolutionRecallsAsAPlainRange) {
    Check(Scenario{"B 1 N 2 + 1 = MS + MR =",
                   {"Between 1 and 2", "+", "1", "=", "Between 2 and 3", "+", "Between 2 and 3",
                    "=", "LOW: 4", "LOW-AVG: 4.5", "AVG: 5", "HI-AVG: 5.5", "HI: 6"},
                   "Click any number, sign or modifier to continue from the solution."});
    Rig rig;
    rig.Type("B 1 N 2 + 1 = MS + MR");
    // Neither the memory copy nor the entry MR placed on the tape carries the Solution mark, so
    // the recalled range acts as an ordinary operand.
    EXPECT_FALSE(rig.State().MemoryEntry.Solution);
    EXPECT_FALSE(rig.State().Entries.back().Solution);
    EXPECT_EQ(rig.Window.MemoryText, "M");
    EXPECT_EQ(rig.Window.MemoryTooltip, "Between 2 and 3");
    EXPECT_EQ(rig.Window.StatusText, "Click And to go to the y number (3). Click any number "
                                     "modifier to change (Between x and y).");
}

TEST(Memory, SaveOnASignIsRefused) {
    Rig rig;
    rig.Type("5 MS 3 +");
    // The count is taken before the refused MS so the test can show the refusal does not redraw.
    const int refreshes = rig.Window.Refreshes;
    rig.Type("MS");
    ASSERT_EQ(rig.Window.Messages.size(), 1u);
    EXPECT_EQ(rig.Window.Messages[0].Text, "Only a number can be saved.");
    EXPECT_EQ(rig.Window.Messages[0].Id, Message::OnlyNumberSaved);
    EXPECT_EQ(rig.Window.Refreshes, refreshes);
    // "05" is the stored text of 5: a leading "0" marker followed by the digits, as
    // ComputedNumberText produces.
    EXPECT_EQ(rig.State().MemoryEntry.XText, "05");
    EXPECT_EQ(rig.Window.MemoryTooltip, "5");
}

TEST(Memory, RecallReplacesOrAppends) {
    const Scenario scenarios[] = {
        {"MR", {"0"}},
        {"12 MS C 3 + MR", {"3", "+", "12"}},
        {"12 MS C 3 + 4 MR", {"3", "+", "12"}},
        {"B 1 N 2 + 1 = MS C MR", {"Between 2 and 3"}},
        {"A:10 7 MS C MR", {"Approximately 7 (+-10%)"}},
    };
    for (const Scenario& s : scenarios)
        Check(s);
}

TEST(Memory, RecallKeepsWhichNumberIsTyped) {
    Rig rig;
    // After N the y number is being typed, and MR leaves EditingX false; after a sign a new number
    // starts on x.
    rig.Type("12 MS C B 1 N 2 MR");
    EXPECT_FALSE(rig.State().EditingX);
    rig.Type("C 5 + MR");
    EXPECT_TRUE(rig.State().EditingX);
}

TEST(Memory, RecallBeforeSaveHasMarginZeroAndAfterClearTwenty) {
    Rig rig;
    // The first MR shows the margin memory has before any save (0); after MC it is the fresh
    // entry's 20.
    rig.Type("MR");
    EXPECT_EQ(rig.State().Entries[0].Margin, 0);
    rig.Type("MC MR");
    EXPECT_EQ(rig.State().Entries[0].Margin, 20);
}

TEST(Memory, AddLeavesTapeAndDisplayAlone) {
    Rig rig;
    rig.Type("7 +");
    const int refreshes = rig.Window.Refreshes;
    const auto entries = rig.State().Entries;
    rig.Type("M+ MC");
    EXPECT_EQ(rig.Window.Refreshes, refreshes);
    EXPECT_EQ(rig.State().Entries, entries);
}

TEST(Memory, AddThatCannotBeFormedKeepsTheMemory) {
    Rig rig;
    // A lone "." has no digit, so M+ cannot form a number: a message appears, memory keeps 5 and
    // CalcError stays unset.
    rig.Type("5 MS C . M+");
    ASSERT_EQ(rig.Window.Messages.size(), 1u);
    EXPECT_EQ(rig.Window.Messages[0].Text, "A number must have at least one digit.");
    EXPECT_EQ(rig.State().MemoryEntry.XText, "05");
    EXPECT_EQ(rig.Window.MemoryTooltip, "5");
    EXPECT_FALSE(rig.State().CalcError);
    // The failed add leaves no error behind for the next solve.
    rig.Type("C 1 + 2 =");
    // "03" is 1 + 2 solved normally, proving the failed add left no error for the next solve.
    EXPECT_EQ(rig.State().Entries.back().XText, "03");

    Rig huge;
    // Two hundred nines is about 1E+200, so adding it to memory twice gives about 3E+200, still
    // finite, and no message appears.
    huge.Type(std::string(200, '9') + " MS M+ M+");
    ASSERT_EQ(huge.Window.Messages.size(), 0u);
    huge.Paste("1E+308");
    ASSERT_EQ(huge.State().Entries[0].XText, "01E+308");
    // 1E+308 saved and added to itself gives about 2E+308, past the largest double (about
    // 1.8E+308), so the add is refused and memory keeps "01E+308".
    huge.Type("MS M+");
    ASSERT_EQ(huge.Window.Messages.size(), 1u);
    EXPECT_EQ(huge.Window.Messages[0].Text, "The result is too large to calculate.");
    EXPECT_EQ(huge.State().MemoryEntry.XText, "01E+308");
}

} // namespace
} // namespace quorvane::testing
