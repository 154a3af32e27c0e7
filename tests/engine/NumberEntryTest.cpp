/*
 * Tests number entry: digits, the point, B (Between), N (And), E (Exactly), the A: margin dialog
 * and signs, typed through Rig. Typed numbers are stored with a leading "0" marker, so "12" is
 * held as "012" and an untouched number as "0". Checks cover the state after each key, the tape
 * and status texts of scenarios, refresh counts, the margins shown to the dialog and
 * MarginFromText.
 */
#include "engine/Margin.h"
#include "support/Scenario.h"

namespace quorvane::testing {
namespace {

// The expected state after one key: current tape index, x and y texts, the two mode flags and
// whether x is being typed.
struct Step {
    const char* Key;
    int Current;
    const char* X;
    const char* Y;
    bool Exactly;
    bool Between;
    bool EditingX;
};

// The worked example of number entry, from a fresh tape, one key at a time.
TEST(NumberKey, WorkedExampleStepByStep) {
    // A second "." is ignored ("012." stays). "+" moves to index 1, and the next digit starts a
    // number at index 2. N switches typing to y, B switches back to x, and E ends the range and
    // resets y to "0".
    const Step steps[] = {
        {"1", 0, "01", "0", true, false, true},    {"2", 0, "012", "0", true, false, true},
        {".", 0, "012.", "0", true, false, true},  {".", 0, "012.", "0", true, false, true},
        {"5", 0, "012.5", "0", true, false, true}, {"0", 0, "012.50", "0", true, false, true},
        {"+", 1, "0", "0", true, false, true},     {"0", 2, "0", "0", true, false, true},
        {"7", 2, "07", "0", true, false, true},    {"B", 2, "07", "0", false, true, true},
        {"N", 2, "07", "0", false, true, false},   {"9", 2, "07", "09", false, true, false},
        {"B", 2, "07", "09", false, true, true},   {"5", 2, "075", "09", false, true, true},
        {"E", 2, "075", "0", true, false, true},
    };
    Rig rig;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Key);
        rig.Type(s.Key);
        const CalcEntry& e = rig.State().Entries.back();
        EXPECT_EQ(rig.State().CurrentIndex, s.Current);
        EXPECT_EQ(e.XText, s.X);
        EXPECT_EQ(e.YText, s.Y);
        EXPECT_EQ(e.Exactly, s.Exactly);
        EXPECT_EQ(e.Between, s.Between);
        EXPECT_EQ(rig.State().EditingX, s.EditingX);
        EXPECT_EQ(e.Margin, 20);
    }
}

TEST(NumberKey, Scenarios) {
    // "5 N 3" reads 53 because N on an exact number leaves x being typed. "6 + 6 = 5" appends the
    // digit to the solution 12, giving 125.
    const Scenario scenarios[] = {
        {"0", {"0"}},
        {"0 .", {"."}},
        {"0 . 0", {""}},
        {"5 . 0 5", {"5.05"}},
        {". 0 5", {".05"}},
        {"1234567 . 5", {"1,234,567.5"}},
        {"B 5 N . 5 N .", {"Between 5 and .5"}},
        {"5 + N", {"5", "+", "0"}},
        {"5 + N 3", {"5", "+", "3"}},
        {"5 N 3", {"53"}},
        {"A:10 5 N 3", {"Approximately 53 (+-10%)"}},
        {"B 1 N 2 B",
         {"Between 1 and 2"},
         "Click And to go to the y number (2). Click any number modifier to change (Between x and "
         "y)."},
        {"B 1 N 2 E", {"1"}, "Click any number modifier to change (Exactly)."},
        {"B 1 N 2 E B", {"Between 1 and 0"}},
        {"5 + A:", {"5", "+", "Approximately 0 (+-20%)"}},
        {"A: . 0", {"Approximately  (+-20%)"}},
        {"B 5",
         {"Between 5 and 0"},
         "Click And to go to the y number (0). Click any number modifier to change (Between x and "
         "y)."},
        // Keys on a solution act on it like on any number.
        {"6 + 6 = 5", {"6", "+", "6", "=", "125"}},
        {"B 1 N 2 + 1 = 5", {"Between 1 and 2", "+", "1", "=", "Between 2 and 35"}},
        {"6 + 6 = B", {"6", "+", "6", "=", "Between 12 and 0"}},
        {"B 1 N 2 + 1 = E", {"Between 1 and 2", "+", "1", "=", "2"}},
    };
    for (const Scenario& s : scenarios)
        Check(s);
}

