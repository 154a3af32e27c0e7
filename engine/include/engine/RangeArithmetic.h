#pragma once

#include "engine/CalcEntry.h"

#include <utility>

namespace quorvane {

enum class CombineFailure {
    None,
    DivisionByZero, // the divisor's range holds zero
    NoDigits,       // a number text without a digit, such as a lone "."
    OutOfRange,     // a value beyond the range of a double
};

struct CombineOutcome {
    CalcEntry Result; // meaningful only when Failure is None
    CombineFailure Failure = CombineFailure::None;
};

// The low and high bound of a number: x for an exact number, x and y (in order) for a range,
// x -+ x * Margin / 100 for an approximate one.
struct Bounds {
    double Low = 0.0;
    double High = 0.0;
};

// Bounds of an exact, approximate or range number, least first.
CombineFailure EntryBounds(const CalcEntry& number, Bounds& bounds);

// The bounds of `a op b` for the operator sign `op`, before any rounding: a definite sign gives
// the smallest range holding every x op y, a possible one that and `a` unchanged.
CombineFailure CombineBounds(const Bounds& a, char op, bool definitely, const Bounds& b,
                             Bounds& result);

// CombineBounds rounded as the next combination reads the texts CombineRanges writes: `acc`
// becomes the result, or stays as it was on a failure.
CombineFailure CombineRounded(Bounds& acc, char op, bool definitely, const Bounds& operand);

// Range arithmetic: the accumulator combined by the sign entry ('+', '-', '*' or '/', definite
// or possible) with the operand. A definite sign gives the smallest range holding every
// x op y; a possible sign the smallest range holding that and the accumulator unchanged. The
// result is exact when both bounds write the same text, a range otherwise, with the default margin.
CombineOutcome CombineRanges(const CalcEntry& accumulator, const CalcEntry& sign,
                             const CalcEntry& operand);

// The left fold "=" solves with: the first number of a calculation combined with each sign
// and the number after it, stopping at the first failure. `at(k)` gives the calculation's k-th
// entry (numbers at even k, signs at odd k); `count` is odd, the "=" left out.
template <class EntryAt> CombineOutcome FoldCalculation(int count, EntryAt&& at) {
    CombineOutcome outcome;
    outcome.Result = at(0);
    for (int k = 1; k + 1 < count; k += 2) {
        CombineOutcome next = CombineRanges(outcome.Result, at(k), at(k + 1));
        if (next.Failure != CombineFailure::None)
            return next;
        outcome.Result = std::move(next.Result);
    }
    return outcome;
}

} // namespace quorvane
