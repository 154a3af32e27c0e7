#pragma once

#include "engine/CalcEntry.h"

#include <cstddef>
#include <vector>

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

// Range arithmetic: the accumulator combined by the sign entry ('+', '-', '*' or '/', definite
// or possible) with the operand. A definite sign gives the smallest range holding every
// x op y; a possible sign the smallest range holding that and the accumulator unchanged. The
// result is exact when both bounds write the same text, a range otherwise, with the default margin.
CombineOutcome CombineRanges(const CalcEntry& accumulator, const CalcEntry& sign,
                             const CalcEntry& operand);

// The solution of the calculation entries[start, end): its first number combined, left to
// right, with each following sign and number, as "=" works it out; the first failure stops it.
CombineOutcome FoldCalculation(const std::vector<CalcEntry>& entries, std::size_t start,
                               std::size_t end);

} // namespace quorvane
