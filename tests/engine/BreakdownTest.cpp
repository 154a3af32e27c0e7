#include "engine/Breakdown.h"
#include "engine/NumberText.h"
#include "presentation/NumberFormat.h"
#include "support/KeyScript.h"
#include "support/RandomKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace quorvane::testing {
namespace {

std::string Text(double value) {
    return ComputedNumberText(value);
}

// The two bound texts of an outcome, as the tape would hold them.
std::pair<std::string, std::string> TextsOf(const CalcEntry& entry) {
    return {entry.XText, entry.Exactly ? entry.XText : entry.YText};
}

double ValueOf(const std::string& text) {
    return WholeTextValue(text).Value;
}

// Checks every item of the breakdown against the plain solve: the calculation solved again
// with the item alone made certain (its gain), and with every other item made certain (its
// swing). Returns the number of items checked. Keys may edit a solution after "=" (digits go
// to its y number) and a pasted tape holds what it says; `untouched` says neither happened,
// and the fold must give the tape's solution back.
std::size_t ExpectAgreesWithPlainSolve(const std::vector<CalcEntry>& entries,
                                       bool untouched = true) {
    std::optional<RangeCalculation> calc = LatestRangeCalculation(entries);
    if (!calc)
        return 0;
    // With nothing made certain the plain solve gives the tape's own solution.
    CombineOutcome whole = SolvePinned(entries, *calc, {});
    RangeBreakdown breakdown(entries, *calc, std::numeric_limits<std::size_t>::max());
    if (!untouched && whole.Failure != CombineFailure::None) {
        // A pasted tape may hold a solution its calculation never gives.
        for (const ItemFigures& item : breakdown.Items())
            EXPECT_TRUE(item.Unbounded);
        return breakdown.Items().size();
    }
    EXPECT_EQ(whole.Failure, CombineFailure::None);
    if (untouched) {
        EXPECT_EQ(TextsOf(whole.Result),
                  TextsOf(entries[static_cast<std::size_t>(calc->Solution())]));
    }
    const auto [solutionLow, solutionHigh] = TextsOf(whole.Result);
    const double width = ValueOf(solutionHigh) - ValueOf(solutionLow);

    EXPECT_TRUE(breakdown.Complete());
    EXPECT_EQ(Text(breakdown.Solution().Low), solutionLow);
    EXPECT_EQ(Text(breakdown.Solution().High), solutionHigh);
    EXPECT_EQ(breakdown.Items().size(), calc->Items.size());
    double previousWidth = std::numeric_limits<double>::infinity();
    bool previousUnbounded = true;
    for (const ItemFigures& item : breakdown.Items()) {
        SCOPED_TRACE("item at " + std::to_string(item.Entry));
        EXPECT_TRUE(item.Settled);
        std::vector<int> others;
        for (int e : calc->Items)
            if (e != item.Entry)
                others.push_back(e);
        CombineOutcome swing = SolvePinned(entries, *calc, others);
        CombineOutcome narrow = SolvePinned(entries, *calc, {item.Entry});
        const bool unbounded =
            swing.Failure != CombineFailure::None || narrow.Failure != CombineFailure::None;
        EXPECT_EQ(item.Unbounded, unbounded);
        if (unbounded || item.Unbounded) {
            EXPECT_TRUE(previousUnbounded) << "unbounded items come first";
            continue;
        }
        auto [low, high] = TextsOf(swing.Result);
        EXPECT_EQ(Text(item.Swing.Low), low);
        EXPECT_EQ(Text(item.Swing.High), high);
        auto [narrowLow, narrowHigh] = TextsOf(narrow.Result);
        const double gain = std::max(0.0, width - (ValueOf(narrowHigh) - ValueOf(narrowLow)));
        EXPECT_EQ(item.Gain, gain);
        EXPECT_GE(item.Gain, 0.0);
        // Widest swing first.
        const double w = item.Swing.High - item.Swing.Low;
        EXPECT_LE(w, previousWidth);
        previousWidth = w;
        previousUnbounded = false;
    }
    return breakdown.Items().size();
}

// Every swing the breakdown has exactly at once (nothing settled), checked against the plain
// solve with every other item made certain. Returns how many there were.
std::size_t ExpectExactSwingsAgree(const std::vector<CalcEntry>& entries) {
    std::optional<RangeCalculation> calc = LatestRangeCalculation(entries);
    if (!calc) {
        ADD_FAILURE() << "no range solution";
        return 0;
    }
    RangeBreakdown breakdown(entries, *calc, 0);
    std::size_t exact = 0;
    for (const ItemFigures& item : breakdown.Items()) {
        if (!item.SwingExact)
            continue;
        ++exact;
        SCOPED_TRACE("item at " + std::to_string(item.Entry));
        std::vector<int> others;
        for (int e : calc->Items)
            if (e != item.Entry)
                others.push_back(e);
        CombineOutcome swing = SolvePinned(entries, *calc, others);
        EXPECT_EQ(swing.Failure, CombineFailure::None);
        auto [low, high] = TextsOf(swing.Result);
        EXPECT_EQ(item.Swing.Low, ValueOf(low)) << Text(item.Swing.Low) << " against " << low;
        EXPECT_EQ(item.Swing.High, ValueOf(high)) << Text(item.Swing.High) << " against " << high;
        // Bit for bit: the texts and == do not tell -0 from 0.
        Bounds plain;
        if (EntryBounds(swing.Result, plain) != CombineFailure::None)
            continue; // the failure is reported above
        EXPECT_EQ(std::signbit(item.Swing.Low), std::signbit(plain.Low)) << "low " << low;
        EXPECT_EQ(std::signbit(item.Swing.High), std::signbit(plain.High)) << "high " << high;
    }
    return exact;
}

// A calculation laid out as tape lines: the first number, then a sign and a number per step,
// `numbers` numbers in all, then "=".
template <class LineOf> std::vector<CalcEntry> Calculation(int numbers, LineOf&& lineOf) {
    std::string text;
    for (int k = 0; k < numbers; ++k) {
        auto [sign, number] = lineOf(k);
        if (k > 0)
            text += sign + "\r\n";
        text += number + "\r\n";
    }
    Rig rig;
    rig.Paste(text);
    rig.Type("=");
    for (const auto& message : rig.Window.Messages)
        ADD_FAILURE() << message.Text;
    return rig.State().Entries;
}

TEST(RoundedValue, ReadsBackWhatTheNumberTextHolds) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-300, 300);
    std::vector<double> values = {1.0 / 3.0,
                                  2.0 / 3.0,
                                  0.1 + 0.2,
                                  1e15,
                                  999999999999999.9,
                                  -123.456,
                                  1e-5,
                                  5e-324,
                                  -2.2250738585072014e-308,
                                  1.7976931348623157e308,
                                  0.7000000000000001};
    // Exact ties at the 16th digit, which only the text decides.
    for (double v : {123456789012345.5, 222222222222222.5, 100000000000000.5, 999999999999999.5,
                     562949953421312.5, -123456789012345.5, 12345678901234.25, 1234567890123.125})
        values.push_back(v);
    // Just below powers of ten, where rounding up carries into a new digit.
    for (int e = -20; e <= 20; ++e) {
        const double p = std::pow(10.0, e);
        for (double v :
             {p, std::nextafter(p, 0.0), std::nextafter(p, 2 * p), p * 0.9999999999999995,
              p * 0.99999999999999994, p * 1.000000000000005, p * 1.0000000000000005})
            values.push_back(v);
    }
    for (int i = 0; i < 200000; ++i) {
        const double v =
            mantissa(random) * std::pow(10.0, exponent(random) % (i % 3 == 0 ? 300 : 8));
        values.push_back(v);
        values.push_back(std::round(v * 1000.0) / 1000.0);
        // What a fold meets: sums, differences, products and quotients of read-back values.
        const double a = WholeTextValue(ComputedNumberText(std::round(v * 100.0) / 100.0)).Value;
        const double b = WholeTextValue(ComputedNumberText(mantissa(random) * 1000.0)).Value;
        for (double w : {a + b, a - b, a * b, b != 0.0 ? a / b : a, a * 0.1, a + 0.01})
            values.push_back(w);
    }
    for (double v : values) {
        SCOPED_TRACE(v);
        NumberValue fast = RoundedValue(v);
        NumberValue text = WholeTextValue(ComputedNumberText(v));
        ASSERT_EQ(fast.Error, text.Error);
        if (fast.Ok()) {
            ASSERT_EQ(fast.Value, text.Value);
        }
    }
}

