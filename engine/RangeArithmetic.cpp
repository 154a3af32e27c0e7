/*
 * Interval arithmetic on calculator entries. EntryBounds turns an entry into low and high bounds
 * (one value, two values, or x plus or minus a percent margin). CombineBounds applies an operator
 * with the usual interval rules and, for a step that only possibly happens, widens the result to
 * include the accumulator unchanged. CombineRounded also rounds both bounds to 15 digits.
 * CombineRanges chains these steps and writes the result back as an entry, exact where both bounds
 * show the same text.
 */
#include "engine/RangeArithmetic.h"

#include "engine/NumberText.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace quorvane {
namespace {

CombineFailure FailureOf(NumberError error) {
    switch (error) {
    case NumberError::None:
        return CombineFailure::None;
    case NumberError::NoDigits:
        return CombineFailure::NoDigits;
    case NumberError::OutOfRange:
        return CombineFailure::OutOfRange;
    }
    // Reached only for a value outside the listed errors, which is then treated as unreadable.
    return CombineFailure::NoDigits;
}

Bounds Hull(double a, double b, double c, double d) {
    return {std::min(std::min(a, b), std::min(c, d)), std::max(std::max(a, b), std::max(c, d))};
}

} // namespace

CombineFailure EntryBounds(const CalcEntry& number, Bounds& bounds) {
    // Only the texts a number of this kind uses are read: the y text of an exact or
    // approximate number is hidden from the user and must not make a calculation fail.
    NumberValue x = WholeTextValue(number.XText);
    if (!x.Ok())
        return FailureOf(x.Error);
    if (number.Exactly) {
        bounds = {x.Value, x.Value};
    } else if (number.Between) {
        NumberValue y = WholeTextValue(number.YText);
        if (!y.Ok())
            return FailureOf(y.Error);
        bounds = {x.Value, y.Value};
    } else {
        // Example: x 200 with margin 10 gives a share of 20 and bounds 180 to 220; for x -200 the
        // share is -20, and the swap below puts the bounds in order.
        double share = x.Value * (static_cast<double>(number.Margin) / 100.0);
        bounds = {x.Value - share, x.Value + share};
    }
    if (bounds.Low > bounds.High)
        std::swap(bounds.Low, bounds.High);
    if (!std::isfinite(bounds.Low) || !std::isfinite(bounds.High))
        return CombineFailure::OutOfRange;
    return CombineFailure::None;
}

CombineFailure CombineBounds(const Bounds& a, char op, bool definitely, const Bounds& b,
                             Bounds& result) {
    switch (op) {
    case '+':
        result = {a.Low + b.Low, a.High + b.High};
        break;
    case '-':
        // Each end is paired with the opposite end of b: [1, 2] - [0.5, 1] gives [0, 1.5].
        result = {a.Low - b.High, a.High - b.Low};
        break;
    case '*':
        // Signs can swap which products are extreme, so all four are taken: [-2, 3] * [4, 5] gives
        // -8, -10, 12, 15 and so [-10, 15].
        result = Hull(a.Low * b.Low, a.Low * b.High, a.High * b.Low, a.High * b.High);
        break;
    case '/':
        // Any divisor that contains zero, including one that only ends at zero, is refused.
        if (b.Low <= 0.0 && b.High >= 0.0)
            return CombineFailure::DivisionByZero;
        result = Hull(a.Low / b.Low, a.Low / b.High, a.High / b.Low, a.High / b.High);
        break;
    default:
        assert(false && "CombineBounds needs an operator sign");
        result = a;
        break;
    }
    // A step that may not happen keeps the unchanged accumulator as a possible result: [10, 10]
    // possibly plus [5, 5] gives [10, 15].
    if (!definitely)
        result = {std::min(a.Low, result.Low), std::max(a.High, result.High)};
    if (!std::isfinite(result.Low) || !std::isfinite(result.High))
        return CombineFailure::OutOfRange;
    return CombineFailure::None;
}

CombineFailure CombineRounded(Bounds& acc, char op, bool definitely, const Bounds& operand) {
    Bounds result;
    if (CombineFailure failure = CombineBounds(acc, op, definitely, operand, result);
        failure != CombineFailure::None)
        return failure;
    // Each bound is rounded to 15 significant digits on its own; a bound that cannot be rounded
    // fails the whole combination.
    NumberValue low = RoundedValue(result.Low);
    NumberValue high = RoundedValue(result.High);
    if (!low.Ok() || !high.Ok())
        return CombineFailure::OutOfRange;
    acc = {low.Value, high.Value};
    return CombineFailure::None;
}

CombineOutcome CombineRanges(const CalcEntry& accumulator, const CalcEntry& sign,
                             const CalcEntry& operand) {
    CombineOutcome outcome;
    Bounds a;
    Bounds b;
    if ((outcome.Failure = EntryBounds(accumulator, a)) != CombineFailure::None)
        return outcome;
    if ((outcome.Failure = EntryBounds(operand, b)) != CombineFailure::None)
        return outcome;

    Bounds result;
    if ((outcome.Failure = CombineBounds(a, sign.Sign, sign.Definitely, b, result)) !=
        CombineFailure::None)
        return outcome;

    CalcEntry& entry = outcome.Result;
    entry.XText = ComputedNumberText(result.Low);
    std::string high = ComputedNumberText(result.High);
    // Bounds that agree to the displayed digits give an exact entry, so a range never shows the
    // same number twice.
    if (high == entry.XText) {
        entry.Exactly = true;
        entry.Between = false;
        entry.YText = "0";
    } else {
        entry.Exactly = false;
        entry.Between = true;
        entry.YText = std::move(high);
    }
    entry.Margin = DefaultMargin;
    return outcome;
}

} // namespace quorvane
