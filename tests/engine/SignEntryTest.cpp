/*
 * Scenario-driven tests of the sign keys, "=" and the Possibly and Definitely modifiers. Each
 * Scenario gives a key script and the expected tape lines, and may add status text and messages,
 * all checked by Check. Further tests show that a negative range stays as pasted, that "=" with
 * nothing to solve neither changes nor refreshes, that blank pastes are refused, and that a
 * five-line solution block becomes one Between line once a sign follows.
 */
#include "support/Scenario.h"

namespace quorvane::testing {
namespace {

TEST(SignKey, Scenarios) {
    const Scenario scenarios[] = {
        {"5 + -", {"5", "-"}},
        {"5 P",
         {"5", "Possibly +"},
         "Click any sign to change (+). Click Definitely to change the sign modifier (Possibly)."},
        {"5 P *", {"5", "Possibly *"}},
        {"5 P * D",
         {"5", "*"},
         "Click any sign to change (*). Click Possibly to change the sign modifier (Definitely)."},
        {"5 D", {"5", "+"}},
        {"5 + 3 * =", {"5", "+", "3", "=", "8"}},
        {"5 + 3 = =", {"5", "+", "3", "=", "8"}},
        {"5 + 3 = + =", {"5", "+", "3", "=", "8", "+"}},
        {"5 + 3 = + 2 =", {"5", "+", "3", "=", "8", "+", "2", "=", "10"}},
        {"5 + 3 = P", {"5", "+", "3", "=", "8", "Possibly +"}},
        {"B 9 N 5 +", {"Between 5 and 9", "+"}},
        {"B 5 N 5 +", {"Between 5 and 5", "+"}},
        // CE after a solution, then "=" solves the same calculation again.
        {"5 + 3 = CE", {"5", "+", "3", "="}},
        {"5 + 3 = CE =", {"5", "+", "3", "=", "8"}},
        // "Possibly" turns the "=" into "+": one calculation 5 + 3 possibly + 2.
        {"5 + 3 = CE P 2 =",
         {"5", "+", "3", "Possibly +", "2", "=", "LOW: 8", "LOW-AVG: 8.5", "AVG: 9", "HI-AVG: 9.5",
          "HI: 10"}},
        {"8 / 0 =", {"8", "/", "0"}, "", {"A number cannot be divided by zero."}},
        {"8 / 0 + =", {"8", "/", "0"}, "", {"A number cannot be divided by zero."}},
    };
    for (const Scenario& s : scenarios)
        Check(s);
}

TEST(SignKey, NegativeRangeSolutionIsNotReordered) {
    Rig rig;
    // Negative bounds read as 0 by the leading-number reading, so nothing is exchanged.
    rig.Paste("Between -80 and -120");
    // The stored x keeps "-80", so with "+" the bounds -80 and -120 stay in their pasted order
    // although x > y.
    ASSERT_EQ(rig.State().Entries[0].XText, "0-80");
    rig.Type("+");
    EXPECT_EQ(rig.State().Entries[0].XText, "0-80");
    EXPECT_EQ(rig.State().Entries[0].YText, "0-120");
}

TEST(SignKey, EqualsIsIgnoredWithoutRefreshOnAShortCalculation) {
    // Scripts where "=" has nothing left to solve: it must not even refresh the window.
    for (const char* keys : {"", "5", "5 +", "5 + 3 =", "5 + 3 = +"}) {
        SCOPED_TRACE(keys);
        Rig rig;
        rig.Type(keys);
        const int refreshes = rig.Window.Refreshes;
        const auto entries = rig.State().Entries;
        rig.Type("=");
        EXPECT_EQ(rig.Window.Refreshes, refreshes);
        EXPECT_EQ(rig.State().Entries, entries);
    }
}

// The sign keys refuse a number without text; no key and no paste can leave one.
TEST(SignKey, NoRoadLeavesANumberWithoutText) {
    Rig rig;
    // Every text is blank where a number belongs. Each paste is refused, and the tape stays at a
    // single "0".
    for (const char* text : {" ", "   ", " \r\n", "1\r\n+\r\n ", " \r\n+\r\n1"}) {
        rig.Paste(text);
        EXPECT_EQ(rig.State().Entries.size(), 1u) << text;
        EXPECT_EQ(rig.State().Entries[0].XText, "0") << text;
    }
    EXPECT_EQ(rig.Window.Messages.size(), 5u);
    // Five refusals give five messages and not a single refresh.
    EXPECT_EQ(rig.Window.Refreshes, 0);
}

TEST(SignKey, EqualsAfterRangeSolutionShowsFiveLinesOnceThenOneLine) {
    Rig rig;
    rig.Type("12 + A:10 5 =");
    // Approx 5 at 10% is 4.5..5.5, so 12 + gives 16.5..17.5, with averages at quarter points.
    EXPECT_EQ(rig.Window.TapeLines(),
              (std::vector<std::string>{"12", "+", "Approximately 5 (+-10%)", "=", "LOW: 16.5",
                                        "LOW-AVG: 16.75", "AVG: 17", "HI-AVG: 17.25", "HI: 17.5"}));
    EXPECT_EQ(rig.Window.StatusText,
              "Click any number, sign or modifier to continue from the solution.");
    rig.Type("+");
    EXPECT_EQ(rig.Window.TapeLines(),
              (std::vector<std::string>{"12", "+", "Approximately 5 (+-10%)", "=",
                                        "Between 16.5 and 17.5", "+"}));
}

} // namespace
} // namespace quorvane::testing