TEST(LatestRangeCalculation, FindsTheLatestRangeSolutionAndItsItems) {
    Rig rig;
    rig.Type("B 1 N 2 + 1 = * B 2 N 4 P - 3 =");
    auto calc = LatestRangeCalculation(rig.State().Entries);
    ASSERT_TRUE(calc);
    EXPECT_EQ(calc->Start, 4);
    EXPECT_EQ(calc->Equals, 9);
    // The earlier solution, the range and the possible sign; the exact 3 is no item.
    EXPECT_EQ(calc->Items, (std::vector<int>{4, 6, 7}));

    // A later exact solution is passed over for the range solution before it.
    rig.Type("* 0 =");
    calc = LatestRangeCalculation(rig.State().Entries);
    ASSERT_TRUE(calc);
    EXPECT_EQ(calc->Equals, 9);
}

TEST(LatestRangeCalculation, NoneWithoutARangeSolution) {
    for (const char* keys : {"", "5", "5 + 3 =", "5 + 3 = * 2 =", "B 1 N 2 + 3", "A:10 5 - 1"}) {
        SCOPED_TRACE(keys);
        Rig rig;
        rig.Type(keys);
        EXPECT_FALSE(LatestRangeCalculation(rig.State().Entries));
    }
}

TEST(PinnedEntry, MakesANumberExactAtTheMiddleOfItsRange) {
    Rig rig;
    rig.Type("A:10 5 + B 3 N 4.5 - 7");
    const auto& e = rig.State().Entries;
    EXPECT_EQ(PinnedEntry(e[0]).XText, "05");
    EXPECT_TRUE(PinnedEntry(e[0]).Exactly);
    EXPECT_EQ(PinnedEntry(e[2]).XText, "03.75");
    EXPECT_TRUE(PinnedEntry(e[2]).Exactly);
    EXPECT_FALSE(PinnedEntry(e[2]).Between);
    EXPECT_EQ(PinnedEntry(e[4]), e[4]);
}

