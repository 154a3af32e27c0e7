#pragma once

// Follows many swings through the certain part of a fold at once, exactly as the fold itself
// would, without re-folding each one. Private to the engine.

#include "ExactDecimal.h"
#include "engine/RangeArithmetic.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace quorvane::swing {

// One step of the fold with every item certain: the accumulator combined by a definite sign
// with an exact number. Step 0 (the first number) has no sign; its entry is not read.
struct CertainStep {
    char Op = '+';
    double Number = 0.0;
};

// An item's swing as it leaves the item's own step: the accumulator after step `Step` with this
// item alone uncertain. Every later step is certain.
struct Track {
    int Step = 0;
    Bounds Value;
};

// Where each track ends after the last step, folded as "=" folds (each step rounded to 15
// significant digits), or nothing where that cannot be had cheaply; the caller then re-folds
// that track itself.
//
// How: while every value in play stays a decimal of at most 15 significant digits that a step
// reaches without cancelling (checked once per step for a whole group of values, on their
// hull; the lemma above ExactStep in SwingTracks.cpp says why that suffices), the rounding
// after each step gives back the exact decimal result. The steps are then exact decimal
// arithmetic, x -> a * x + b, composed once per step for the group and applied to each value
// only at the end. A step where that cannot be shown is folded plainly for each value of the
// group, at most `budget` values in all; past that, the tracks then in play get nothing.
std::vector<std::optional<Bounds>> FollowTracks(const std::vector<CertainStep>& steps,
                                                const std::vector<Track>& tracks,
                                                std::size_t budget);

// What a certain step does to a value as a decimal map: + and - add the number, and may add
// its decimal places; * and / multiply by the number or its reciprocal, which must be a decimal
// that ends, and add that one's places.
struct StepRule {
    bool Usable = false;
    Decimal Number;
    Decimal Multiplier{1, 0};
    int AddedPlaces = 0;             // for * and /
    std::optional<int> NumberPlaces; // for + and -; none for zero
};

StepRule RuleOf(const CertainStep& step);

// What a group of values in play shares: the hull of their values, the most decimal places any
// of them has (none while every one is zero), and the exact map of the group's current run of
// exact steps, x -> Product * x + Shift.
struct GroupState {
    Bounds Hull;
    std::optional<int> MostPlaces;
    Decimal Product{1, 0};
    Decimal Shift;
};

// Whether the step is exact decimal arithmetic for every value in `before`'s hull: the
// rounding after it gives back the exact decimal result. With the state after the step if so.
std::optional<GroupState> ExactStep(const CertainStep& step, const StepRule& rule,
                                    const GroupState& before);

} // namespace quorvane::swing
