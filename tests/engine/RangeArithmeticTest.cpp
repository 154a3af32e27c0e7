/*
 * Tests CombineRanges, which combines an accumulator entry, a sign entry and an operand entry into
 * a result entry or a CombineFailure. The helpers build entries as the calculator stores them:
 * texts start with "0", and exact numbers carry Margin 20 and YText "0". Result texts are compared
 * character by character, and each result must be a Between range unless its y text is "0".
 * Further cases cover divisors whose range holds zero, texts without digits, overflow, the unread
 * y text of exact numbers, and inputs left unchanged.
 */
#include "engine/RangeArithmetic.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

// Numbers as typed: body text without the marker.
CalcEntry Exact(const std::string& x) {
    CalcEntry e;
    e.Exactly = true;
    e.Margin = 20;
    // "12" becomes "012", ".1" becomes "0.1" and "-7" becomes "0-7", while zero stays "0".
    e.XText = x == "0" ? "0" : "0" + x;
    e.YText = "0";
    return e;
}

CalcEntry Approx(const std::string& x, int margin) {
    CalcEntry e = Exact(x);
    e.Exactly = false;
    // A margin of 0 makes an approximate number exact in effect: 7 +- 0% plus 1 solves to an exact
    // 8.
    e.Margin = static_cast<std::int16_t>(margin);
    return e;
}

CalcEntry Range(const std::string& x, const std::string& y) {
    CalcEntry e = Exact(x);
    e.Exactly = false;
    e.Between = true;
    // Range takes both bounds in the order given. "9".."5" stays unordered for CombineRanges to
    // sort.
    e.YText = y == "0" ? "0" : "0" + y;
    return e;
}

CalcEntry Sign(char op, bool definitely = true) {
    CalcEntry e;
    e.Sign = op;
    // Definitely false stands for "Possibly", where the outcome spans the value without the step
    // and the value with it.
    e.Definitely = definitely;
    return e;
}

struct Case {
    const char* Name;
    CalcEntry Acc;
    CalcEntry Op;
    CalcEntry Operand;
    const char* XText;
    // "0" marks an exact result, which has no y text.
    const char* YText; // "0" for an exact result
};

void ExpectResult(const Case& c) {
    SCOPED_TRACE(c.Name);
    CombineOutcome out = CombineRanges(c.Acc, c.Op, c.Operand);
    ASSERT_EQ(out.Failure, CombineFailure::None);
    EXPECT_EQ(out.Result.XText, c.XText);
    EXPECT_EQ(out.Result.YText, c.YText);
    const bool exact = std::string(c.YText) == "0";
    EXPECT_EQ(out.Result.Exactly, exact);
    EXPECT_EQ(out.Result.Between, !exact);
    // Every result carries the default margin 20, no sign, no Solution mark and an empty
    // SpareText1, whatever the inputs held.
    EXPECT_EQ(out.Result.Margin, 20);
    EXPECT_FALSE(out.Result.Definitely);
    EXPECT_EQ(out.Result.Sign, '\0');
    EXPECT_FALSE(out.Result.Solution);
    EXPECT_EQ(out.Result.SpareText1, "");
}

// Inputs the original tables already got right give their results to the character.
TEST(CombineRanges, KeepsTheTableResultsForPlainInputs) {
    // Worked numbers: approx 5 at 10% is 4.5..5.5, so 12 + gives 16.5..17.5. Approx 100 at 20% is
    // 80..120, so +5 gives 85..125. 10 possibly * 2 spans 10 and 20. 8 possibly / 2..4 spans 8, 4
    // and 2, giving 2..8.
    const Case cases[] = {
        {"12 + approx 5 (10%)", Exact("12"), Sign('+'), Approx("5", 10), "016.5", "017.5"},
        {"approx 100 + 5", Approx("100", 20), Sign('+'), Exact("5"), "085", "0125"},
        {"7 + 3", Exact("7"), Sign('+'), Exact("3"), "010", "0"},
        {"2 - 2", Exact("2"), Sign('-'), Exact("2"), "0", "0"},
        {"5 - 12", Exact("5"), Sign('-'), Exact("12"), "0-7", "0"},
        {"1 / 4", Exact("1"), Sign('/'), Exact("4"), "0.25", "0"},
        {"10 / 3", Exact("10"), Sign('/'), Exact("3"), "03.33333333333333", "0"},
        {"2 / 3", Exact("2"), Sign('/'), Exact("3"), "0.666666666666667", "0"},
        {"0.1 + 0.2", Exact(".1"), Sign('+'), Exact(".2"), "0.3", "0"},
        {"10..20 - approx 5", Range("10", "20"), Sign('-'), Approx("5", 20), "04", "016"},
        {"10 possibly * 2", Exact("10"), Sign('*', false), Exact("2"), "010", "020"},
        {"8 possibly / 2..4", Exact("8"), Sign('/', false), Range("2", "4"), "02", "08"},
        {"approx 100 possibly + 0", Approx("100", 20), Sign('+', false), Exact("0"), "080", "0120"},
        {"5 possibly - 2", Exact("5"), Sign('-', false), Exact("2"), "03", "05"},
        {"3..4 * 2..5", Range("3", "4"), Sign('*'), Range("2", "5"), "06", "020"},
        {"approx margin 0", Approx("7", 0), Sign('+'), Exact("1"), "08", "0"},
        {"range 10..20 + 5", Range("10", "20"), Sign('+'), Exact("5"), "015", "025"},
        {"approx margin keeps 20 on result", Approx("50", 50), Sign('*'), Exact("1"), "025", "075"},
    };
    for (const Case& c : cases)
        ExpectResult(c);
}