// Pinned at its middle, a number stays inside its own range, also where the middle written to
// 15 digits would not: bounds of more than 15 digits, subnormal ones.
TEST(PinnedEntry, StaysInsideItsOwnRange) {
    const char* numbers[] = {
        "Between 999,999,999,999,999.4 and 999,999,999,999,999.4",
        "Between 1.0000000000000002 and 1.0000000000000004",
        "Between -1.0000000000000004 and -1.0000000000000002",
        "Between 123,456,789,012,345.67 and 123,456,789,012,345.68",
        "Between 4.9E-324 and 4.9E-324",
        "Between 1E-323 and 1.5E-323",
        "Between -1E-400 and 5",
        "Between 3 and 4.5",
        "Approximately 999,999,999,999,999.4 (+-1%)",
    };
    for (const char* number : numbers) {
        SCOPED_TRACE(number);
        Rig rig;
        rig.Paste(number);
        const CalcEntry& entry = rig.State().Entries.at(0);
        ASSERT_FALSE(entry.Exactly);
        Bounds range;
        Bounds pinned;
        ASSERT_EQ(EntryBounds(entry, range), CombineFailure::None);
        const CalcEntry pin = PinnedEntry(entry);
        EXPECT_TRUE(pin.Exactly);
        ASSERT_EQ(EntryBounds(pin, pinned), CombineFailure::None);
        EXPECT_GE(pinned.Low, range.Low) << pin.XText;
        EXPECT_LE(pinned.Low, range.High) << pin.XText;
    }
}

