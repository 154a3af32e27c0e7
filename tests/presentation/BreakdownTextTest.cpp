/*
 * Checks the text of the range breakdown. A tape typed into a Rig is passed to
 * LatestRangeCalculation, which gives the most recent range calculation. RangeBreakdown works out
 * each uncertain item's swing from that calculation, and BreakdownRows turns the swings into
 * labelled rows, widest gain first. The rows, or a copy of the calculation, then feed the table
 * text, the announcement, the title and the Copy text, so each test follows that order and builds
 * the calculation before its rows.
 */
#include "presentation/BreakdownText.h"
#include "presentation/NumberFormat.h"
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
    // [3,5] * [700,900] gives [2,100, 4,500], and a possible + 2,000 raises the top to 6,500.
    EXPECT_EQ(SolutionCaption(entries, *calc), "Line 7: Between 2,100 and 6,500");

    const auto rows = BreakdownRows(entries, breakdown);
    // The total width is 6,500 - 2,100 = 4,400, and each item's swing width is its gain: the sign
    // gives 5,200 - 3,200 = 2,000, which is 45.5%; [3,5] gives 1,600, which is 36.4%; [700,900]
    // gives 800, which is 18.2%. The shares add up to the whole width.
    ASSERT_EQ(rows.size(), 3u);
    // A sign reads with the number it applies to.
    EXPECT_EQ(rows[0].Label, "line 4: Possibly + 2,000");
    EXPECT_EQ(rows[1].Label, "line 1: Between 3 and 5");
    EXPECT_EQ(rows[2].Label, "line 3: Between 700 and 900");
    EXPECT_EQ(BreakdownTableText(rows), "Item\tTape line\tSwing low\tSwing high\tGain\tShare\r\n"
                                        "Possibly + 2,000\t4\t3,200\t5,200\t2,000\t45.5%\r\n"
                                        "Between 3 and 5\t1\t4,400\t6,000\t1,600\t36.4%\r\n"
                                        "Between 700 and 900\t3\t4,800\t5,600\t800\t18.2%");

    // The five marks split the solution into four equal steps of (6,500 - 2,100) / 4 = 1,100.
    auto marks = MarksOf(entries[static_cast<std::size_t>(calc->Solution())]);
    ASSERT_TRUE(marks);
    EXPECT_EQ(marks->Texts,
              (std::array<std::string, 5>{"2,100", "3,200", "4,300", "5,400", "6,500"}));
    EXPECT_EQ(marks->Values, (std::array<double, 5>{2100, 3200, 4300, 5400, 6500}));
}