// Negative numbers and factors below 1 get the smallest range that holds every outcome.
TEST(CombineRanges, MendedRulesKeepLowBelowHigh) {
    // -10..-5 * -3..-2 has products 30, 20, 15 and 10, giving 10..30. -2..3 * 4..5 gives -10..15.
    // 5 possibly - -2 spans 5 and 7.
    const Case cases[] = {
        {"100 possibly * 0.8", Exact("100"), Sign('*', false), Exact(".8"), "080", "0100"},
        {"-10..-5 * -3..-2", Range("-10", "-5"), Sign('*'), Range("-3", "-2"), "010", "030"},
        {"-2..3 * 4..5", Range("-2", "3"), Sign('*'), Range("4", "5"), "0-10", "015"},
        {"approx -100 (10%)", Approx("-100", 10), Sign('+'), Exact("0"), "0-110", "0-90"},
        {"unordered range 9..5 + 0", Range("9", "5"), Sign('+'), Exact("0"), "05", "09"},
        {"5 possibly / 10", Exact("5"), Sign('/', false), Exact("10"), "0.5", "05"},
        {"-6 / -2..-3", Exact("-6"), Sign('/'), Range("-2", "-3"), "02", "03"},
        {"possibly - negative", Exact("5"), Sign('-', false), Exact("-2"), "05", "07"},
    };
    for (const Case& c : cases)
        ExpectResult(c);
}

TEST(CombineRanges, DivisorRangesHoldingZeroAreDivisionsByZero) {
    // A divisor range that touches zero at an end fails too, such as 0..4. Approx 0 at 20% is
    // 0..0.
    const Case cases[] = {
        {"8 / 0", Exact("8"), Sign('/'), Exact("0"), "", ""},
        {"0 / 0", Exact("0"), Sign('/'), Exact("0"), "", ""},
        {"5 / -1..4", Exact("5"), Sign('/'), Range("-1", "4"), "", ""},
        {"8 possibly / 0..4", Exact("8"), Sign('/', false), Range("0", "4"), "", ""},
        {"8 / 0..4", Exact("8"), Sign('/'), Range("0", "4"), "", ""},
        {"8 / approx 0", Exact("8"), Sign('/'), Approx("0", 20), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(CombineRanges(c.Acc, c.Op, c.Operand).Failure, CombineFailure::DivisionByZero);
    }
}

TEST(CombineRanges, TextsThatAreNoNumbersAndHugeValuesFail) {
    CalcEntry point = Exact("0");
    // "0." is a lone point, a text with no digit in it.
    point.XText = "0.";
    CalcEntry pointRange = Range("1", "2");
    pointRange.YText = "0.";
    const std::string big = std::string(200, '9');
    struct Failing {
        const char* Name;
        CalcEntry Acc;
        CalcEntry Op;
        CalcEntry Operand;
        CombineFailure Failure;
    };
    const Failing cases[] = {
        {"lone point operand", Exact("5"), Sign('+'), point, CombineFailure::NoDigits},
        {"lone point accumulator", point, Sign('*'), Exact("5"), CombineFailure::NoDigits},
        {"point in y of a range", Exact("5"), Sign('+'), pointRange, CombineFailure::NoDigits},
        {"400 digits", Exact(std::string(400, '9')), Sign('+'), Exact("1"),
         CombineFailure::OutOfRange},
        {"product overflows", Exact(big), Sign('*'), Exact(big), CombineFailure::OutOfRange},
        {"margin overflows", Approx("1E+308", 99), Sign('+'), Exact("0"),
         CombineFailure::OutOfRange},
    };
    for (const Failing& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(CombineRanges(c.Acc, c.Op, c.Operand).Failure, c.Failure);
    }
}

TEST(CombineRanges, HiddenYTextOfAnExactNumberIsNotRead) {
    CalcEntry exact = Exact("5");
    // Only Between entries have their y text read, so 5 + 1 still gives 6.
    exact.YText = "0.";
    CombineOutcome out = CombineRanges(exact, Sign('+'), Exact("1"));
    ASSERT_EQ(out.Failure, CombineFailure::None);
    EXPECT_EQ(out.Result.XText, "06");
}

TEST(CombineRanges, InputsAreLeftUnchanged) {
    const CalcEntry acc = Range("9", "5");
    const CalcEntry op = Sign('*', false);
    const CalcEntry operand = Approx("3", 10);
    // Copies are passed in, and operator== against the originals shows nothing was changed.
    CalcEntry a = acc, s = op, o = operand;
    (void)CombineRanges(a, s, o);
    EXPECT_EQ(a, acc);
    EXPECT_EQ(s, op);
    EXPECT_EQ(o, operand);
}

} // namespace
} // namespace quorvane