// Pinning narrows: no solution with one item pinned is wider than the solution, so every gain
// is the difference itself. Pinning a range of one value at that value changes nothing.
TEST(RangeBreakdown, PinningNeverWidensTheSolution) {
    Rig rig;
    rig.Paste("Between 999,999,999,999,999.4 and 999,999,999,999,999.4");
    rig.Type("*");
    rig.Paste("Approximately 10 (+-44%)");
    rig.Type("=");
    const std::vector<CalcEntry>& entries = rig.State().Entries;
    auto calc = LatestRangeCalculation(entries);
    ASSERT_TRUE(calc);
    ASSERT_EQ(calc->Items, (std::vector<int>{0, 2}));
    Bounds whole;
    ASSERT_EQ(EntryBounds(SolvePinned(entries, *calc, {}).Result, whole), CombineFailure::None);
    const double width = whole.High - whole.Low;
    RangeBreakdown breakdown(entries, *calc, std::numeric_limits<std::size_t>::max());
    for (const ItemFigures& item : breakdown.Items()) {
        SCOPED_TRACE(item.Entry);
        Bounds narrow;
        ASSERT_EQ(EntryBounds(SolvePinned(entries, *calc, {item.Entry}).Result, narrow),
                  CombineFailure::None);
        EXPECT_LE(narrow.High - narrow.Low, width);
        EXPECT_EQ(item.Gain, width - (narrow.High - narrow.Low));
        if (item.Entry == 0) {
            EXPECT_EQ(narrow.Low, whole.Low);
            EXPECT_EQ(narrow.High, whole.High);
        }
    }
    EXPECT_EQ(ExpectAgreesWithPlainSolve(entries), 2u);
}

struct Worked {
    const char* Keys;
    // Per item, widest swing first: tape index, swing low, swing high, gain.
    struct Row {
        int Entry;
        double SwingLow;
        double SwingHigh;
        double Gain;
    };
    double Low;
    double High;
    std::vector<Row> Rows;
};

TEST(RangeBreakdown, HandWorkedExamples) {
    const Worked cases[] = {
        // [3,5] * [700,900] = [2100,4500]; possibly + 2000 gives [4100,6500] or the same:
        // [2100,6500], 4400 wide.
        // Possibly + made definite: [4100,6500], 2400 wide, gain 2000 (45%);
        //   alone possible, 4 * 800 = 3200 and 3200 + 2000: swing [3200,5200].
        // Between 3 and 5 at 4: 4 * [700,900] = [2800,3600], then [2800,5600]: gain 1600;
        //   alone: [3,5] * 800 = [2400,4000], + 2000: swing [4400,6000].
        // Between 700 and 900 at 800: [2400,4000], then [2400,6000]: gain 800;
        //   alone: 4 * [700,900] + 2000: swing [4800,5600].
        {"B 3 N 5 * B 700 N 900 P + 2000 =",
         2100,
         6500,
         {{3, 3200, 5200, 2000}, {0, 4400, 6000, 1600}, {2, 4800, 5600, 800}}},
        // Continuing from [2,3]: [2,3] * [2,4] = [4,12]. The solution at 2.5: [5,10], gain 3,
        // swing [6,9]; the range at 3: [6,9], gain 5, swing [5,10].
        {"B 1 N 2 + 1 = * B 2 N 4 =", 4, 12, {{6, 5, 10, 5}, {4, 6, 9, 3}}},
        // Negative: [9,11] - [20,30] = [-21,-9]. 10 - [20,30] = [-20,-10]: gain 2;
        // [9,11] - 25 = [-16,-14]: gain 10.
        {"A:10 10 - B 20 N 30 =", -21, -9, {{2, -20, -10, 10}, {0, -16, -14, 2}}},
        // A divisor range: 100 / [2,4] = [25,50]; at 3 it is exact: gain 25.
        {"100 / B 2 N 4 =", 25, 50, {{2, 25, 50, 25}}},
        // A possible division: 100 or 100 / 4: [25,100]; definite: 25, gain 75.
        {"100 P / 4 =", 25, 100, {{1, 25, 100, 75}}},
    };
    for (const Worked& c : cases) {
        SCOPED_TRACE(c.Keys);
        Rig rig;
        rig.Type(c.Keys);
        auto calc = LatestRangeCalculation(rig.State().Entries);
        ASSERT_TRUE(calc);
        RangeBreakdown breakdown(rig.State().Entries, *calc);
        EXPECT_TRUE(breakdown.Complete());
        EXPECT_EQ(breakdown.Solution().Low, c.Low);
        EXPECT_EQ(breakdown.Solution().High, c.High);
        ASSERT_EQ(breakdown.Items().size(), c.Rows.size());
        for (std::size_t i = 0; i < c.Rows.size(); ++i) {
            SCOPED_TRACE(i);
            const ItemFigures& item = breakdown.Items()[i];
            EXPECT_EQ(item.Entry, c.Rows[i].Entry);
            EXPECT_FALSE(item.Unbounded);
            EXPECT_EQ(item.Swing.Low, c.Rows[i].SwingLow);
            EXPECT_EQ(item.Swing.High, c.Rows[i].SwingHigh);
            EXPECT_EQ(item.Gain, c.Rows[i].Gain);
        }
        EXPECT_EQ(ExpectAgreesWithPlainSolve(rig.State().Entries), c.Rows.size());
    }
}

