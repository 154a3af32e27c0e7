#pragma once

#include "engine/CalcEntry.h"
#include "engine/RangeArithmetic.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace quorvane {

// A solved calculation on the tape whose solution is a range, and what makes it wide: its
// items, every number that is not exact (the first one too, also when it is an earlier
// solution) and every possible sign, by tape index in tape order.
struct RangeCalculation {
    int Start = 0;  // the first number
    int Equals = 0; // the "=" sign; the solution follows it
    std::vector<int> Items;
    int Solution() const { return Equals + 1; }
};

// The latest calculation on the tape with a range solution, if there is one.
std::optional<RangeCalculation> LatestRangeCalculation(const std::vector<CalcEntry>& entries);

// A number made certain: exact at the middle of its own range, x for an approximate number,
// (x + y) / 2 for a range. (A possible sign is made certain by making it definite.)
CalcEntry PinnedEntry(const CalcEntry& entry);

// The calculation solved exactly as "=" solves it, with the entries at the tape indices
// `pinned` made certain.
CombineOutcome SolvePinned(const std::vector<CalcEntry>& entries, const RangeCalculation& calc,
                           const std::vector<int>& pinned);

struct ItemFigures {
    int Entry = 0; // tape index of the number or sign
    // The solve with this item alone certain, or with every other one certain, failed.
    bool Unbounded = false;
    // The swing is the plain solve's; otherwise it is an estimate that may differ from it in
    // the last digits.
    bool SwingExact = false;
    // Swing and gain are the plain solve's; otherwise the gain is not known yet.
    bool Settled = false;
    Bounds Swing;      // the solution with every other item certain
    double Gain = 0.0; // how much narrower the solution is with this item alone certain
    Bounds Narrow;     // the solution with this item alone certain, once settled
};

// One-at-a-time sensitivity of a range solution. The constructor works out every item's swing
// in one pass over the calculation: exactly as the plain solve gives it wherever the steps can
// be shown to be exact decimal arithmetic (which is the rule for numbers as people type them),
// as an estimate elsewhere. It settles the widest few (their gains, and their swings where
// estimated); Settle works out more of them, widest first, so a caller can spread the rest over
// idle time.
class RangeBreakdown {
public:
    static constexpr std::size_t SettledAtOnce = 20;
    // How many plain steps of single bounds the constructor may spend where exact decimal
    // arithmetic cannot be shown (so that a calculation that rounds at every step stays quick):
    // a few per item, and enough for any short calculation to be worked out whole. Past that,
    // the items then in play are estimated instead.
    static constexpr std::size_t PlainStepsPerItem = 2;
    static constexpr std::size_t PlainStepsAtLeast = 16384;

    RangeBreakdown(const std::vector<CalcEntry>& entries, RangeCalculation calc,
                   std::size_t settleNow = SettledAtOnce);

    const RangeCalculation& Calculation() const { return calc_; }
    // The solution as "=" gave it (digits typed onto it afterwards do not count).
    Bounds Solution() const { return solution_; }
    // Unbounded items first, then the widest swing first; ties in tape order.
    const std::vector<ItemFigures>& Items() const { return items_; }
    bool Complete() const { return unsettled_ == 0; }
    std::size_t Unsettled() const { return unsettled_; }
    // Settles up to `count` more items, widest first; false once every item is settled.
    bool Settle(std::size_t count);

private:
    struct Step {
        char Op = '+';
        bool Definitely = true;
        Bounds Number;       // the number after the sign (the first number at step 0)
        Bounds PinnedNumber; // the same made certain
    };
    // Where an item enters the fold: the step of its number, or of the number after its sign.
    struct Place {
        std::size_t Step = 0;
        bool Sign = false;
    };
    // The constructor's parts, in order: each step's sign and numbers, the accumulator after
    // every step (plain and with every item certain), the swings followed exactly at once, and
    // an estimate of the rest.
    void ReadSteps(const std::vector<CalcEntry>& entries);
    void FoldPrefixes();
    void FollowSwings(const std::vector<std::optional<Bounds>>& starts);
    void EstimateSwings(const std::vector<std::optional<Bounds>>& starts);
    Place PlaceOf(int entry) const;
    // The item's accumulator after its own step, with every other item certain: where its swing
    // starts. False where that step fails.
    bool SwingStart(Place place, Bounds& start) const;
    // The calculation folded with the item at `place` certain and every other item not, or the
    // other way round, as the plain solve folds it.
    bool FoldWithItem(Place place, bool itemCertain, Bounds& result) const;
    void SettleItem(ItemFigures& item) const;
    void Sort();

    RangeCalculation calc_;
    Bounds solution_;
    std::vector<Step> steps_;
    std::vector<Bounds> plain_;  // the accumulator after each step, as "=" folds
    std::vector<Bounds> pinned_; // the same with every item certain
    std::vector<bool> pinnedOk_; // that fold got so far
    bool ok_ = true;
    std::vector<ItemFigures> items_;
    std::size_t unsettled_ = 0;
};

} // namespace quorvane