TEST(NumberKey, EveryKeyRefreshesEvenWhenNothingChanged) {
    Rig rig;
    rig.Type("0 N");
    // Two keys give two refreshes although neither "0" on a fresh tape nor N on an exact number
    // changes anything, and likewise for the repeated point.
    EXPECT_EQ(rig.Window.Refreshes, 2);
    rig.Type(". .");
    EXPECT_EQ(rig.Window.Refreshes, 4);
}

// The number keys refuse to follow a sign without operator; no paste can leave one.
TEST(NumberKey, NoRoadLeavesASignWithoutOperator) {
    Rig rig;
    rig.Type("5 +");
    const int refreshes = rig.Window.Refreshes;
    // Each paste has a blank or non-numeric middle line, so none is accepted. The tape stays "5
    // +", with no refresh.
    for (const char* text : {"5\r\n \r\n3", "5\r\n\r\n3", "5\r\nPossibly \r\n3"})
        rig.Paste(text);
    EXPECT_EQ(rig.Window.Refreshes, refreshes);
    EXPECT_EQ(rig.State().Entries.size(), 2u);
    EXPECT_EQ(rig.State().Entries[1].Sign, '+');
}

TEST(MarginDialog, OkAndCancel) {
    struct Case {
        const char* Keys;
        int Margin;
        bool Exactly;
        bool Between;
        const char* Y;
        std::vector<int> Shown;
    };
    // Shown lists the margins offered when the dialog opens: 20 on a fresh entry, then the current
    // 10 on the second opening. OK with 0, 00 or nothing gives 20. Cancel restores Exactly,
    // keeping the margin on an approximate and y on a range. MR before any save offers 0.
    const Case cases[] = {
        {"A:05", 5, false, false, "0", {20}},
        {"A:7", 7, false, false, "0", {20}},
        {"A:99", 99, false, false, "0", {20}},
        {"A:0", 20, false, false, "0", {20}},
        {"A:00", 20, false, false, "0", {20}},
        {"A:", 20, false, false, "0", {20}},
        {"A:10 A:", 20, false, false, "0", {20, 10}},
        {"A:10 A:cancel", 10, true, false, "0", {20, 10}},
        {"B 3 N 4 A:15", 15, false, false, "0", {20}},
        {"B 3 N 4 A:cancel", 20, true, false, "04", {20}},
        {"5 + A:12", 12, false, false, "0", {20}},
        {"MR A:", 20, false, false, "0", {0}}, // memory before MS has margin 0
        {"MC MR A:cancel", 20, true, false, "0", {20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Keys);
        Rig rig;
        rig.Type(c.Keys);
        const CalcEntry& e = rig.State().Entries.back();
        EXPECT_EQ(e.Margin, c.Margin);
        EXPECT_EQ(e.Exactly, c.Exactly);
        EXPECT_EQ(e.Between, c.Between);
        EXPECT_EQ(e.YText, c.Y);
        EXPECT_EQ(rig.Window.MarginShown, c.Shown);
        EXPECT_TRUE(rig.State().EditingX);
    }
}

TEST(MarginDialog, DigitsAfterOkOrCancelOnARangeGoToTheShownNumber) {
    // Whether the range ends by OK, Cancel or E, typing goes back to x, so the 5 lands on "03" to
    // give "035".
    for (const char* keys : {"B 3 N 4 A:10 5", "B 3 N 4 A:cancel 5", "B 3 N 4 E 5"}) {
        SCOPED_TRACE(keys);
        Rig rig;
        rig.Type(keys);
        EXPECT_EQ(rig.State().Entries.back().XText, "035");
    }
}

TEST(MarginDialog, TextsTheDialogNeverLetsThroughCountAsNoMargin) {
    // Text that is not one or two digits, such as "5a", "123" or "-1", counts as no margin and
    // gives 20.
    EXPECT_EQ(MarginFromText("5a"), 20);
    EXPECT_EQ(MarginFromText("123"), 20);
    EXPECT_EQ(MarginFromText("-1"), 20);
    EXPECT_EQ(MarginFromText("42"), 42);
}

} // namespace
} // namespace quorvane::testing