// A pasted tape may hold a solution its calculation cannot give: here the divisor's range holds
// zero, so every solve of it fails and every item is unbounded.
TEST(RangeBreakdown, AFailingSolveMakesItemsUnbounded) {
    Rig rig;
    rig.Paste("Approximately 8 (+-10%)\r\nPossibly /\r\nBetween -1 and 1\r\n=\r\nBetween 1 and 2");
    auto calc = LatestRangeCalculation(rig.State().Entries);
    ASSERT_TRUE(calc);
    EXPECT_EQ(calc->Items, (std::vector<int>{0, 1, 2}));
    RangeBreakdown breakdown(rig.State().Entries, *calc);
    ASSERT_EQ(breakdown.Items().size(), 3u);
    for (const ItemFigures& item : breakdown.Items()) {
        EXPECT_TRUE(item.Unbounded);
        EXPECT_TRUE(item.Settled);
    }
    // Unbounded items keep their tape order among themselves.
    EXPECT_EQ(breakdown.Items()[0].Entry, 0);
    EXPECT_EQ(breakdown.Items()[2].Entry, 2);
    EXPECT_EQ(ExpectAgreesWithPlainSolve(rig.State().Entries, false), 3u);
}

// Random calculations of uncertain numbers, negative ones and divisors whose range may hold
// zero among them, with possible signs, continuing from earlier solutions.
TEST(RangeBreakdown, AgreesWithThePlainSolveOnRandomCalculations) {
    std::mt19937_64 random(2024);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto number = [&]() -> std::string {
        const int a = pick(41) - 20;
        const int b = pick(41) - 20;
        switch (pick(4)) {
        case 0:
            return std::to_string(a) + "." + std::to_string(pick(10));
        case 1:
            return "Approximately " + std::to_string(a) + " (+-" + std::to_string(pick(60)) + "%)";
        default:
            return "Between " + std::to_string(a) + " and " + std::to_string(b) + "." +
                   std::to_string(pick(100));
        }
    };
    const char* signs[] = {"+", "-", "*", "/"};
    std::size_t checked = 0;
    std::size_t calculations = 0;
    for (int run = 0; run < 300; ++run) {
        Rig rig;
        rig.Paste(number());
        const int length = 1 + pick(12);
        for (int k = 0; k < length; ++k) {
            rig.Type(std::string(pick(3) == 0 ? "P " : "") + signs[pick(4)]);
            rig.Paste(number());
            if (pick(4) == 0) {
                rig.Type("=");
                if (LatestRangeCalculation(rig.State().Entries)) {
                    ++calculations;
                    checked += ExpectAgreesWithPlainSolve(rig.State().Entries);
                }
            }
        }
        rig.Type("=");
        checked += ExpectAgreesWithPlainSolve(rig.State().Entries);
    }
    EXPECT_GT(calculations, 100u);
    EXPECT_GT(checked, 1000u);
}

