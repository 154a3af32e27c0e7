#include "presentation/BreakdownText.h"
#include "presentation/TapeRender.h"
#include "support/KeyScript.h"

#include <gtest/gtest.h>

namespace quorvane::testing {
namespace {

TEST(BreakdownText, TheWorkedExampleAsTheTableShowsIt) {
    Rig rig;
    rig.Type("B 3 N 5 * B 700 N 900 P + 2000 =");
    const auto& entries = rig.State().Entries;
    auto calc = LatestRangeCalculation(entries);
    ASSERT_TRUE(calc);
    RangeBreakdown breakdown(entries, *calc);
    EXPECT_EQ(SolutionCaption(entries, *calc), "Line 7: Between 2,100 and 6,500");

    const auto rows = BreakdownRows(entries, breakdown);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Label, "Possibly + 2,000");
    EXPECT_EQ(rows[1].Label, "Between 3 and 5");
    EXPECT_EQ(rows[2].Label, "* Between 700 and 900");
    EXPECT_EQ(BreakdownTableText(rows),
              "Item\tTape line\tSwing low\tSwing high\tGain\tShare\r\n"
              "Possibly +\t4\t3,200\t5,200\t2,000\t45.5%\r\n"
              "Between 3 and 5\t1\t4,400\t6,000\t1,600\t36.4%\r\n"
              "Between 700 and 900\t3\t4,800\t5,600\t800\t18.2%");

    auto marks = MarksOf(entries[static_cast<std::size_t>(calc->Solution())]);
    ASSERT_TRUE(marks);
    EXPECT_EQ(marks->Texts, (std::array<std::string, 5>{"2,100", "3,200", "4,300", "5,400", "6,500"}));
    EXPECT_EQ(marks->Values, (std::array<double, 5>{2100, 3200, 4300, 5400, 6500}));
}

TEST(BreakdownText, NumbersInTheTapesOwnText) {
    const std::pair<double, const char*> cases[] = {
        {0, "0"},         {1234567.5, "1,234,567.5"}, {-0.25, "-.25"},
        {1e20, "1E+20"},  {-1.5e-7, "-1.5E-07"},      {1.0 / 3.0, ".333333333333333"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(ShownValue(value), text) << value;
}

TEST(BreakdownText, UnsettledItemsSayPending) {
    Rig rig;
    rig.Paste("Between 1 and 2");
    for (int k = 0; k < 30; ++k)
        rig.Type("+ B 1 N 3");
    rig.Type("=");
    const auto& entries = rig.State().Entries;
    RangeBreakdown breakdown(entries, *LatestRangeCalculation(entries), 2);
    const auto rows = BreakdownRows(entries, breakdown);
    ASSERT_EQ(rows.size(), 31u);
    EXPECT_NE(rows[0].Gain, "pending");
    EXPECT_EQ(rows[0].Share, "3.3%"); // 2 of 61
    EXPECT_EQ(rows.back().Gain, "pending");
    EXPECT_EQ(rows.back().Share, "pending");
    // The first number, 1 wide, the others at 2 each: [1,2] + 60.
    EXPECT_EQ(rows.back().Label, "Between 1 and 2");
    EXPECT_EQ(rows.back().SwingLow, "61");
    EXPECT_EQ(rows.back().SwingHigh, "62");
}

TEST(BreakdownText, UnboundedItemsSaySo) {
    Rig rig;
    rig.Paste("8\r\n/\r\nBetween -1 and 1\r\n=\r\nBetween 1 and 2");
    const auto& entries = rig.State().Entries;
    RangeBreakdown breakdown(entries, *LatestRangeCalculation(entries));
    const auto rows = BreakdownRows(entries, breakdown);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(BreakdownTableText(rows), "Item\tTape line\tSwing low\tSwing high\tGain\tShare\r\n"
                                        "Between -1 and 1\t3\tunbounded\tunbounded\tunbounded\tunbounded");
    EXPECT_EQ(rows[0].Label, "/ Between -1 and 1");
}

} // namespace
} // namespace quorvane::testing