TEST(BreakdownText, NumbersInTheTapesOwnText) {
    // Shows thousands separators, no zero before the point, an exponent with its sign and two
    // digits, and at most 15 significant digits for one third.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},        {1234567.5, "1,234,567.5"}, {-0.25, "-.25"},
        {1e20, "1E+20"}, {-1.5e-7, "-1.5E-07"},      {1.0 / 3.0, ".333333333333333"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(ShownValue(value), text) << value;
}

TEST(BreakdownText, UnsettledItemsSayPending) {
    Rig rig;
    rig.Paste("Between 1 and 2");
    // Thirty more items, each [1,3] and so 2 wide, give a total width of 1 + 60 = 61.
    for (int k = 0; k < 30; ++k)
        rig.Type("+ B 1 N 3");
    rig.Type("=");
    const auto& entries = rig.State().Entries;
    // The third argument, 2, is given here; the test expects the first row settled and the last
    // one pending.
    RangeBreakdown breakdown(entries, *LatestRangeCalculation(entries), 2);
    const auto rows = BreakdownRows(entries, breakdown);
    ASSERT_EQ(rows.size(), 31u);
    EXPECT_NE(rows[0].Gain, "pending");
    // The widest settled item is 2 wide, and 2 / 61 rounds to 3.3%.
    EXPECT_EQ(rows[0].Share, "3.3%"); // 2 of 61
    EXPECT_EQ(rows.back().Gain, "pending");
    EXPECT_EQ(rows.back().Share, "pending");
    // The first number, 1 wide, the others at 2 each: [1,2] + 60.
    EXPECT_EQ(rows.back().Label, "line 1: Between 1 and 2");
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
    EXPECT_EQ(BreakdownTableText(rows),
              "Item\tTape line\tSwing low\tSwing high\tGain\tShare\r\n"
              "Between -1 and 1\t3\tunbounded\tunbounded\tunbounded\tunbounded");
    EXPECT_EQ(rows[0].Label, "line 3: Between -1 and 1");
}

// Figures whose doubles carry a residue in the last digits ("0.0999999999999999",
// "0.699999999999999"), as the tape writes numbers: gains are the decimal difference of the
// widths the tape writes, shares have one decimal and a leading zero, swings are the solution the
// calculator gives with every other item certain.
TEST(BreakdownText, FiguresAsTheTapeWritesThem) {
    struct Row {
        const char* Label;
        const char* Gain;
        const char* Share;
    };
    struct Case {
        const char* Tape;
        std::vector<Row> Rows; // in the table's order
    };
    // In the first case the widths are .1 and .2 of a total .3, so the shares are 33.3% and 66.7%.
    // In the second, 15.9 and .1 of a total 16 round to 99.4% and 0.6%, with the zero kept before
    // the point.
    const Case cases[] = {
        {"Between .1 and .2\r\n+\r\nBetween .2 and .4",
         {{"line 3: Between .2 and .4", ".2", "66.7%"},
          {"line 1: Between .1 and .2", ".1", "33.3%"}}},
        {"Between 100.1 and 100.2\r\n+\r\nBetween 15 and 30.9",
         {{"line 3: Between 15 and 30.9", "15.9", "99.4%"},
          {"line 1: Between 100.1 and 100.2", ".1", "0.6%"}}},
        {"Between 1 and 2\r\n+\r\nBetween 1 and 1.01\r\n+\r\nBetween 1 and 3",
         {{"line 5: Between 1 and 3", "2", "66.4%"},
          {"line 1: Between 1 and 2", "1", "33.2%"},
          {"line 3: Between 1 and 1.01", ".01", "0.3%"}}},
        {"Between 8.3 and 9.1\r\n*\r\nBetween 1.1 and 1.3\r\nPossibly -\r\nBetween .7 and 2.45",
         {{"line 5: Between .7 and 2.45", ".875", "17.0%"},
          {"line 3: Between 1.1 and 1.3", "1.74", "33.8%"},
          {"line 4: Possibly - Between .7 and 2.45", ".7", "13.6%"},
          {"line 1: Between 8.3 and 9.1", ".96", "18.6%"}}},
        // A possible sign and the number after it: two items, two labels.
        {"Between 1 and 2\r\nPossibly *\r\nBetween 15 and 35.86",
         {{"line 2: Possibly * Between 15 and 35.86", "14", "19.8%"},
          {"line 3: Between 15 and 35.86", "20.86", "29.5%"},
          {"line 1: Between 1 and 2", "18.43", "26.1%"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Tape);
        Rig rig;
        rig.Paste(c.Tape);
        rig.Type("=");
        const auto& entries = rig.State().Entries;
        const auto calc = LatestRangeCalculation(entries);
        ASSERT_TRUE(calc);
        const RangeBreakdown breakdown(entries, *calc);
        // Complete is asserted, so every row carries figures rather than "pending".
        ASSERT_TRUE(breakdown.Complete());
        const auto rows = BreakdownRows(entries, breakdown);
        ASSERT_EQ(rows.size(), c.Rows.size());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(rows[r].Label, c.Rows[r].Label);
            EXPECT_EQ(rows[r].Gain, c.Rows[r].Gain);
            EXPECT_EQ(rows[r].Share, c.Rows[r].Share);
            // The swing is the solution with every other item certain, in the tape's text.
            std::vector<int> others;
            // Every item except this row's own is pinned, leaving only this row's item uncertain.
            for (int item : calc->Items)
                if (item != rows[r].Entry)
                    others.push_back(item);
            const CombineOutcome pinned = SolvePinned(entries, *calc, others);
            ASSERT_EQ(pinned.Failure, CombineFailure::None);
            EXPECT_EQ(rows[r].SwingLow, ShownNumber(pinned.Result.XText));
            EXPECT_EQ(rows[r].SwingHigh, ShownNumber(pinned.Result.Between ? pinned.Result.YText
                                                                           : pinned.Result.XText));
        }
    }
}

TEST(BreakdownText, SharesSayWhenTheyAreAllOrNoneOfTheWidth) {
    struct Case {
        Bounds Narrow; // of a solution from 0 to 1,000
        const char* Gain;
        const char* Share;
    };
    // Every case narrows a solution of [0,1000]. A share just below 100%, such as 999.6 / 1000,
    // shows as ">99.9%" rather than rounding up to 100.0%. A share just above zero, such as .0005
    // / 1000, shows as "<0.1%". A single value, {0,0} or {500,500}, counts as the whole width.
    const Case cases[] = {
        {{0, 0}, "1,000", "100.0%"},
        {{500, 500}, "1,000", "100.0%"},
        {{0, .4}, "999.6", ">99.9%"},
        {{0, 999.9995}, ".0005", "<0.1%"},
        {{0, 995}, "5", "0.5%"},
        {{0, 550}, "450", "45.0%"},
        {{0, 1000}, "0", "0.0%"},
        {{1.5, 1000}, "1.5", "0.2%"},
        {{1000000.82, 1000001.82}, "999", "99.9%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Gain);
        EXPECT_EQ(GainText({0, 1000}, c.Narrow), c.Gain);
        EXPECT_EQ(ShareText({0, 1000}, c.Narrow), c.Share);
    }
    // Bounds far from zero: the widths cancel in their last digits as doubles, not as decimals.
    EXPECT_EQ(GainText({1000000.82, 1000004}, {1000001.91, 1000002.91}), "2.18");
    EXPECT_EQ(ShareText({1000000.82, 1000004}, {1000001.91, 1000002.91}), "68.6%");
    // The width 2E+20 loses half of itself, a gain of 1E+20, written in the tape's exponent form.
    EXPECT_EQ(GainText({-1e20, 1e20}, {-5e19, 5e19}), "1E+20");
}

// What a reader hears as the window opens, and a saved chart's title.
TEST(BreakdownText, AnnouncementAndTitle) {
    Rig rig;
    rig.Type("B 3 N 5 * B 700 N 900 P + 2000 =");
    const auto& entries = rig.State().Entries;
    RangeBreakdown breakdown(entries, *LatestRangeCalculation(entries));
    const auto rows = BreakdownRows(entries, breakdown);
    // The announcement takes the row count and the first row, which is the widest, for its
    // figures.
    EXPECT_EQ(BreakdownAnnouncement(true, rows.size(), &rows[0]),
              "Range Breakdown: 3 items; widest Possibly + 2,000, gain 2,000, 45.5%");
    EXPECT_EQ(BreakdownAnnouncement(false, 0, nullptr),
              "Range Breakdown: no range solution on the tape");
    const CalculationCopy copy = CopyCalculation(entries, breakdown.Calculation());
    EXPECT_EQ(CalculationTitle(copy), "Between 3 and 5 * Between 700 and 900 Possibly + 2,000 = "
                                      "Between 2,100 and 6,500");
    // With 4 as the limit, the middle of the title gives way to an ellipsis, while its first terms
    // and its ending stay.
    EXPECT_EQ(CalculationTitle(copy, 4),
              "Between 3 and 5 * \u2026 2,000 = Between 2,100 and 6,500");
}

// Copy writes the calculation it explains over the table: pasted into a mail or a sheet, the
// figures say what they belong to.
TEST(BreakdownText, CopyStartsWithTheCalculation) {
    const std::pair<const char*, const char*> cases[] = {
        {"B 3 N 5 * B 700 N 900 P + 2000 =",
         "Range Breakdown: Between 3 and 5 * Between 700 and 900 Possibly + 2,000 = Between "
         "2,100 and 6,500"},
        // Continued from an earlier solution: the heading starts at the later calculation.
        {"B 1 N 2 = P - 1 =", "Range Breakdown: Between 1 and 2 Possibly - 1 = Between 0 and 2"},
    };
    for (const auto& [keys, heading] : cases) {
        SCOPED_TRACE(keys);
        Rig rig;
        rig.Type(keys);
        const auto& entries = rig.State().Entries;
        RangeBreakdown breakdown(entries, *LatestRangeCalculation(entries));
        const auto rows = BreakdownRows(entries, breakdown);
        const CalculationCopy copy = CopyCalculation(entries, breakdown.Calculation());
        EXPECT_EQ(BreakdownCopyText(copy, rows),
                  std::string(heading) + "\r\n" + BreakdownTableText(rows));
    }
}

// Named items go by their names; the figures are those of the same calculation unnamed.
TEST(BreakdownText, NamedItemsGoByTheirNames) {
    struct Rename {
        std::size_t Index;
        const char* Name;
    };
    struct Case {
        const char* What;
        const char* Keys;
        std::vector<Rename> Renames;
        std::vector<std::string> Items;
        std::vector<std::string> Labels;
    };
    // Renames go by entry index: 0 is the first number and 4 is the 2,000 after the possible sign,
    // whose row then reads "Possibly + labour". Two items of the same name are told apart by their
    // tape lines. In the third case, index 3 is the first "=", so the solution carried into the
    // second calculation takes its name, while index 0 lies outside the calculation broken down.
    // In the last case, naming that calculation's own "=" changes no row.
    const Case cases[] = {
        {"a number and the number of a possible sign",
         "B 3 N 5 * B 700 N 900 P + 2000 =",
         {{0, "tiles"}, {4, "labour"}},
         {"Possibly + labour", "tiles", "Between 700 and 900"},
         {"line 4: Possibly + labour", "line 1: tiles", "line 3: Between 700 and 900"}},
        {"two numbers of the same name",
         "B 3 N 5 * B 700 N 900 P + 2000 =",
         {{0, "tiles"}, {2, "tiles"}},
         {"Possibly + 2,000", "tiles (line 1)", "tiles (line 3)"},
         {"line 4: Possibly + 2,000", "line 1: tiles", "line 3: tiles"}},
        {"a solution continued from goes by its \"=\"'s name",
         "B 1 N 3 + 1 = * B 2 N 4 =",
         {{3, "subtotal"}, {0, "not in this calculation"}},
         {"subtotal", "Between 2 and 4"},
         {"line 5: subtotal", "line 7: Between 2 and 4"}},
        {"the = of the solution broken down names nothing here",
         "B 3 N 5 + 1 =",
         {{3, "total"}},
         {"Between 3 and 5"},
         {"line 1: Between 3 and 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Rig named;
        Rig plain;
        named.Type(c.Keys);
        plain.Type(c.Keys);
        for (const Rename& r : c.Renames)
            ASSERT_TRUE(named.Calc.Rename(r.Index, r.Name));
        const auto& entries = named.State().Entries;
        const auto calc = LatestRangeCalculation(entries);
        ASSERT_TRUE(calc);
        const auto rows = BreakdownRows(entries, RangeBreakdown(entries, *calc));
        const auto& bare = plain.State().Entries;
        const auto plainRows =
            BreakdownRows(bare, RangeBreakdown(bare, *LatestRangeCalculation(bare)));
        ASSERT_EQ(rows.size(), c.Items.size());
        ASSERT_EQ(plainRows.size(), rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].Item, c.Items[i]);
            EXPECT_EQ(rows[i].Label, c.Labels[i]);
            // Only the names differ: each figure and position is checked against the same
            // calculation without names.
            EXPECT_EQ(rows[i].Entry, plainRows[i].Entry);
            EXPECT_EQ(rows[i].Line, plainRows[i].Line);
            EXPECT_EQ(rows[i].SwingLow, plainRows[i].SwingLow);
            EXPECT_EQ(rows[i].SwingHigh, plainRows[i].SwingHigh);
            EXPECT_EQ(rows[i].Gain, plainRows[i].Gain);
            EXPECT_EQ(rows[i].Share, plainRows[i].Share);
        }
        // The table, its Copy and the announcement say the same item; the title keeps the
        // tape's figures.
        EXPECT_NE(BreakdownTableText(rows).find("\r\n" + c.Items[0] + "\t"), std::string::npos);
        EXPECT_NE(BreakdownAnnouncement(true, rows.size(), &rows[0]).find("widest " + c.Items[0]),
                  std::string::npos);
        const CalculationCopy copy = CopyCalculation(entries, *calc);
        // The title keeps the tape's numbers even where the items carry names.
        EXPECT_EQ(CalculationTitle(copy), CalculationTitle(CopyCalculation(bare, *calc)));
    }
}

} // namespace
} // namespace quorvane::testing