// The key driver's random keys, undo, redo and pastes: after every action the breakdown of the
// tape agrees with the plain solve.
TEST(RangeBreakdown, AgreesWithThePlainSolveUnderTheKeyDriver) {
    std::vector<int> weights(KeyCount + 4, 3);
    for (Key k : {Key::Between, Key::And, Key::Approx, Key::Possibly, Key::Equals})
        weights[static_cast<int>(k)] = 6;
    weights[static_cast<int>(Key::C)] = 1;
    std::size_t checked = 0;
    for (std::uint64_t seed = 31; seed <= 40; ++seed) {
        KeyDriver driver;
        for (const Action& action : RandomActions(seed, 3000, weights)) {
            ASSERT_FALSE(driver.Press(action));
            checked += ExpectAgreesWithPlainSolve(driver.Calc().State().Entries, false);
            if (HasFailure())
                return;
        }
    }
    EXPECT_GT(checked, 1000u);
}

// The swings worked out at once, without re-solving, on calculations made to strain that: sums
// across many decades, differences that cancel, quotients that do not end, compound growth,
// negative factors, huge and tiny numbers, possible signs. Each must equal the plain solve, and
// every one must be there at once, except where every step rounds: then at least the latest.
TEST(RangeBreakdown, SwingsAtOnceAgreeWithThePlainSolve) {
    using Line = std::pair<std::string, std::string>;
    auto num = [](double v) { return ShownNumber(ComputedNumberText(v)); };
    struct Case {
        const char* Name;
        int Numbers;
        std::function<Line(int)> LineOf;
        std::size_t AtOnce; // how many swings must be there at once; 0 for all of them
    };
    const Case cases[] = {
        {"a long sum of two-decimal ranges across decades", 400,
         [&](int k) -> Line {
             if (k % 9 == 4)
                 return {"+", "Approximately " + num(100 + k % 37) + " (+-" +
                                  std::to_string(3 + k % 20) + "%)"};
             const double low = (k % 50) * 1.25 + 0.05 * (k % 3);
             return {k % 7 == 3 ? "-" : "+",
                     "Between " + num(low) + " and " + num(low + 3.75 + 0.01 * (k % 11))};
         },
         0},
        {"differences that cancel", 200,
         [&](int k) -> Line {
             if (k == 0)
                 return {"", "Between " + num(1000.1) + " and " + num(1000.3)};
             const double v = 999.9 + 0.01 * (k % 17) + 0.001 * (k % 7);
             if (k % 2 == 1)
                 return {"-", k % 5 == 0 ? "Between " + num(v) + " and " + num(v + 0.4) : num(v)};
             return {"+", k % 3 == 0 ? "Approximately " + num(v) + " (+-1%)" : num(v + 0.3)};
         },
         0},
        {"a quotient that does not end, then sums across decades", 300,
         [&](int k) -> Line {
             if (k == 40)
                 return {"/", "3"};
             if (k == 200)
                 return {"*", "Between " + num(0.7) + " and " + num(1.3)};
             return {"+", "Between " + num(10 + k % 13) + " and " + num(12.5 + k % 13)};
         },
         0},
        {"compound growth", 200,
         [&](int k) -> Line {
             if (k == 0)
                 return {"", "Between 900 and " + num(1100)};
             if (k % 4 == 0)
                 return {"*", "Between " + num(1.01) + " and " + num(1.03)};
             return {k % 3 == 0 ? "-" : "+", "Between " + num(50 + k % 7) + " and 75"};
         },
         0},
        {"negative factors and divisors that end", 300,
         [&](int k) -> Line {
             static const std::map<int, Line> factors = {{40, {"*", "-2"}},
                                                         {80, {"/", "8"}},
                                                         {120, {"/", num(0.25)}},
                                                         {160, {"*", num(-1.5)}},
                                                         {200, {"/", num(1000)}},
                                                         {240, {"*", num(1.6)}},
                                                         {270, {"Possibly /", num(-0.5)}}};
             if (auto f = factors.find(k); f != factors.end())
                 return f->second;
             return {"+", "Between " + num(10.5 + k % 9) + " and " + num(22.25 + k % 5)};
         },
         0},
        {"rounding at every step, beyond the plain steps allowed at once", 2000,
         [&](int k) -> Line {
             return {k % 2 == 1 ? "/" : "*", "Between " + num(2.99) + " and " + num(3.01)};
         },
         100},
        {"huge numbers", 200,
         [&](int k) -> Line {
             return {k % 4 == 1 ? "-" : "+",
                     "Between " + num((1 + k % 5) * 1e20) + " and " + num((3 + k % 5) * 1e20)};
         },
         0},
        {"tiny numbers", 200,
         [&](int k) -> Line {
             return {k % 4 == 1 ? "-" : "+",
                     "Between " + num((1 + k % 5) * 1e-10) + " and " + num((3 + k % 5) * 1e-10)};
         },
         0},
        // Doubles below the normal range carry more than the usual relative error.
        {"a value below the normal doubles, divided by a tiny number", 2,
         [&](int k) -> Line {
             return k == 0 ? Line{"", "Between " + num(1e-311) + " and " + num(2e-311)}
                           : Line{"/", num(1e-300)};
         },
         0},
        {"a first number whose bounds need 17 digits", 3,
         [&](int k) -> Line {
             if (k == 0)
                 return {"", "Approximately " + num(1.1) + " (+-10%)"};
             return k == 1 ? Line{"+", "Between 1 and 2"} : Line{"*", "3"};
         },
         0},
        {"possible signs", 300,
         [&](int k) -> Line {
             if (k == 100)
                 return {"Possibly *", "3"};
             if (k == 200)
                 return {"Possibly /", "8"};
             return {k % 5 == 0 ? "Possibly -" : "Possibly +", num(3.5 + k % 23)};
         },
         0},
        {"an approximate first number", 200,
         [&](int k) -> Line {
             if (k == 0)
                 return {"", "Approximately " + num(1234.5) + " (+-7%)"};
             return {"+", "Approximately " + num(7.3 + k % 19) + " (+-" +
                              std::to_string(1 + k % 30) + "%)"};
         },
         0},
        // A bound that reads as -0 stays -0 until a step rounds it, and the rounding of
        // -0 + 0 gives 0.
        {"a bound that reads as minus zero, then + 0", 2,
         [&](int k) -> Line {
             return k == 0 ? Line{"", "Between -1E-400 and 5"} : Line{"+", "0"};
         },
         0},
        // Its middle has more than 15 digits: it is pinned inside its range, not rounded out
        // of it.
        {"a range of more than 15 digits", 2,
         [&](int k) -> Line {
             return k == 0 ? Line{"", "Between 999,999,999,999,999.4 and 999,999,999,999,999.4"}
                           : Line{"*", "Approximately 10 (+-44%)"};
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<CalcEntry> entries = Calculation(c.Numbers, c.LineOf);
        std::optional<RangeCalculation> calc = LatestRangeCalculation(entries);
        ASSERT_TRUE(calc);
        const std::size_t exact = ExpectExactSwingsAgree(entries);
        if (c.AtOnce == 0) {
            EXPECT_EQ(exact, calc->Items.size());
        } else {
            EXPECT_GE(exact, c.AtOnce);
        }
    }
}

// Long random calculations of numbers as people type them, with every kind of step: the swings
// worked out at once agree with the plain solve, and most of them are there at once.
TEST(RangeBreakdown, SwingsAtOnceAgreeOnLongRandomCalculations) {
    std::mt19937_64 random(99);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto typed = [&]() {
        const double v = (pick(2000) - 100) / std::pow(10.0, pick(3));
        return v == 0.0 ? 1.0 : v;
    };
    auto num = [](double v) { return ShownNumber(ComputedNumberText(v)); };
    std::size_t exact = 0;
    std::size_t items = 0;
    for (int run = 0; run < 25; ++run) {
        const std::vector<CalcEntry> entries =
            Calculation(150, [&](int) -> std::pair<std::string, std::string> {
                const int op = pick(40);
                std::string sign = op < 30 ? "+" : op < 38 ? "-" : op < 39 ? "*" : "/";
                if (pick(6) == 0)
                    sign = "Possibly " + sign;
                std::string number;
                if (sign.back() == '*' || sign.back() == '/') {
                    static const double factors[] = {2, 3, 12, 1.5, 0.25, 1.19, -1, 7};
                    number = pick(3)
                                 ? num(factors[pick(8)])
                                 : "Between " + num(0.9 + pick(10) / 100.0) + " and " + num(1.1);
                } else {
                    const double a = typed();
                    switch (pick(3)) {
                    case 0:
                        number = num(a);
                        break;
                    case 1:
                        number = "Approximately " + num(a) + " (+-" + std::to_string(1 + pick(40)) +
                                 "%)";
                        break;
                    default:
                        number = "Between " + num(a) + " and " + num(a + std::fabs(typed()));
                        break;
                    }
                }
                return {sign, number};
            });
        SCOPED_TRACE(run);
        std::optional<RangeCalculation> calc = LatestRangeCalculation(entries);
        ASSERT_TRUE(calc);
        items += calc->Items.size();
        exact += ExpectExactSwingsAgree(entries);
    }
    EXPECT_GT(exact, items / 2);
}

// The estimate the constructor gives before settling stays near the plain solve where no
// rounding between the steps matters much, and settling keeps the order widest first.
TEST(RangeBreakdown, EstimatesAreCloseAndSettlingFollowsTheWidest) {
    Rig rig;
    rig.Paste("Between 1 and 2");
    for (int k = 0; k < 60; ++k)
        rig.Type(k % 5 == 4 ? "* B 0.9 N 1.1" : (k % 3 == 0 ? "P + A:10 7" : "- B 1 N 3.5"));
    rig.Type("=");
    auto calc = LatestRangeCalculation(rig.State().Entries);
    ASSERT_TRUE(calc);
    RangeBreakdown estimated(rig.State().Entries, *calc, 5);
    RangeBreakdown settled(rig.State().Entries, *calc, std::numeric_limits<std::size_t>::max());
    EXPECT_EQ(estimated.Unsettled(), calc->Items.size() - 5);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(estimated.Items()[i].Settled);
    }
    for (const ItemFigures& e : estimated.Items()) {
        for (const ItemFigures& s : settled.Items()) {
            if (s.Entry != e.Entry)
                continue;
            EXPECT_NEAR(e.Swing.Low, s.Swing.Low, 1e-9 * std::fabs(s.Swing.Low) + 1e-9);
            EXPECT_NEAR(e.Swing.High, s.Swing.High, 1e-9 * std::fabs(s.Swing.High) + 1e-9);
        }
    }
    while (estimated.Settle(7)) {
    }
    ASSERT_TRUE(estimated.Complete());
    ASSERT_EQ(estimated.Items().size(), settled.Items().size());
    for (std::size_t i = 0; i < settled.Items().size(); ++i) {
        EXPECT_EQ(estimated.Items()[i].Entry, settled.Items()[i].Entry);
        EXPECT_EQ(estimated.Items()[i].Gain, settled.Items()[i].Gain);
    }
}

} // namespace
} // namespace quorvane::testing
